/*
 * Runs the narrow and wide directory walks over many path spellings, each in a fresh scratch
 * folder, and compares the directories left behind with a sorted string joined by '|'. Paths go
 * through two helpers that hand the walk a writable buffer, or straight to the walk where one
 * separator or a choice of form is under test. Most tests also check that the working directory is
 * the same afterwards. The later ones replace entries of the shared system call table to force a
 * failure, and a replacement made in the test process itself has to be undone before the next test
 * runs.
 */
#include "vectkit/files/make_dir.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "files_test_util.h"
#include "platform/file_system.h"
#include "support/test_support.h"

using namespace vectkit;

namespace vi = vectkit::internal;
using files_test::dirs_here;
using vectkit_test::current_dir;
using vectkit_test::ScratchDir;

namespace {

// The walk gets a writable buffer, so each call works on a copy and the cases can pass literals.
void walk(const std::string& path, char first, char second) {
  std::string copy = path;
  make_dir(copy.data(), first, second);
}

// Taking the path by value already gives the walk its own copy. The separators come in the reverse
// order of most narrow calls: backslash first, slash second.
void walk_t(std::wstring path) { make_dir_t(path.data(), L'\\', L'/'); }

}  // namespace

TEST(MakeDir, CreatesTheDirectoriesOfAPath) {
  struct Case {
    const char* path;
    const char* dirs;  // every directory afterwards
  };
  // Only text followed by a separator becomes a directory. In "x//y/f" the empty piece between the
  // slashes makes nothing, and in "p/../r/f" the walk makes p, steps back out and makes r beside
  // it, hence "p|r".
  const Case kCases[] = {
      {"out/a/", "out|out/a"},
      {"out/a", "out"},  // a is taken for the file name
      {"plain", ""},
      {"out\\a\\b.txt", "out|out/a"},  // no slash: cut at the backslashes
      {"out/a\\b.txt", "out|out/a"},
      {"x//y/f", "x|x/y"},
      {"./q/f", "q"},
      {"a:b/c", "a:b"},  // no drives: the colon is part of the name
      {"p/../r/f", "p|r"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    ScratchDir dir;
    walk(c.path, '/', '\\');
    EXPECT_EQ(dirs_here(), c.dirs);
    EXPECT_EQ(current_dir(), dir.path());
  }
}

TEST(MakeDir, ExistingDirectoriesAreEnteredNotRemade) {
  ScratchDir dir;
  walk("out/a/", '/', '\\');
  vectkit_test::write_file("out/a/keep", "k");
  // out and out/a exist by now, so only b is new; the file written between the two walks shows
  // that a was entered and not replaced.
  walk("out/a/b/f", '/', '\\');
  EXPECT_EQ(dirs_here(), "out|out/a|out/a/b");
  EXPECT_EQ(vectkit_test::read_file("out/a/keep"), "k");
}

TEST(MakeDir, OneSeparatorFormCutsAtThatSeparatorOnly) {
  ScratchDir dir;
  std::string a = "out\\a\\f";
  make_dir(a.data(), '\\');
  // Without a backslash the whole of "s/t/f" counts as a file name, so neither s nor t may show up
  // below.
  std::string b = "s/t/f";
  make_dir(b.data(), '\\');
  EXPECT_EQ(dirs_here(), "out|out/a");
  EXPECT_EQ(current_dir(), dir.path());
}

TEST(MakeDirT, WideWalkCutsAtTheBackslashFirst) {
  struct Case {
    std::wstring path;
    const char* dirs;
  };
  // The first path has no backslash and is cut at the slashes instead. In the second, three wide
  // units become a directory name of nine UTF-8 bytes.
  const Case kCases[] = {
      {L"out/new/data.txt", "out|out/new"},
      {{0x30C7, 0x30FC, 0x30BF, L'\\', L'f'}, "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.dirs);
    ScratchDir dir;
    walk_t(c.path);
    EXPECT_EQ(dirs_here(), c.dirs);
    EXPECT_EQ(current_dir(), dir.path());
  }
}

TEST(MakeDir, ComponentHoldingTheSecondSeparatorIsANestedPath) {
  // Cut at the first separator, "x\y" (narrow) and "x/y" (wide) are one component
  // each: entered as the nested path x/y, and made only when x is already there.
  ScratchDir dir;
  testing::internal::CaptureStderr();
  walk("v/x\\y/f", '/', '\\');
  walk_t(L"w\\x/y\\f");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\tError [mkdir]\n\tError [mkdir_t]\n");
  EXPECT_EQ(dirs_here(), "v|w");
  ASSERT_EQ(vi::make_directory("v/x"), 0);
  ASSERT_EQ(vi::make_directory("w/x"), 0);
  walk("v/x\\y/f", '/', '\\');
  walk_t(L"w\\x/y\\f");
  EXPECT_EQ(dirs_here(), "v|v/x|v/x/y|w|w/x|w/x/y");
  EXPECT_EQ(current_dir(), dir.path());
}

TEST(MakeDir, EveryWalkFormStaysInsideItsPath) {
  // A separator right after a cut must not send the rest of the walk to the root.
  enum Form { kTwo, kOneSlash, kOneBackslash, kWide };
  struct Case {
    Form form;
    const char* path;  // widened for the wide walk
    const char* dirs;
    const char* errors;
  };
  // In "out/\tmp/f" the cut at the slash leaves "\tmp", which would name the root if its leading
  // backslash counted. It has to be dropped, so that tmp lands below out.
  const Case kCases[] = {
      {kTwo, "out/\\tmp/f", "out|out/tmp", ""},
      {kTwo, "out//\\/x/f", "out|out/x", ""},
      {kTwo, "out\\/tmp\\f", "out|out/tmp", ""},
      {kOneSlash, "out/\\tmp/f", "out|out/tmp", ""},
      {kOneSlash, "out//tmp/f", "out|out/tmp", ""},
      {kOneBackslash, "out\\/tmp\\f", "out|out/tmp", ""},
      {kWide, "out\\/tmp\\x\\data.txt", "out|out/tmp|out/tmp/x", ""},
      {kWide, "out\\\\/\\tmp\\f", "out|out/tmp", ""},
      // "tmp/x" is one nested component, which cannot be made while tmp is missing.
      {kWide, "out\\/tmp/x\\data.txt", "out", "\tError [mkdir_t]\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    ScratchDir dir;
    // Absolute paths are redirected into this folder, so a piece wrongly taken as rooted would
    // show up in its contents, which must stay empty.
    files_test::ContainedRoot root;
    std::string path = c.path;
    // Widening char by char is enough because the case paths are plain ASCII.
    std::wstring wide(path.begin(), path.end());
    testing::internal::CaptureStderr();
    switch (c.form) {
      case kTwo:
        make_dir(path.data(), '/', '\\');
        break;
      case kOneSlash:
        make_dir(path.data(), '/');
        break;
      case kOneBackslash:
        make_dir(path.data(), '\\');
        break;
      case kWide:
        make_dir_t(wide.data(), L'\\', L'/');
        break;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.errors);
    EXPECT_EQ(dirs_here(), c.dirs);
    EXPECT_EQ(root.contents(), "");
    EXPECT_EQ(current_dir(), dir.path());
  }
}

TEST(MakeDir, ALeadingSeparatorOfEitherKindStartsAtTheRoot) {
  ScratchDir dir;
  files_test::ContainedRoot root;
  walk("/r1/x", '/', '\\');
  walk("\\r2\\x", '/', '\\');
  // The backslash is not the separator asked for here, yet at the start of the path it still means
  // the root.
  std::string one = "\\r3/x";
  make_dir(one.data(), '/');
  walk_t(L"\\rootdir\\x");
  walk_t(L"/r4/x");
  EXPECT_EQ(root.contents(), "r1|r2|r3|r4|rootdir");
  EXPECT_EQ(dirs_here(), "");
  EXPECT_EQ(current_dir(), dir.path());
}

TEST(MakeDir, ParentStepsAndRootedPathsComeBackToTheStart) {
  ScratchDir dir;
  ASSERT_EQ(vi::make_directory("sub"), 0);
  // Starting one level down gives ".." somewhere to go inside the scratch folder: "../up/x/f"
  // makes up beside sub, not in it.
  ASSERT_EQ(chdir("sub"), 0);
  walk("../up/x/f", '/', '\\');
  walk_t(L"..\\up2\\f");
  walk(dir.path() + "/abs/in/f", '/', '\\');
  EXPECT_EQ(current_dir(), dir.path() + "/sub");
  // The listing covers only what lies below the working directory, so the test climbs out of sub
  // to see its siblings.
  ASSERT_EQ(chdir(".."), 0);
  EXPECT_EQ(dirs_here(), "abs|abs/in|sub|up|up/x|up2");
}

TEST(MakeDir, ALinkedComponentDoesNotMoveTheWorkingDirectory) {
  // Climbing back with ".." out of a link would land beside its target.
  ScratchDir dir;
  ASSERT_EQ(vi::make_directory("far"), 0);
  ASSERT_EQ(vi::make_directory("far/away"), 0);
  ASSERT_EQ(symlink("far/away", "link"), 0);
  walk("link/new/f", '/', '\\');
  EXPECT_EQ(current_dir(), dir.path());
  EXPECT_TRUE(vectkit_test::is_directory("far/away/new"));
}

TEST(MakeDir, UnreachableParentEndsTheProcessWithStatus1) {
  ScratchDir dir;
  // Static, so that the lambda can use it without a capture and still convert to the plain
  // function pointer the table holds.
  static const vi::SystemCalls real = vi::system_calls();
  auto no_parent = [](int at, const char* path) {
    return std::strcmp(path, "..") == 0 ? -1 : real.open_dir_at(at, path);
  };
  // The table is changed inside the death test's statement, which runs in the child process. The
  // parent's table stays as it was and needs no restoring.
  EXPECT_EXIT(
      {
        vi::system_calls().open_dir_at = no_parent;
        walk("../x/f", '/', '\\');
      },
      testing::ExitedWithCode(1), "^\tError \\[mkdir:No root dir!!!\\]\n$");
  EXPECT_EXIT(
      {
        vi::system_calls().open_dir_at = no_parent;
        walk_t(L"../x/f");
      },
      testing::ExitedWithCode(1), "^\tError \\[mkdir_t:No root dir!!!\\]\n$");
}

TEST(MakeDir, ComponentThatCannotBeMadeStopsTheWalkThere) {
  ScratchDir dir;
  // A regular file stands where the walk needs a directory, so the first component can be neither
  // entered nor made.
  vectkit_test::write_file("file", "");
  vectkit_test::feed_stdin("abc");
  testing::internal::CaptureStderr();
  walk("file/x/f", '/', '\\');
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\tError [mkdir]\n");
  // Three characters were fed and two are left: the failed walk takes one character from standard
  // input.
  EXPECT_EQ(vectkit_test::stdin_unread(), 2);
  // Nothing of the rest is built in the wrong place.
  EXPECT_EQ(dirs_here(), "");
  EXPECT_EQ(current_dir(), dir.path());

  vi::SystemCalls saved = vi::system_calls();
  // With every creation failing, the walk has to give up at p. A single error line shows that q
  // was not tried as well.
  vi::system_calls().mkdirat = [](int, const char*) { return -1; };
  testing::internal::CaptureStderr();
  walk_t(L"p\\q\\f");
  // Restored ahead of the checks, so the real calls are back whatever the checks find.
  vi::system_calls() = saved;
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\tError [mkdir_t]\n");
  EXPECT_EQ(dirs_here(), "");
  EXPECT_EQ(current_dir(), dir.path());
}

// A rooted path whose root cannot be reached must not be built from the working
// directory instead.
TEST(MakeDir, AnUnreachableRootMakesNothing) {
  ScratchDir dir;
  static const vi::SystemCalls real = vi::system_calls();
  // Only the exact path "/" fails and other opens go through, so a walk that carried on from the
  // working directory would succeed and leave out behind.
  vi::system_calls().open_dir_at = [](int at, const char* path) {
    return std::strcmp(path, "/") == 0 ? -1 : real.open_dir_at(at, path);
  };
  testing::internal::CaptureStderr();
  walk("/out/a/", '/', '\\');
  walk_t(L"\\out\\b\\");
  vi::system_calls() = real;
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\tError [mkdir]\n\tError [mkdir_t]\n");
  EXPECT_EQ(dirs_here(), "");
}
