// Shared main of every test program. Standard input starts at end of input, so a key
// wait reached by a test never blocks on a terminal; tests that need answers feed them.
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "support/test_support.h"

// Impossible allocations are part of what the tests ask for; the sanitizer's
// allocator is to answer them with null, as the C library does, not abort.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

int main(int argc, char** argv) {
  // A death test's child is this program run again; it keeps the standard input its
  // parent handed down, so a test can feed the waits that happen before an exit.
  for (int i = 1; i < argc; i++) {
    if (std::strncmp(argv[i], "--gtest_internal_run_death_test", 31) == 0) vectkit_test::in_death_test_child = true;
  }
  if (!vectkit_test::in_death_test_child && std::freopen("/dev/null", "r", stdin) == nullptr) return 2;
  testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  return RUN_ALL_TESTS();
}
