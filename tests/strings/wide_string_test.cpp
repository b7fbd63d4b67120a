#include "vectkit/strings/wide_string.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "platform/wide_stream.h"
#include "support/test_support.h"
#include "textin/text_stream.h"

using namespace vectkit;

namespace {

using textin_test::TextStream;
using textin_test::utf16le;

std::wstring text_of(const String& s) { return s.vec == nullptr ? L"<empty>" : std::wstring(s.vec); }

// Every line (or word) of `input` as "[text]result", until the reader gives 0; the
// string is disposed between calls, as callers do, so a string still empty after a
// call means the input had ended.
template <typename Read>
std::wstring pieces(const std::string& input, Read read) {
  TextStream in(input);
  std::wstring out;
  String s;
  for (int guard = 0; guard < 50; ++guard) {
    int r = read(s, in.get());
    if (s.vec == nullptr) return out;  // the end of input left the string alone
    out += L"[" + text_of(s) + L"]" + std::to_wstring(r);
    s.dispose();
    if (r == 0) return out;  // an empty word: callers stop there
  }
  return out + L"<no end>";
}
int line(String& s, std::FILE* fp) { return s.read_line(fp); }
int word(String& s, std::FILE* fp) { return s.read_word(fp); }

// ---------------------------------------------------------------------------
// Record

TEST(String, LifeCycleAndConversions) {
  String s;
  EXPECT_EQ(s.num, 0u);
  EXPECT_EQ(s.vec, nullptr);
  s.dispose();  // a never-allocated string gives back nothing
  s.assign("caf\xe9 12");
  ASSERT_EQ(s.num, 8u);
  EXPECT_EQ(s.vec[3], static_cast<wchar_t>(0xFFE9));  // widened as a signed char
  EXPECT_EQ(s.vec[7], L'\0');
  char narrow[8];
  EXPECT_EQ(s.to_narrow(narrow), 8u);
  EXPECT_STREQ(narrow, "caf\xe9 12");
  s.dispose();
  EXPECT_EQ(s.vec, nullptr);

  struct Case {
    const wchar_t* text;
    int as_int;
    double as_double;
  };
  const Case cases[] = {
      {L"42", 42, 42.0}, {L"  -7.5x", -7, -7.5}, {L"abc", 0, 0.0}, {L"99999999999", 2147483647, 99999999999.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    s.assign(c.text);
    EXPECT_EQ(s.to_int(), c.as_int);
    EXPECT_DOUBLE_EQ(s.to_double(), c.as_double);
    s.dispose();
  }
  EXPECT_EQ(String{}.to_int(), 0);  // an empty string converts as the empty text
  EXPECT_EQ(String{}.to_double(), 0.0);

  // Raw units are copied as they are; the conversions stop at num without a NUL.
  s.assign(2, L"12345");
  EXPECT_EQ(s.num, 2u);
  EXPECT_EQ(s.to_int(), 12);
  s.dispose();
}

// ---------------------------------------------------------------------------
// Stream readers

TEST(String, ReadLineSkipsBlankAndCommentLinesAndKeepsTheLineWhole) {
  struct Case {
    const char* input;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {"  \n# comment\n\nalpha beta, gamma\n", L"[alpha beta, gamma]18"},
      {"one\ntwo", L"[one]4[two]4"},
      {";,\tlead\r\nx # kept\r\n", L"[lead]5[x # kept]9"},
      {"a#kept\n#comment\nb", L"[a#kept]7[b]2"},  // only the first unit is read comment-aware
      {"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(pieces(c.input, line), c.expected);
  }
  // NUL is skipped before a line and ends one.
  EXPECT_EQ(pieces(std::string("\0\0ab\0cd\n", 8), line), L"[ab]3[cd]3");
}

TEST(String, AtTheEndOfInputTheReadersLeaveTheStringAlone) {
  TextStream in("  \n# only a comment\n");
  String s;
  s.assign(L"kept");
  EXPECT_EQ(s.read_line(in.get()), 0);
  EXPECT_EQ(s.read_word(in.get()), 0);
  EXPECT_EQ(text_of(s), L"kept");
  s.dispose();
}

TEST(String, ReadWordSplitsAtBlanksTabsCommasAndLineEnds) {
  struct Case {
    const char* input;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {"  \n# comment\n\nalpha beta, gamma\n", L"[alpha]5[beta]4[gamma]5"},
      {"\"two words\" next", L"[two words]9[next]4"},
      {"\"two words\"x", L"[two wordsx]10"},
      {"a#b\nc", L"[a]1[c]1"},
      {"x;y ;z", L"[x;y]3[z]1"},             // ';' separates only before a word
      {"\"open\nnext\"", L"[opennext\"]9"},  // an unclosed quote ends at the line feed
      {"\"open", L"[open]4"},
      {"a\r\nb\r\n", L"[a]1[b]1"},
      {"\"q\"\r\nr", L"[q]1[r]1"},
      {"\"\" after", L"[]0"},  // an empty word reads as the end: the caller stops there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(pieces(c.input, word), c.expected);
  }
}

TEST(String, LongLinesAndWordsAreCutAndReadingResumesAfterThem) {
  const std::string longer(5000, 'a');
  std::wstring kept(kStringMax, L'a');
  EXPECT_EQ(pieces(longer + "\nnext\n", line), L"[" + kept + L"]4096[next]5");
  EXPECT_EQ(pieces(longer + " next", word), L"[" + kept + L"]4095[next]4");
  EXPECT_EQ(pieces("\"" + longer + " b\"c d", word), L"[" + kept + L"]4095[d]1");
}

TEST(String, ReadsUtf16UnitsFromAWideBinaryStream) {
  vectkit_test::ScratchDir dir;
  vectkit_test::write_file("w.txt", utf16le(u"  \u3042\u00e9 \uffff\n# c\n\"x y\"z\n"));
  std::FILE* fp = vectkit::internal::open_wide_stream("w.txt", "rb");
  ASSERT_NE(fp, nullptr);
  String s;
  EXPECT_EQ(s.read_line(fp), 5);
  EXPECT_EQ(text_of(s), (std::wstring{0x3042, 0xE9, L' ', 0xFFFF}));  // 0xFFFF is data
  s.dispose();
  EXPECT_EQ(s.read_word(fp), 4);
  EXPECT_EQ(text_of(s), L"x yz");
  s.dispose();
  EXPECT_EQ(s.read_word(fp), 0);
  std::fclose(fp);
}

// ---------------------------------------------------------------------------
// Memory readers

// The walk of a caller over `text`: next_word, then next_word_at from the running
// sum, as "[word]result@sum" for each call.
std::wstring walk(const std::wstring& text, int calls) {
  String line;
  line.assign(text.c_str());
  String w;
  int at = w.next_word(line);
  std::wstring out = L"[" + text_of(w) + L"]" + std::to_wstring(at) + L"@" + std::to_wstring(at);
  w.dispose();
  for (int i = 1; i < calls; ++i) {
    int r = w.next_word_at(line, at);
    at += r;
    out += L"[" + text_of(w) + L"]" + std::to_wstring(r) + L"@" + std::to_wstring(at);
    w.dispose();
  }
  line.dispose();
  return out;
}

TEST(String, NextWordWalksALine) {
  struct Case {
    const wchar_t* line;
    int calls;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {L"file.dat 12 34", 4, L"[file.dat]8@8[12]3@11[34]3@14[]0@14"},
      // More than one separator: the sum still lands after each word.
      {L"a.dat, 1,  2", 3, L"[a.dat]5@5[1]3@8[2]4@12"},
      {L" lead;x", 2, L"[lead;x]7@7[]0@7"},
      // A quoted word is the text between the quotes; what follows it is passed over.
      {L"\"a b\"x,next", 2, L"[a b]6@6[next]5@11"},
      {L"\"open", 2, L"[open]5@5[]0@5"},
      {L"", 2, L"[]0@0[]0@0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.line)));
    EXPECT_EQ(walk(c.line, c.calls), c.expected);
  }
}

TEST(String, NextWordNeverReadsPastTheLine) {
  String line;
  line.assign(L"ab");
  String w;
  for (int pos : {2, 3, 100, -4}) {
    SCOPED_TRACE(pos);
    int r = w.next_word_at(line, pos);
    if (pos < 0) {
      EXPECT_EQ(text_of(w), L"ab");  // a negative position starts at the line's start
      EXPECT_EQ(r, 2);
    } else {
      EXPECT_EQ(text_of(w), L"");
      EXPECT_EQ(r, 0);
    }
    w.dispose();
  }
  line.dispose();
  // Raw units without a NUL: the word ends at num.
  line.assign(3, L"xyz-not-copied");
  EXPECT_EQ(w.next_word(line), 3);
  EXPECT_EQ(text_of(w), L"xyz");
  w.dispose();
  line.dispose();
  // An empty line (never assigned) holds no word.
  EXPECT_EQ(w.next_word(line), 0);
  EXPECT_EQ(text_of(w), L"");
  w.dispose();
}

TEST(String, AnOverlongWordInMemoryKeepsItsHeadAndCountsItsLength) {
  const std::wstring text = std::wstring(5000, L'w') + L" x";
  String line;
  line.assign(text.c_str());
  String w;
  EXPECT_EQ(w.next_word(line), 5000);
  EXPECT_EQ(text_of(w), std::wstring(kStringMax, L'w'));
  w.dispose();
  EXPECT_EQ(w.next_word_at(line, 5000), 2);
  EXPECT_EQ(text_of(w), L"x");
  w.dispose();
  line.dispose();
}

}  // namespace
