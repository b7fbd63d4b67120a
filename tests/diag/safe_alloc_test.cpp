#include "vectkit/diag/safe_alloc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "support/test_support.h"

using namespace vectkit;

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// The sanitizer build's allocator adds a note of its own ("==pid==WARNING: ...") on
// standard error when it refuses a size; the reports are what is checked here.
std::string reports(const std::string& err) {
  std::string out;
  std::size_t at = 0;
  while (at < err.size()) {
    std::size_t end = err.find('\n', at);
    end = end == std::string::npos ? err.size() : end + 1;
    if (err.compare(at, 2, "==") != 0) out += err.substr(at, end - at);
    at = end;
  }
  return out;
}

TEST(SafeRealloc, NullBlockIsAFreshAllocationAndGrowingKeepsTheContents) {
  char* p = static_cast<char*>(safe_realloc(nullptr, 6));
  ASSERT_NE(p, nullptr);
  std::memcpy(p, "hello", 6);
  p = static_cast<char*>(safe_realloc(p, 1 << 20));
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p, "hello");
  std::free(p);
}

TEST(SafeRealloc, NegativeSizeReportsTwiceAndKeepsTheBlock) {
  char* p = static_cast<char*>(safe_alloc(8));
  std::memcpy(p, "intact", 7);
  vectkit_test::feed_stdin("abc");
  CaptureStderr();
  void* q = safe_realloc(p, -1);
  EXPECT_EQ(reports(GetCapturedStderr()), "\tError [ realloc : bad size!!!]\n\tError [ realloc : out of memory!!!]\n");
  EXPECT_EQ(q, nullptr);
  EXPECT_EQ(vectkit_test::stdin_unread(), 1) << "one wait per report";
  EXPECT_STREQ(p, "intact");  // under the sanitizer build this also proves p is live
  std::free(p);
}

// A size of 0 would make realloc free the block and return null, which callers
// would take for a failure and then free again; it gives a block of its own instead.
TEST(SafeRealloc, ZeroSizeGivesALiveBlock) {
  void* p = safe_alloc(16);
  CaptureStderr();
  void* q = safe_realloc(p, 0);
  EXPECT_EQ(GetCapturedStderr(), "");
  ASSERT_NE(q, nullptr);
  std::free(q);
}

TEST(SafeAlloc, GivesAWritableBlock) {
  auto* p = static_cast<unsigned char*>(safe_alloc(4096));
  ASSERT_NE(p, nullptr);
  std::memset(p, 0xAB, 4096);
  EXPECT_EQ(p[4095], 0xAB);
  std::free(p);
}

TEST(SafeAllocDeathTest, ImpossibleSizeReportsWaitsTwiceAndExits255) {
  vectkit_test::feed_stdin("abc");
  EXPECT_EXIT(
      {
        // Unbuffered, so the child's reads move the shared file offset one byte each.
        std::setvbuf(stdin, nullptr, _IONBF, 0);
        safe_alloc(-1);
      },
      testing::ExitedWithCode(255), "\tError \\[alloc : out of memory!!!\\]\nHit any key\\.$");
  EXPECT_EQ(vectkit_test::stdin_offset(), 2) << "the report's wait and the key wait";
}

TEST(SafeAllocDeathTest, ExitsAtEndOfInputToo) {
  EXPECT_EXIT(safe_alloc(-5), testing::ExitedWithCode(255), "Hit any key\\.");
}

}  // namespace
