/*
 * Checks the path helpers on tables of paths and on small argument arrays. The lookups for the
 * extension and the file name return pointers into the string they are given, while split_path and
 * drop_first_arg hand back allocated storage that each test releases itself. Both separators,
 * slash and backslash, count in the same path, and some wide-character forms are checked against
 * the same rules.
 */
#include "vectkit/strings/path_parts.h"

#include <string>

#include <gtest/gtest.h>

using namespace vectkit;

TEST(FindExt, PointsAtTheLastDot) {
  struct Case {
    const char* s;
    const char* ext;  // null: no dot
  };
  const Case kCases[] = {
      {"archive.tar.gz", ".gz"}, {"run.dat", ".dat"}, {"name.", "."},
      {".hidden", ".hidden"},    {"noext", nullptr},  {"", nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.s);
    const char* got = find_ext(c.s);
    if (c.ext == nullptr) {
      // No dot gives null, which differs from a trailing dot: "name." yields the one-character
      // string ".".
      EXPECT_EQ(got, nullptr);
    } else {
      ASSERT_NE(got, nullptr);
      EXPECT_STREQ(got, c.ext);
    }
  }
  EXPECT_EQ(std::wstring(find_ext_t(L"a.b.c")), L".c");
  EXPECT_EQ(find_ext_t(L"abc"), nullptr);
}

TEST(FileNamePart, TextAfterTheLastSeparatorOfEitherKind) {
  struct Case {
    const char* s;
    const char* name;
  };
  const Case kCases[] = {
      {"a\\b/c.txt", "c.txt"}, {"a/b\\c.txt", "c.txt"}, {"c.txt", "c.txt"}, {"dir/", ""}, {"/", ""}, {"", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.s);
    EXPECT_STREQ(file_name_part(c.s), c.name);
  }
  const wchar_t* w = L"x\\y/z.w";
  // The last separator is the slash at index 3, so the name starts at index 4 of the same string.
  EXPECT_EQ(file_name_part_t(w), w + 4);
  const char* whole = "plain";
  EXPECT_EQ(file_name_part(whole), whole);  // the string itself, not a copy
}

TEST(SplitPath, DirectoryBaseAndExtension) {
  struct Case {
    const char* path;
    const char* dir;
    const char* base;
    const char* ext;
  };
  // The separator between directory and base belongs to neither part. "/top.c" therefore gives the
  // same empty directory as a bare file name, and "dir/" leaves both base and extension empty.
  const Case kCases[] = {
      {"C:\\data\\run.dat", "C:\\data", "run", ".dat"},
      {"out/a/b.tar.gz", "out/a", "b.tar", ".gz"},
      {"d.x/name", "d.x", "name", ""},  // a dot in the directory is not the extension
      {"run.dat", "", "run", ".dat"},
      {"plain", "", "plain", ""},
      {"/top.c", "", "top", ".c"},
      {"dir/", "dir", "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    str_list* sv = split_path(c.path);
    // A fatal check, because the entries 0 to 2 are read straight after it.
    ASSERT_EQ(sv->num, 3u);
    EXPECT_STREQ(sv->vec[0], c.dir);
    EXPECT_STREQ(sv->vec[1], c.base);
    EXPECT_STREQ(sv->vec[2], c.ext);
    // Release takes two steps: this call frees the strings and their array, and the delete after
    // it frees the list object that held them.
    str_list_free(sv->vec, sv->num);
    delete sv;
  }
}

TEST(SplitPath, WideFormSplitsAlike) {
  str_list_t* sv = split_path_t(L"C:\\data/run.dat");
  ASSERT_EQ(sv->num, 3u);
  EXPECT_EQ(std::wstring(sv->vec[0]), L"C:\\data");
  EXPECT_EQ(std::wstring(sv->vec[1]), L"run");
  EXPECT_EQ(std::wstring(sv->vec[2]), L".dat");
  str_list_free_t(sv->vec, sv->num);
  delete sv;
}

TEST(DropFirstArg, DropsTheArgumentAfterTheProgramName) {
  const char* argv[] = {"prog", "-x", "a", "b"};
  // Of four arguments "-x" is left out, so three copies and a closing null come back.
  char** arg = drop_first_arg(4, argv);
  EXPECT_STREQ(arg[0], "prog");
  EXPECT_STREQ(arg[1], "a");
  EXPECT_STREQ(arg[2], "b");
  EXPECT_EQ(arg[3], nullptr);
  EXPECT_NE(arg[0], argv[0]);  // copies, not the caller's strings
  // Each copy is its own array and goes before the array of pointers; the closing null needs no
  // release.
  for (int i = 0; i < 3; ++i) delete[] arg[i];
  delete[] arg;
}

TEST(DropFirstArg, ShortCommandLines) {
  const char* argv[] = {"prog", "-x"};
  char** two = drop_first_arg(2, argv);
  EXPECT_STREQ(two[0], "prog");
  EXPECT_EQ(two[1], nullptr);
  delete[] two[0];
  delete[] two;

  // A count of 1 leaves nothing to drop, and the program name is still copied. The "-x" in argv
  // lies beyond that count.
  char** one = drop_first_arg(1, argv);
  EXPECT_STREQ(one[0], "prog");
  delete[] one[0];
  delete[] one;
}
