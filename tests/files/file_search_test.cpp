#include "vectkit/files/file_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dir_list.h"
#include "platform/file_system.h"
#include "support/test_support.h"
#include "vectkit/files/file_open.h"

using namespace vectkit;

namespace {

using vectkit_test::ScratchDir;
using vectkit_test::write_file;

void make(const std::string& d) { ASSERT_EQ(::mkdir(d.c_str(), 0777), 0) << d; }

// The tree of the usual case, and the traps: a folder whose own name matches, a
// hidden file, a longer extension that still begins with the wanted one, a link
// back to the top.
void make_tree() {
  make("dir");
  make("dir/sub");
  make("dir/sub.dat");
  for (const char* f : {"dir/a.dat", "dir/b.txt", "dir/sub/c.dat", "dir/sub/d.DAT", "dir/run.data", "dir/nodot",
                        "dir/.h.dat", "dir/sub.dat/e.dat", "dir/x.dat.txt"}) {
    write_file(f, "x");
  }
  ASSERT_EQ(::symlink("..", "dir/sub/up"), 0);
  ASSERT_EQ(::symlink("a.dat", "dir/link.dat"), 0);
}

std::vector<std::string> collect(const char* dir, const char* ext, std::uint32_t* counted = nullptr) {
  const int n = count_files(dir, ext);
  str_list list;
  str_list_init(&list, static_cast<std::uint32_t>(n));
  list.num = 0;
  collect_files(&list, dir, ext, static_cast<std::uint32_t>(n));
  if (counted != nullptr) *counted = static_cast<std::uint32_t>(n);
  std::vector<std::string> out(list.vec, list.vec + list.num);
  str_list_free(list.vec, list.num);
  return out;
}

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(FileSearch, CountsAndCollectsMatchesAtAnyDepth) {
  ScratchDir scratch;
  make_tree();
  std::uint32_t counted = 0;
  const auto found = collect("dir", ".dat", &counted);
  const std::vector<std::string> expected = {"dir/.h.dat",   "dir/a.dat",         "dir/link.dat",
                                             "dir/run.data", "dir/sub.dat/e.dat", "dir/sub/c.dat"};
  EXPECT_EQ(sorted(found), expected);
  EXPECT_EQ(counted, expected.size());
}

// A subdirectory's matches stand where the listing names the subdirectory.
TEST(FileSearch, OrderIsTheListingOrder) {
  ScratchDir scratch;
  make_tree();
  std::vector<std::string> expected;
  void* top = vectkit::internal::open_dir("dir");
  ASSERT_NE(top, nullptr);
  while (const auto* e = vectkit::internal::read_dir(top)) {
    const std::string name = e->name;
    if (name == "sub") expected.push_back("dir/sub/c.dat");
    if (name == "sub.dat") expected.push_back("dir/sub.dat/e.dat");
    if (name == "a.dat" || name == ".h.dat" || name == "run.data" || name == "link.dat") {
      expected.push_back("dir/" + name);
    }
  }
  vectkit::internal::close_dir(top);
  EXPECT_EQ(collect("dir", ".dat"), expected);
}

TEST(FileSearch, FolderTextIsKeptAsGiven) {
  ScratchDir scratch;
  make("tree");
  make("tree/in");
  write_file("tree/in/a.dat", "x");
  EXPECT_EQ(collect("tree/", ".dat"), std::vector<std::string>{"tree//in/a.dat"});
  EXPECT_EQ(collect("./tree", ".dat"), std::vector<std::string>{"./tree/in/a.dat"});
  EXPECT_EQ(collect(scratch.path().c_str(), ".dat"), std::vector<std::string>{scratch.path() + "/tree/in/a.dat"});
}

TEST(FileSearch, UnlistableFolderGivesNothingAndLeavesTheList) {
  ScratchDir scratch;
  make("empty");
  write_file("plain.dat", "x");
  char* kept = new char[2]{'k', '\0'};
  for (const char* dir : {"empty", "missing", "plain.dat", ""}) {
    SCOPED_TRACE(dir);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(count_files(dir, ".dat"), 0);
    str_list list{&kept, 1};
    collect_files(&list, dir, ".dat");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(list.num, 1u);
    EXPECT_EQ(list.vec[0], kept);
  }
  delete[] kept;
}

// A folder that gained files between the count and the collection cannot push the
// list past the room it was given.
TEST(FileSearch, CollectionStopsAtTheRoomGiven) {
  ScratchDir scratch;
  make("d");
  for (const char* f : {"d/1.dat", "d/2.dat", "d/3.dat"}) write_file(f, "x");
  str_list list;
  str_list_init(&list, 2);
  list.num = 0;
  collect_files(&list, "d", ".dat", 2);
  EXPECT_EQ(list.num, 2u);
  str_list_free(list.vec, list.num);
}

TEST(FileSearch, PathsLongerThanAnyFixedBufferComeBackWhole) {
  ScratchDir scratch;
  const std::string part(200, 'p');
  std::string rel = "deep";
  make(rel);
  ASSERT_EQ(::chdir("deep"), 0);
  for (int i = 0; i < 25; ++i) {  // 25 * 201 characters: past 2048, and past PATH_MAX
    make(part);
    ASSERT_EQ(::chdir(part.c_str()), 0);
    rel += "/" + part;
  }
  write_file("end.dat", "x");
  ASSERT_EQ(::chdir(scratch.path().c_str()), 0);
  rel += "/end.dat";
  ASSERT_GT(rel.size(), 4096u);
  EXPECT_EQ(collect("deep", ".dat"), std::vector<std::string>{rel});
  // The scratch folder's own removal stops at the platform's longest path; rm does not.
  EXPECT_EQ(std::system("rm -rf deep"), 0);
}

// Names that are not UTF-8 come back as widened bytes, and names that are come
// back as their characters: either way the path found opens again.
TEST(FileSearch, WideNamesOpenAgain) {
  ScratchDir scratch;
  make("w");
  write_file("w/caf\xC3\xA9.dat", "utf8");
  write_file("w/caf\xE9.dat", "latin1");
  write_file("w/x.txt", "x");
  const int n = count_files_t(L"w", L".dat");
  ASSERT_EQ(n, 2);
  str_list_t list;
  str_list_init_t(&list, 2);
  list.num = 0;
  collect_files_t(&list, L"w", L".dat", 2);
  ASSERT_EQ(list.num, 2u);
  std::vector<std::wstring> names(list.vec, list.vec + 2);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names[0], L"w/caf\u00E9.dat");
  EXPECT_EQ(names[1], L"w/caf\xFFE9.dat");
  for (const auto& name : names) {
    std::FILE* fp = file_open_t(name.c_str(), L"r");
    ASSERT_NE(fp, nullptr);
    std::fclose(fp);
  }
  str_list_free_t(list.vec, list.num);
}

