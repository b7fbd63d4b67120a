/*
 * Exercises the narrow and wide close calls on a good stream, on a device that refuses writes and
 * on a null stream. The result and the text on stderr are checked together, and the failing write
 * also counts the keys taken from stdin.
 */
#include "vectkit/files/file_close.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "support/test_support.h"

using namespace vectkit;

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

TEST(FileClose, GoodFileClosesSilently) {
  vectkit_test::ScratchDir dir;
  std::FILE* fp = std::fopen("ok.txt", "w");
  ASSERT_NE(fp, nullptr);
  std::fputs("1 2 3\n", fp);
  CaptureStderr();
  EXPECT_EQ(file_close(fp, "ok.txt"), 0);
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_EQ(vectkit_test::read_file("ok.txt"), "1 2 3\n");
}

// /dev/full takes the open and refuses every write; the buffered text fails at the
// flush inside the close, so the report has to come from there.
TEST(FileClose, FullDeviceReportedOnceInEitherWidth) {
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "wide" : "narrow");
    std::FILE* fp = std::fopen("/dev/full", "w");
    ASSERT_NE(fp, nullptr);
    std::fputs("lost\n", fp);
    // The keys must be queued before the close, which does the waiting: two go in, one is taken,
    // one stays unread.
    vectkit_test::feed_stdin("\n\n");
    CaptureStderr();
    const int result = wide ? file_close_t(fp, L"/dev/full") : file_close(fp, "/dev/full");
    const std::string err = GetCapturedStderr();
    EXPECT_EQ(result, -1);
    EXPECT_NE(err.find("/dev/full"), std::string::npos) << err;
    EXPECT_NE(err.find("write failed"), std::string::npos) << err;
    // Equal first and last positions mean a single occurrence, given that the check above found
    // one.
    EXPECT_EQ(err.find("write failed"), err.rfind("write failed")) << err;
    EXPECT_EQ(vectkit_test::stdin_unread(), 1);  // one key wait
  }
}

TEST(FileClose, NullStreamIsAFailureWithoutReport) {
  CaptureStderr();
  EXPECT_EQ(file_close(nullptr, "x"), -1);
  EXPECT_EQ(file_close_t(nullptr, L"x"), -1);
  EXPECT_EQ(GetCapturedStderr(), "");
}

}  // namespace
