#include "vectkit/files/file_search.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// A name the file-name rule reads differently from the listing (a backslash is a
// separator there) would reopen another file: it is left out, and said so.
TEST(FileSearch, NamesHoldingABackslashAreLeftOut) {
  ScratchDir scratch;
  make("tree");
  make("tree/sub");
  make("tree/a\\b");
  write_file("tree/sub/..\\..\\outside.dat", "inside");
  write_file("tree/sub/ok.dat", "ok");
  write_file("tree/sub/not\\matching.txt", "x");
  write_file("tree/a\\b/x.dat", "x");
  write_file("outside.dat", "outside");  // where the first name would lead
  const std::string reported =
      "\tError  [tree/sub/..\\..\\outside.dat]::[has a backslash in its name, which names another path; left out.]\n";
  const std::string reported_folder =
      "\tError  [tree/a\\b]::[has a backslash in its name, which names another path; left out.]\n";
  // Each pass reports what it leaves out, in the listing's order; the unmatched
  // name is no loss and goes unsaid.
  testing::internal::CaptureStderr();
  EXPECT_EQ(count_files("tree", ".dat"), 1);
  const std::string counted = testing::internal::GetCapturedStderr();
  str_list list_n;
  str_list_init(&list_n, 4);
  list_n.num = 0;
  testing::internal::CaptureStderr();
  collect_files(&list_n, "tree", ".dat", 4);
  const std::string collected = testing::internal::GetCapturedStderr();
  ASSERT_EQ(list_n.num, 1u);
  EXPECT_STREQ(list_n.vec[0], "tree/sub/ok.dat");
  str_list_free(list_n.vec, list_n.num);
  for (const std::string& reports : {counted, collected}) {
    EXPECT_TRUE(reports == reported + reported_folder || reports == reported_folder + reported) << reports;
  }

  testing::internal::CaptureStderr();
  EXPECT_EQ(count_files_t(L"tree", L".dat"), 1);
  str_list_t list;
  str_list_init_t(&list, 4);
  list.num = 0;
  collect_files_t(&list, L"tree", L".dat", 4);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("[tree/a\\b]::"), std::string::npos);
  ASSERT_EQ(list.num, 1u);
  EXPECT_EQ(std::wstring(list.vec[0]), L"tree/sub/ok.dat");
  str_list_free_t(list.vec, list.num);
}

// A folder made into a link between the listing and its opening is not walked
// through the link: the listing said folder, the open finds a link.
TEST(FileSearch, AFolderSwappedForALinkIsNotFollowed) {
  ScratchDir scratch;
  make("tree");
  make("tree/sub");
  make("outside");
  write_file("tree/sub/in.dat", "x");
  for (const char* f : {"outside/1.dat", "outside/2.dat", "outside/3.dat"}) write_file(f, "x");
  write_file("tree/top.dat", "x");
  static std::string target;
  target = scratch.path() + "/outside";
  auto& calls = vectkit::internal::system_calls();
  const auto saved = calls.readdir;
  static decltype(calls.readdir) real_readdir;
  real_readdir = saved;
  calls.readdir = [](void* dir) -> const vectkit::internal::DirEntry* {
    const vectkit::internal::DirEntry* e = real_readdir(dir);
    if (e != nullptr && std::strcmp(e->name, "sub") == 0 && !vectkit_test::path_exists("tree/sub.old")) {
      if (::rename("tree/sub", "tree/sub.old") != 0 || ::symlink(target.c_str(), "tree/sub") != 0) std::abort();
    }
    return e;
  };
  testing::internal::CaptureStderr();
  const int n = count_files("tree", ".dat");
  const std::string reports = testing::internal::GetCapturedStderr();
  calls.readdir = saved;
  // sub.old may be listed after the swap or not, as the platform's listing goes;
  // through the link the three files outside would be counted.
  EXPECT_GE(n, 1);
  EXPECT_LE(n, 2);
  EXPECT_EQ(reports, "\tError  [tree/sub]::[can't be listed; the files below it are left out.]\n");
}

