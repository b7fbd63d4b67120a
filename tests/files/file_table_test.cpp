#include "vectkit/files/file_table.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "files_test_util.h"
#include "support/test_support.h"

using namespace vectkit;

namespace {

using vectkit_test::read_file;
using vectkit_test::ScratchDir;

// The table lives for the process. A test that makes one in the test program
// itself (not in a death test's child) starts without one and gives its table back,
// so that the tests also pass run one after another in one process.
class OwnTable {
 public:
  OwnTable() : before_(file_table) { file_table = nullptr; }
  ~OwnTable() {
    if (File_Table* t = file_table) {
      const auto n = static_cast<std::uint32_t>(t->num);
      for (std::uint32_t i = 0; i < n; ++i) {
        if (t->handles[i] != nullptr) std::fclose(t->handles[i]);
      }
      delete[] t->handles;
      str_list_free(t->names.vec, n);
      str_list_free(t->modes.vec, n);
      delete t;
    }
    file_table = before_;
  }
  OwnTable(const OwnTable&) = delete;
  OwnTable& operator=(const OwnTable&) = delete;

 private:
  File_Table* before_;
};

// The table never closes its streams while the program runs; what reaches the
// disk is seen from the parent once the child has exited.
TEST(FileTable, LinesGoToTheNamedFilesAndReachTheDiskAtExit) {
  ScratchDir dir;
  files_test::share_dir(dir);
  EXPECT_EXIT(
      {
        files_test::enter_shared_dir();
        file_table_init(4);
        file_table_puts("one.txt", "first");
        file_table_puts("two.txt", "other");
        file_table_puts("one.txt", "second");
        std::exit(0);
      },
      testing::ExitedWithCode(0), "^$");
  EXPECT_EQ(read_file("one.txt"), "first\nsecond\n");
  EXPECT_EQ(read_file("two.txt"), "other\n");
}

TEST(FileTable, SlotsAreKeptByNameAndKeepTheirFirstMode) {
  ScratchDir dir;
  OwnTable table;
  file_table_init(3);
  EXPECT_EQ(file_table_open("a.txt", "w"), 0);
  EXPECT_EQ(file_table_open("b.txt", "w"), 1);
  EXPECT_EQ(file_table_open("a.txt", "a"), 0);
  EXPECT_EQ(file_table_open("./a.txt", "w"), 2);  // names compare byte for byte
  EXPECT_STREQ(file_table->modes.vec[0], "w");
  EXPECT_STREQ(file_table->names.vec[2], "./a.txt");
  file_table_init(8);  // the table exists: nothing changes
  EXPECT_EQ(file_table->num, 3);
}

TEST(FileTable, FullTableEndsTheProcessWithoutOpening) {
  ScratchDir dir;
  files_test::share_dir(dir);
  EXPECT_EXIT(
      {
        files_test::enter_shared_dir();
        file_table_init(2);
        file_table_puts("1.txt", "x");
        file_table_puts("2.txt", "x");
        file_table_puts("3.txt", "x");
      },
      testing::ExitedWithCode(255), "^\tError \\[File Handle is full!!\\]\n$");
  EXPECT_FALSE(vectkit_test::path_exists("3.txt"));
  EXPECT_EQ(read_file("1.txt"), "x\n");
}

TEST(FileTable, UsedBeforeInitCreatesTheTable) {
  ScratchDir dir;
  OwnTable table;
  file_table_puts("early.txt", "x");
  ASSERT_NE(file_table, nullptr);
  EXPECT_EQ(file_table->num, kFileTableDefault);
  EXPECT_EQ(file_table_open("early.txt", "w"), 0);
}

TEST(FileTable, SlotWithoutAFileDropsItsLines) {
  ScratchDir dir;
  OwnTable table;
  vectkit_test::write_file("plain", "not a folder");
  vectkit_test::feed_stdin("\n\n\n");
  testing::internal::CaptureStderr();
  file_table_puts("plain/x.txt", "lost");
  file_table_puts("plain/x.txt", "lost too");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("can't open write."), std::string::npos) << err;
  ASSERT_NE(file_table, nullptr);
  EXPECT_EQ(file_table->handles[0], nullptr);
  EXPECT_EQ(file_table_open("plain/x.txt", "w"), 0);  // the slot keeps its name
}

TEST(FileTable, FailedWritesAreReportedAtExit) {
  ScratchDir dir;
  EXPECT_EXIT(
      {
        file_table_puts("/dev/full", "lost");
        std::exit(0);
      },
      testing::ExitedWithCode(0), "/dev/full.*write failed");
}

}  // namespace
