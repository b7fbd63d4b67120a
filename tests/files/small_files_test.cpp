/*
 * Checks small file helpers against exact bytes: a reader that picks one value and its comment out
 * of a file, a loader for whole files, a builder of numbered names and a writer of wide lines.
 * Tests that touch files work in a fresh scratch folder. The name builder and the loader return
 * arrays that the caller releases with delete[].
 */
#include "vectkit/files/small_files.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "vectkit/files/file_open.h"

using namespace vectkit;

namespace {

using vectkit_test::read_file;
using vectkit_test::ScratchDir;
using vectkit_test::write_file;

TEST(ReadValue, FirstWordThatIsNotAComment) {
  const std::string long_word = "#" + std::string(2000, 'c');
  struct Case {
    const char* label;
    std::string content;  // "<none>": no file
    std::string value;
    std::string comment;  // "=" : left as it was
  };
  // A word starting with '#' replaces the comment held so far, and the first other word is the
  // value and ends the search: in the second case #b replaces #a, 7 is taken and #c is not
  // reached. A long comment is cut to 1022 characters plus a line end, and its remainder is
  // skipped, not read as the value.
  const Case kCases[] = {
      {"comment then value", "#gain 0.5\n", "0.5", "#gain\n"},
      {"last comment kept", "#a\t#b\n\n  7 #c", "7", "#b\n"},
      {"no comment", "  42 x", "42", "="},
      {"comments only", "#x #y", "0", "#y\n"},
      {"empty file", "", "0", "="},
      {"missing file", "<none>", "0", "="},
      {"long comment cut to fit", long_word + " 1", "1", long_word.substr(0, 1022) + "\n"},
      {"long value cut", std::string(1500, 'v'), std::string(1023, 'v'), "="},
  };
  ScratchDir dir;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    // Without this the missing-file case would read the file of the case before it.
    std::remove("v.dat");
    if (c.content != "<none>") write_file("v.dat", c.content);
    char comment[kValueText];
    char value[kValueText];
    // These marks tell an untouched buffer from a written one: the comment may keep its "=", but
    // the value must change even when no file exists.
    std::strcpy(comment, "=");
    std::strcpy(value, "?");
    read_value("v.dat", comment, value);
    EXPECT_EQ(std::string(value), c.value);
    EXPECT_EQ(std::string(comment), c.comment);
  }
}

TEST(TempName, FormatsWholeNumbersAndLongNames) {
  struct Case {
    std::string base;
    unsigned long number;
    std::string expected;
  };
  const std::string long_base(1500, 'b');
  // 4294967295 is the largest 32-bit unsigned number and must not come out negative. The long base
  // gives 1507 characters, uncut.
  const Case kCases[] = {
      {"out", 3, "out_3.txt"},
      {"out", 4294967295ul, "out_4294967295.txt"},
      {long_base, 12, long_base + "_12.txt"},
  };
  for (const auto& c : kCases) {
    char* name = temp_name(c.base.c_str(), c.number, "txt");
    EXPECT_EQ(std::string(name), c.expected);
    delete[] name;
  }
}

TEST(LoadText, WholeFileTerminatedWithItsLength) {
  ScratchDir dir;
  // The length is given because of the NUL inside. The 0xFF bytes would end the text early if a
  // reader confused them with the end of file.
  const std::string bytes("a\xFF\x00z\n\xFF", 6);
  write_file("t.txt", bytes);
  std::size_t n = 99;
  char* text = load_text("t.txt", &n);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(n, bytes.size());
  EXPECT_EQ(std::string(text, n), bytes);
  EXPECT_EQ(text[n], '\0');
  delete[] text;

  write_file("empty.txt", "");
  text = load_text("empty.txt");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text[0], '\0');
  delete[] text;

  // n still holds 6 from the first load, so the zero below shows that a failed load resets it.
  EXPECT_EQ(load_text("missing.txt", &n), nullptr);
  EXPECT_EQ(n, 0u);
}

TEST(SmallFiles, BackslashSeparatesInTheReaders) {
  ScratchDir dir;
  ASSERT_EQ(::mkdir("d", 0777), 0);
  ASSERT_EQ(::mkdir("d/e", 0777), 0);
  write_file("d/e/v.txt", "#c 5");
  char comment[kValueText] = "=";
  char value[kValueText] = "?";
  read_value("d\\e\\v.txt", comment, value);
  EXPECT_EQ(std::string(value), "5");
  EXPECT_EQ(std::string(comment), "#c\n");
  std::size_t n = 0;
  char* text = load_text("d\\e\\v.txt", &n);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text, n), "#c 5");
  delete[] text;
}

TEST(PutLineT, Utf8OnTextStreamsUtf16OnWideBinaryOnes) {
  ScratchDir dir;
  std::FILE* fp = std::fopen("n.txt", "w");
  ASSERT_NE(fp, nullptr);
  // 0x3042 becomes three UTF-8 bytes, while 0xFFE9 comes out as the single byte 0xE9.
  EXPECT_EQ(put_line_t(fp, L"ab\x3042\xFFE9"), 0);
  std::fclose(fp);
  EXPECT_EQ(read_file("n.txt"), "ab\xE3\x81\x82\xE9\n");

  fp = file_open_t(L"w.txt", L"wb");
  ASSERT_NE(fp, nullptr);
  EXPECT_EQ(put_line_t(fp, L"a\x3042"), 0);
  std::fclose(fp);
  // Two bytes per unit, low byte first, line end included: 61 00, 42 30, 0A 00, with no byte order
  // mark in front.
  EXPECT_EQ(read_file("w.txt"), std::string("a\x00\x42\x30\n\x00", 6));
}

}  // namespace