// The walk climbs back out of a folder through its parent link; a folder moved
// away meanwhile leads elsewhere, and the walk finds its way back by the names
// from the top, or reports the folders it can no longer reach.
TEST(FileSearch, AFolderMovedDuringTheSearch) {
  struct Case {
    bool parent_too;  // the folder above is renamed as well, so it cannot be found again
    int least;        // what remained of a when it was lost depends on its listing order
    int most;
    const char* reports;
  };
  const Case kCases[] = {
      {false, 4, 4, ""},
      {true, 2, 4,
       "\tError  [tree/a]::[was moved during the search; the files below it not yet reached are left out.]\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.parent_too);
    ScratchDir scratch;
    make("tree");
    make("tree/a");
    make("tree/a/b");
    make("tree/a/z");
    write_file("tree/a/b/deep.dat", "x");
    write_file("tree/a/z/last.dat", "x");
    write_file("tree/a/a1.dat", "x");
    write_file("tree/top.dat", "x");
    static bool parent_too;
    parent_too = c.parent_too;
    auto& calls = vectkit::internal::system_calls();
    const auto saved = calls.readdir;
    static decltype(calls.readdir) real_readdir;
    real_readdir = saved;
    // b is moved out while it is listed; its own listing is read whole already.
    calls.readdir = [](void* dir) -> const vectkit::internal::DirEntry* {
      const vectkit::internal::DirEntry* e = real_readdir(dir);
      if (e != nullptr && std::strcmp(e->name, "deep.dat") == 0) {
        if (::rename("tree/a/b", "tree/moved") != 0) std::abort();
        if (parent_too && ::rename("tree/a", "tree/gone") != 0) std::abort();
      }
      return e;
    };
    testing::internal::CaptureStderr();
    const int n = count_files("tree", ".dat");
    const std::string reports = testing::internal::GetCapturedStderr();
    calls.readdir = saved;
    // The top folder was read before anything moved, so moved and gone are not
    // in it; when a is lost, what remained of it is lost with it.
    EXPECT_GE(n, c.least);
    EXPECT_LE(n, c.most);
    EXPECT_EQ(reports, c.reports);
  }
}

// Builds `depth` nested folders "d" below `top`, the last holding end.dat, from
// descriptors: the path soon outgrows what one call may name.
void make_chain(const char* top, int depth) {
  make(top);
  int fd = ::open(top, O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  for (int i = 0; i < depth; ++i) {
    ASSERT_EQ(::mkdirat(fd, "d", 0777), 0) << i;
    const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
    ::close(fd);
    ASSERT_GE(next, 0) << i;
    fd = next;
  }
  const int f = ::openat(fd, "end.dat", O_WRONLY | O_CREAT, 0666);
  ASSERT_GE(f, 0);
  ::close(f);
  ::close(fd);
}

std::string chain_path(const char* top, int depth) {
  std::string path = top;
  for (int i = 0; i < depth; ++i) path += "/d";
  return path + "/end.dat";
}

// Depth costs neither a descriptor nor a stack frame per level.
TEST(FileSearch, DeepTreesUnderFewDescriptors) {
  ScratchDir scratch;
  make_chain("deep", 300);
  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  struct rlimit low = saved;
  low.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  testing::internal::CaptureStderr();
  const auto found = collect("deep", ".dat");
  const std::string reports = testing::internal::GetCapturedStderr();
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  EXPECT_EQ(found, std::vector<std::string>{chain_path("deep", 300)});
  EXPECT_EQ(reports, "");
  EXPECT_EQ(std::system("rm -rf deep"), 0);
}

TEST(FileSearch, DeepTreesOnASmallStack) {
  ScratchDir scratch;
  constexpr int kDepth = 20000;
  make_chain("deep", kDepth);
  // 256 KiB of stack: about 13 bytes a level.
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, 256 * 1024), 0);
  static int counted;
  counted = -1;
  pthread_t t;
  ASSERT_EQ(pthread_create(
                &t, &attr,
                [](void*) -> void* {
                  counted = count_files("deep", ".dat");
                  return nullptr;
                },
                nullptr),
            0);
  ASSERT_EQ(pthread_join(t, nullptr), 0);
  pthread_attr_destroy(&attr);
  EXPECT_EQ(counted, 1);
  EXPECT_EQ(std::system("rm -rf deep"), 0);
}

// A folder that cannot be opened during the walk is reported; the rest is walked.
TEST(FileSearch, AFolderThatCannotBeOpenedIsReported) {
  ScratchDir scratch;
  make("d");
  make("d/locked");
  make("d/open");
  write_file("d/locked/a.dat", "x");
  write_file("d/open/b.dat", "x");
  auto& calls = vectkit::internal::system_calls();
  const auto saved = calls.opendir;
  static decltype(calls.opendir) real_opendir;
  real_opendir = saved;
  calls.opendir = [](const char* path, void* parent) -> void* {
    return std::strcmp(path, "locked") == 0 ? nullptr : real_opendir(path, parent);
  };
  testing::internal::CaptureStderr();
  const auto found = collect("d", ".dat");
  const std::string reports = testing::internal::GetCapturedStderr();
  calls.opendir = saved;
  EXPECT_EQ(found, std::vector<std::string>{"d/open/b.dat"});
  const std::string line = "\tError  [d/locked]::[can't be listed; the files below it are left out.]\n";
  EXPECT_EQ(reports, line + line);

  calls.opendir = [](const char* path, void* parent) -> void* {
    return std::strcmp(path, "locked") == 0 ? nullptr : real_opendir(path, parent);
  };
  testing::internal::CaptureStderr();
  const int n = count_files_t(L"d", L".dat");
  const std::string wide_reports = testing::internal::GetCapturedStderr();
  calls.opendir = saved;
  EXPECT_EQ(n, 1);
  EXPECT_EQ(wide_reports, "\tError [d/locked]::[can't be listed; the files below it are left out.]\n");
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
