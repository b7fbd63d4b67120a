#include "vectkit/strings/print_exit.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "support/test_support.h"

using namespace vectkit;

TEST(PrintExit, PrintsTheLineAndEndsWithStatus1) {
  // Standard output is pointed at standard error inside the child, where the death
  // test can see it.
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        print_exit("cannot go on");
      },
      testing::ExitedWithCode(1), "^cannot go on\n$");
}

TEST(PrintWait, PrintsTheLineThenTakesOneCharacter) {
  vectkit_test::feed_stdin("xyz");
  testing::internal::CaptureStdout();
  print_wait("press a key");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "press a key\n");
  EXPECT_EQ(vectkit_test::stdin_unread(), 2);
}

TEST(PrintWait, ReturnsAtEndOfInput) {
  testing::internal::CaptureStdout();
  print_wait("");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n");
}
