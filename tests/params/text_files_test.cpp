/*
 * Checks the helpers that store a list of names or a single string in a text file, in narrow and
 * wide forms. Lists are written and read back, then read from files whose count line disagrees
 * with their contents, and finally sent to places that cannot be written. What the readers hand
 * out belongs to the caller: lists go back through str_list_free or str_list_free_t, single
 * strings through delete[]. Tests of failing calls put input on stdin beforehand.
 */
#include "vectkit/params/text_files.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../files/files_test_util.h"
#include "support/test_support.h"

namespace {

using vectkit_test::feed_stdin;
using vectkit_test::has_shape;
using vectkit_test::read_file;
using vectkit_test::ScratchDir;
using vectkit_test::write_file;

// Copies the names, so the result stays valid after the list is freed. The braces choose the
// constructor that takes a range, because a char** cannot turn into a string.
std::vector<std::string> names_of(const str_list& list) { return {list.vec, list.vec + list.num}; }

// Puts a zero byte after each character, which is UTF-16 with the low byte first and holds for
// ASCII alone. The braces matter: std::string(c, '\0') would mean a run of c zero bytes.
std::string utf16(const std::string& ascii) {
  std::string out;
  for (char c : ascii) out += std::string{c, '\0'};
  return out;
}

TEST(NameList, NarrowRoundTrip) {
  ScratchDir dir;
  char a[] = "a.dat";
  char b[] = "b.dat";
  char* items[] = {a, b};
  // This list points at arrays on the stack and must not be freed; back, filled by the reader,
  // must be.
  const str_list list{items, 2};
  ASSERT_EQ(write_name_list("out/names.txt", &list), 0);
  const std::string text = read_file("out/names.txt");
  // The second line is the time of writing and changes from run to run, so its shape is compared
  // and not its text.
  EXPECT_TRUE(has_shape(text, "2\n# Aaa Aaa 99 99:99:99 9999\na.dat\nb.dat\n")) << text;
  str_list back;
  EXPECT_EQ(read_name_list("out/names.txt", &back), 0);
  EXPECT_EQ(names_of(back), (std::vector<std::string>{"a.dat", "b.dat"}));
  str_list_free(back.vec, back.num);
}

TEST(NameList, WideRoundTripIsUtf16WithMark) {
  ScratchDir dir;
  wchar_t a[] = L"a.dat";
  wchar_t b[] = L"\x3042.dat";
  wchar_t* items[] = {a, b};
  const str_list_t list{items, 2};
  ASSERT_EQ(write_name_list_t(L"names.txt", &list), 0);
  const std::string bytes = read_file("names.txt");
  // The mark takes 2 bytes, and then come 40 units of 2 bytes: 2 for the count line, 26 for the
  // time line and 6 for each name with its newline, 82 bytes in all.
  ASSERT_EQ(bytes.size(), 2 + 2 * (2 + 26 + 6 + 6));
  EXPECT_EQ(bytes.substr(0, 6), std::string("\xFF\xFE", 2) + utf16("2\n"));
  EXPECT_EQ(bytes.substr(6, 2), utf16("#"));
  EXPECT_EQ(bytes.substr(bytes.size() - 24), utf16("a.dat\n") + std::string("\x42\x30", 2) + utf16(".dat\n"));
  str_list_t back;
  EXPECT_EQ(read_name_list_t(L"names.txt", &back), 0);
  ASSERT_EQ(back.num, 2u);
  EXPECT_EQ(std::wstring(back.vec[0]), L"a.dat");
  EXPECT_EQ(std::wstring(back.vec[1]), L"\x3042.dat");
  str_list_free_t(back.vec, back.num);
}

// The count line promises what the file may not hold.
TEST(NameList, CountsThatDoNotMatchTheNames) {
  struct Case {
    const char* content;
    std::vector<std::string> names;
  };
  // The shorter of the two wins: a count of 5 over two names gives 2, and a count of 1 leaves
  // "extra" unread. Blank and comment lines do not use up the count, and a negative or missing
  // count gives an empty list.
  const Case kCases[] = {
      {"5\n# time\nx\ny\n", {"x", "y"}}, {"-3\na\n", {}},
      {"2000000000\na\n", {"a"}},        {"", {}},
      {"# only a comment\n", {}},        {"1\n\n\nonly\nextra\n", {"only"}},
  };
  ScratchDir dir;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.content);
    write_file("l.txt", c.content);
    str_list list;
    read_name_list("l.txt", &list);
    EXPECT_EQ(names_of(list), c.names);
    str_list_free(list.vec, list.num);

