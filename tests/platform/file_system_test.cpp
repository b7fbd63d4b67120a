/*
 * Exercises the file-system layer on real files, directories and links, with each test that
 * touches the disk working inside its own ScratchDir. The scratch directory is also the working
 * directory, so the bare relative names resolve there. Failure cases check both the returned value
 * and what happens to the caller's output. The last test replaces entries in the shared table of
 * system calls and has to put them back, because the wrappers go through that table.
 */
#include "platform/file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/wide_stream.h"
#include "support/test_support.h"

using namespace vectkit;

namespace vi = vectkit::internal;
using vectkit_test::ScratchDir;

TEST(FileSystem, NoDrivesOnThisPlatform) {
  EXPECT_EQ(vi::current_drive(), 0);
  EXPECT_EQ(vi::select_drive(3), 0);
  EXPECT_EQ(vi::current_drive(), 0);
}

TEST(FileSystem, MakeDirectoryUsesModeUnderTheUmask) {
  ScratchDir dir;
  // The umask belongs to the whole process, so it is put back as soon as the directory exists. The
  // expected mode is 0777 with the bits of 027 cleared, which is 0750.
  mode_t old = umask(027);
  ASSERT_EQ(vi::make_directory("d"), 0);
  umask(old);
  struct stat st;
  ASSERT_EQ(stat("d", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0750u);
  EXPECT_EQ(vi::make_directory("d"), -1);  // exists already
  // A missing parent is a failure; it is not created on the way.
  EXPECT_EQ(vi::make_directory("missing/d"), -1);
}

TEST(FileSystem, CurrentDir) {
  ScratchDir dir;
  char buf[4096];
  ASSERT_TRUE(vi::current_dir(buf, sizeof buf));
  EXPECT_EQ(std::string(buf), dir.path());
  // Filled beforehand, so that an empty string afterwards proves the refused call wrote the
  // terminator.
  char small[4] = "xyz";
  EXPECT_FALSE(vi::current_dir(small, sizeof small));
  EXPECT_EQ(small[0], '\0');
}

// A handle is entered as a change of directory would enter it: through links,
// with ".." the physical parent, and only with search permission.
TEST(FileSystem, DirectoryHandlesNameRelativeToThemselves) {
  ScratchDir dir;
  ASSERT_EQ(vi::make_directory("real"), 0);
  ASSERT_EQ(vi::make_directory("real/inner"), 0);
  ASSERT_EQ(vi::make_directory("start"), 0);
  // A link's target is resolved from the directory holding the link: start/../real/inner is
  // real/inner.
  ASSERT_EQ(symlink("../real/inner", "start/link"), 0);
  const int in = vi::open_dir_at(vi::kWorkingDir, "start/link");
  ASSERT_GE(in, 0);
  EXPECT_EQ(vi::make_directory_at(in, "new"), 0);
  EXPECT_EQ(vi::make_directory_at(in, "new"), -1);  // exists already
  // The parent is that of the directory reached, not of the link's name: "beside" must land in
  // real, not in start.
  const int up = vi::open_dir_at(in, "..");
  ASSERT_GE(up, 0);
  EXPECT_EQ(vi::make_directory_at(up, "beside"), 0);
  vi::release_dir(up);
  vi::release_dir(in);
  vi::release_dir(vi::kWorkingDir);  // left alone
  EXPECT_TRUE(vectkit_test::is_directory("real/inner/new"));
  EXPECT_TRUE(vectkit_test::is_directory("real/beside"));
  // Working through handles must leave the process's working directory where it was.
  EXPECT_EQ(vectkit_test::current_dir(), dir.path());

  vectkit_test::write_file("file", "");
  ASSERT_EQ(vi::make_directory("closed"), 0);
  // Mode 0600 lets the owner read but not search, so a handle that needed only read permission
  // would open here and fail the test.
  ASSERT_EQ(chmod("closed", 0600), 0);
  EXPECT_EQ(vi::open_dir_at(vi::kWorkingDir, "missing"), -1);
  EXPECT_EQ(vi::open_dir_at(vi::kWorkingDir, "file"), -1);
  if (geteuid() != 0) {  // root enters anything
    EXPECT_EQ(vi::open_dir_at(vi::kWorkingDir, "closed"), -1);
  }
  ASSERT_EQ(chmod("closed", 0700), 0);
}

TEST(FileSystem, StatSize) {
  ScratchDir dir;
  vectkit_test::write_file("f", std::string(1234, 'x'));
  // No file has the size -7, so finding it again after the failed call shows the output was not
  // written.
  std::int64_t size = -7;
  EXPECT_EQ(vi::stat_size("f", &size), 0);
  EXPECT_EQ(size, 1234);
  size = -7;
  EXPECT_EQ(vi::stat_size("missing", &size), -1);
  EXPECT_EQ(size, -7);
}

// Only a regular file's size tells how much a read gives: /dev/zero reports 0 and
// gives without end, and a wide binary stream has no descriptor to ask.
TEST(FileSystem, RegularFileSizeOfAnOpenStream) {
  ScratchDir dir;
  vectkit_test::write_file("f", std::string(1234, 'x'));
  struct Case {
    const char* path;
    bool wide_binary;
    int result;
    std::int64_t size;  // -7 where it must stay unset
  };
  const Case kCases[] = {
      {"f", false, 0, 1234},
      {"/dev/zero", false, -1, -7},
      {"/dev/null", false, -1, -7},
      {"f", true, -1, -7},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.path) + (c.wide_binary ? " wide" : ""));
    // The same "f" is opened both ways, so the differing results come from the kind of stream and
    // not from the file.
    std::FILE* fp = c.wide_binary ? vi::open_wide_stream(c.path, "rb") : std::fopen(c.path, "rb");
    ASSERT_NE(fp, nullptr);
    std::int64_t size = -7;
    EXPECT_EQ(vi::regular_file_size(fp, &size), c.result);
    EXPECT_EQ(size, c.size);
    std::fclose(fp);
  }
}

TEST(FileSystem, CallsCanBeSwappedForFailures) {
  ScratchDir dir;
  // The table is changed in place through the returned reference, so the copy must be taken before
  // the first replacement.
  vi::SystemCalls saved = vi::system_calls();
  vi::system_calls().mkdirat = [](int, const char*) { return -1; };
  vi::system_calls().fopen = [](const char*, const char*) -> std::FILE* { return nullptr; };
  EXPECT_EQ(vi::make_directory("d"), -1);
  EXPECT_EQ(vi::open_file("f", "w"), nullptr);
  vi::system_calls() = saved;
  EXPECT_FALSE(vectkit_test::path_exists("d"));
  EXPECT_FALSE(vectkit_test::path_exists("f"));
  // The same call now succeeds, which shows the earlier -1 came from the replacement.
  EXPECT_EQ(vi::make_directory("d"), 0);
}