TEST(FileSearch, ListingFailureCountsNothing) {
  ScratchDir scratch;
  make("d");
  write_file("d/a.dat", "x");
  auto& calls = vectkit::internal::system_calls();
  const auto saved = calls.opendir;
  calls.opendir = [](const char*, void*) -> void* { return nullptr; };
  const int n = count_files("d", ".dat");
  calls.opendir = saved;
  EXPECT_EQ(n, 0);
  EXPECT_EQ(count_files("d", ".dat"), 1);
}

TEST(FindLast, PatternsOfOneFolder) {
  ScratchDir scratch;
  make("f");
  write_file("f/run.dat", "x");
  // `name` is what the record then holds; "*" patterns also match "." and "..",
  // which the listing may give last, so they only say whether something was found.
  struct Case {
    const wchar_t* pattern;
    int found;
    const wchar_t* name;
  };
  const Case kCases[] = {
      {L"f/run.dat", 1, L"run.dat"},
      {L"f/run.???", 1, L"run.dat"},
      {L"f/r*t", 1, L"run.dat"},
      {L"f/?un.dat", 1, L"run.dat"},
      {L"f/*d*a*t", 1, L"run.dat"},
      {L"f/*", 1, nullptr},
      {L"f/*.*", 1, nullptr},
      {L"f/*.da", 0, nullptr},
      {L"f/R*", 0, nullptr},
      {L"f/run.dat?", 0, nullptr},
      {L"g/*", 0, nullptr},
      // a backslash separates like a slash
      {L"f\\run.dat", 1, L"run.dat"},
      {L"f\\r*", 1, L"run.dat"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.pattern)));
    Find_Data data{7, L"untouched"};
    EXPECT_EQ(find_last(c.pattern, &data), c.found);
    if (c.found == 0) {
      EXPECT_EQ(std::wstring(data.cFileName), L"untouched");
      EXPECT_EQ(data.dwFileAttributes, 7u);
    } else if (c.name != nullptr) {
      EXPECT_EQ(std::wstring(data.cFileName), c.name);
      EXPECT_EQ(data.dwFileAttributes, kFileAttributeNormal);
    }
  }
}

TEST(FindLast, DirectoryAttributeAndWorkingFolder) {
  ScratchDir scratch;
  make("sub");
  Find_Data data{};
  EXPECT_EQ(find_last(L"sub", &data), 1);
  EXPECT_EQ(std::wstring(data.cFileName), L"sub");
  EXPECT_EQ(data.dwFileAttributes, kFileAttributeDirectory);
}

}  // namespace
