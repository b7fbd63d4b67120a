// Shared main of every test program. Standard input starts at end of input, so a key
// wait reached by a test never blocks on a terminal; tests that need answers feed them.
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "vectkit/diag/error_msg.h"
#include "vectkit/params/param_table.h"
#include "vectkit/threads/thread_pool.h"

using namespace vectkit;

// Impossible allocations are part of what the tests ask for; the sanitizer's
// allocator is to answer them with null, as the C library does, not abort.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

// CTest runs every test in a process of its own; run as one program (or shuffled),
// a test must still start from the process-wide state a program starts with: no
// program name for the reporters, the parameter table of its three defaults, and
// the row loops on one thread.
class FreshProcessState : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    prog_name[0] = '\0';
    prog_name_t[0] = L'\0';
    param_count = 0;  // set_param appends from here
    set_param("list", "0");
    set_param("test", "0");
    set_param("config", "config.dat");
    vectkit::set_threads(1);
  }
};

}  // namespace

int main(int argc, char** argv) {
  // A death test's child is this program run again; it keeps the standard input its
  // parent handed down, so a test can feed the waits that happen before an exit.
  for (int i = 1; i < argc; i++) {
    if (std::strncmp(argv[i], "--gtest_internal_run_death_test", 31) == 0) vectkit_test::in_death_test_child = true;
  }
  if (!vectkit_test::in_death_test_child && std::freopen("/dev/null", "r", stdin) == nullptr) return 2;
  testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
  return RUN_ALL_TESTS();
}