    std::string wide = "\xFF\xFE";
    for (const char* p = c.content; *p; ++p) wide += std::string{*p, '\0'};
    write_file("w.txt", wide);
    str_list_t list_t;
    read_name_list_t(L"w.txt", &list_t);
    // Has to stop the test on a mismatch, since the loop uses the same index for the expected
    // names.
    ASSERT_EQ(list_t.num, c.names.size());
    for (std::uint32_t i = 0; i < list_t.num; ++i) {
      EXPECT_EQ(std::wstring(list_t.vec[i]), std::wstring(c.names[i].begin(), c.names[i].end()));
    }
    str_list_free_t(list_t.vec, list_t.num);
  }
}

TEST(NameList, MissingWideFileGivesAnEmptyList) {
  ScratchDir dir;
  files_test::ConsoleCapture console;
  feed_stdin("k\n");
  // Starts with a meaningless pointer and a count of 7, so the checks below pass only if the
  // failing read resets both fields.
  str_list_t list{reinterpret_cast<wchar_t**>(&dir), 7};
  EXPECT_EQ(read_name_list_t(L"none.txt", &list), -1);
  EXPECT_EQ(list.num, 0u);
  EXPECT_EQ(list.vec, nullptr);
  EXPECT_EQ(console.text(), "\t\tProblem in none.txt. Thank You.");
  EXPECT_EQ(vectkit_test::stdin_unread(), 1);
}

TEST(NameList, UnwritableNarrowListIsReportedAndSkipped) {
  ScratchDir dir;
  write_file("plain", "x");
  feed_stdin("\n\n\n");
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  const str_list list{nullptr, 0};
  EXPECT_EQ(write_name_list("plain/n.txt", &list), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\t\t[plain/n.txt] cannot open.\n");
  testing::internal::GetCapturedStderr();
}

// Here the wide form ends the process, while the narrow one above returns -1 for the same path.
TEST(NameList, UnwritableWideListEndsTheProcess) {
  ScratchDir dir;
  write_file("plain", "x");
  const str_list_t list{nullptr, 0};
  EXPECT_EXIT(write_name_list_t(L"plain/n.txt", &list), testing::ExitedWithCode(255), "");
}

// The open succeeds and the writing fails, and in that case the wide form returns -1 as well
// instead of ending the process.
TEST(NameList, FullDeviceIsReportedInBothWidths) {
  char a[] = "a";
  char* items[] = {a};
  const str_list list{items, 1};
  wchar_t wa[] = L"a";
  wchar_t* witems[] = {wa};
  const str_list_t list_t{witems, 1};
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "wide" : "narrow");
    feed_stdin("\n");
    testing::internal::CaptureStderr();
    const int result = wide ? write_name_list_t(L"/dev/full", &list_t) : write_name_list("/dev/full", &list);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, -1);
    EXPECT_NE(err.find("write failed"), std::string::npos) << err;
  }
}

TEST(StrFiles, WriteAndReadOneLine) {
  ScratchDir dir;
  // The text is stored as given, with no newline added, and the folder d is created on the way.
  // read_str then returns the first line without its newline.
  EXPECT_EQ(write_str("d/s.txt", "first line\nsecond"), 0);
  EXPECT_EQ(read_file("d/s.txt"), "first line\nsecond");
  char* line = read_str("d/s.txt");
  EXPECT_STREQ(line, "first line");
  delete[] line;
  EXPECT_EQ(write_str_t(L"w.txt", "# note\n\n  value"), 0);
  line = read_str_t(L"w.txt");
  // The comment line, the blank line and the leading spaces are all skipped before the value is
  // taken.
  EXPECT_STREQ(line, "value");
  delete[] line;

  write_file("empty.txt", "");
  line = read_str("empty.txt");
  EXPECT_STREQ(line, "");
  delete[] line;

  files_test::ConsoleCapture console;
  feed_stdin("\n");
  line = read_str_t(L"missing.txt");
  // A missing file gives an empty string, the same result as an empty file, so the caller can't
  // tell them apart by the value. The string still has to be deleted.
  EXPECT_STREQ(line, "");
  delete[] line;
  EXPECT_EQ(console.text(), "\tfile_open_t can't open [missing.txt]\n");
}

TEST(StrFiles, WritesThatFailReturnNonZero) {
  ScratchDir dir;
  write_file("plain", "x");
  feed_stdin(std::string(8, '\n'));
  testing::internal::CaptureStderr();
  files_test::ConsoleCapture console;
  EXPECT_NE(write_str("plain/s.txt", "x"), 0);
  EXPECT_NE(write_str_t(L"plain/s.txt", "x"), 0);
  EXPECT_NE(write_str("/dev/full", "x"), 0);
  EXPECT_NE(write_str_t(L"/dev/full", "x"), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  // The searched part leaves out the start of the message, where the spacing after "Error" can
  // differ between narrow and wide reports.
  EXPECT_NE(err.find("[/dev/full]::[write failed]"), std::string::npos) << err;
}

}  // namespace
