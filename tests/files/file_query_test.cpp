#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "vectkit/files/file_query.h"

using namespace vectkit;

using vectkit_test::ScratchDir;
using vectkit_test::write_file;

TEST(FileExists, OnlyReadableFilesCount) {
  ScratchDir dir;
  write_file("f.txt", "x");
  write_file("empty", "");
  ASSERT_EQ(std::system("mkdir d"), 0);
  EXPECT_EQ(file_exists("f.txt"), 1);
  EXPECT_EQ(file_exists("empty"), 1);
  EXPECT_EQ(file_exists("missing"), 0);
  EXPECT_EQ(file_exists("d"), 0);
  EXPECT_EQ(file_exists_t(L"f.txt"), 1);
  EXPECT_EQ(file_exists_t(L"d"), 0);
  EXPECT_EQ(file_exists_t(L"missing/x"), 0);
  EXPECT_FALSE(vectkit_test::path_exists("missing"));  // no walk behind the wide probe

  write_file("secret", "x");
  // With no permission bits the file is still there but cannot be opened, so the answer is about
  // reading, not mere presence.
  ASSERT_EQ(chmod("secret", 0), 0);
  if (geteuid() != 0) {  // root reads anything
    EXPECT_EQ(file_exists("secret"), 0);
  }
}

// A probe answers at once: a FIFO nobody writes to opens for reading without
// waiting for a writer, so it counts as readable, and the probe does not block.
TEST(FileExists, AFifoWithoutAWriterAnswersAtOnce) {
  ScratchDir dir;
  ASSERT_EQ(mkfifo("fifo", 0666), 0);
  ASSERT_EQ(mkfifo("mute", 0222), 0);
  EXPECT_EXIT(
      {
        alarm(5);  // a blocked probe ends the child by the signal
        const int narrow = file_exists("fifo");
        const int wide = file_exists_t(L"fifo");
        const int unreadable = geteuid() == 0 ? 0 : file_exists("mute");
        std::exit(narrow == 1 && wide == 1 && unreadable == 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(FileSize, BytesOrZero) {
  ScratchDir dir;
  write_file("f", std::string(1500, 'x'));
  write_file("empty", "");
  EXPECT_EQ(file_size("f"), 1500);
  EXPECT_EQ(file_size("empty"), 0);
  // A missing file gives the same 0 as an empty one, so a caller must ask file_exists() to tell
  // them apart.
  EXPECT_EQ(file_size("missing"), 0);
  const wchar_t widened[] = {L'f', 0};
  EXPECT_EQ(file_size_t(widened), 1500);
  EXPECT_EQ(file_size_t(L"missing"), 0);
}

TEST(FileQueries, BackslashesSeparateInBothWidths) {
  ScratchDir dir;
  ASSERT_EQ(std::system("mkdir -p d/e"), 0);
  write_file("d/e/f.txt", "12345");
  EXPECT_EQ(file_exists("d\\e\\f.txt"), 1);
  EXPECT_EQ(file_exists_t(L"d\\e/f.txt"), 1);
  EXPECT_EQ(file_size("d\\e/f.txt"), 5);
  EXPECT_EQ(file_size_t(L"d\\e\\f.txt"), 5);
  EXPECT_EQ(file_exists("d\\e"), 0);  // a directory, whichever separator names it
  EXPECT_EQ(file_size("d\\e\\missing"), 0);
}

TEST(FileSize, SizesPastTheSigned32BitCountGiveZero) {
  ScratchDir dir;
  write_file("big", "");
  // A sparse file: no disk space is used.
  if (truncate("big", 3LL << 30) != 0) GTEST_SKIP() << "no sparse files here";
  // 3 * 2^30 is 3221225472, above the signed 32-bit limit of 2147483647; it gives 0 instead of a
  // wrapped negative number. The limit itself still fits.
  EXPECT_EQ(file_size("big"), 0);
  ASSERT_EQ(truncate("big", 2147483647LL), 0);
  EXPECT_EQ(file_size("big"), 2147483647);
}

TEST(PrintCwd, PrintsTheWorkingDirectoryWithoutADrive) {
  ScratchDir dir;
  testing::internal::CaptureStdout();
  print_cwd();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), dir.path() + "\n");
}
