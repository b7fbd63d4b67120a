#include "vectkit/textin/tokenizer.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/wide_stream.h"
#include "support/test_support.h"
#include "text_stream.h"

using namespace vectkit;

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using textin_test::TextStream;
using textin_test::utf16le;

// A wide binary stream (two bytes per unit) over `bytes`, written to a file in the
// scratch folder of the test.
class WideFile {
 public:
  explicit WideFile(const std::string& bytes) {
    vectkit_test::write_file("wide.txt", bytes);
    fp_ = vectkit::internal::open_wide_stream("wide.txt", "rb");
  }
  ~WideFile() {
    if (fp_ != nullptr) std::fclose(fp_);
  }
  WideFile(const WideFile&) = delete;
  WideFile& operator=(const WideFile&) = delete;
  std::FILE* get() const { return fp_; }

 private:
  vectkit_test::ScratchDir dir_;
  std::FILE* fp_ = nullptr;
};

// Every piece of a wide reader until null, each in brackets.
template <typename Reader>
std::wstring wide_pieces(std::FILE* fp, Reader read) {
  std::wstring out;
  for (int guard = 0; guard < 100; ++guard) {
    wchar_t* piece = read(fp);
    if (piece == nullptr) return read(fp) == nullptr ? out : out + L"<not null after end>";
    out.append(L"[").append(piece).append(L"]");
    delete[] piece;
  }
  return out + L"<no end>";
}

// Every piece a reader returns, each in brackets, until it returns null; then one
// more call must return null as well.
template <typename Reader>
std::string pieces_of(const std::string& text, Reader read) {
  TextStream in(text);
  std::string out;
  for (int guard = 0; guard < 100; ++guard) {
    char* piece = read(in.get());
    if (piece == nullptr) {
      char* again = read(in.get());
      if (again != nullptr) {
        out += "<not null after end>";
        delete[] again;
      }
      return out;
    }
    out.append("[").append(piece).append("]");
    delete[] piece;
  }
  return out + "<no end>";
}

std::string terms_of(const std::string& text) { return pieces_of(text, get_term); }
std::string lines_of(const std::string& text) { return pieces_of(text, get_line); }

struct Case {
  const char* input;
  const char* expected;
};

// ---------------------------------------------------------------------------
// Characters

TEST(GetChar, CommentsReadAsTheCharacterThatEndsThem) {
  TextStream in("ab#note\ncd#x\r#end");
  std::vector<int> got;
  for (int c; (c = get_char(in.get())) != EOF;) got.push_back(c);
  EXPECT_EQ(got, (std::vector<int>{'a', 'b', '\n', 'c', 'd', '\r'}));
  EXPECT_EQ(get_char(in.get()), EOF);
}

TEST(GetChar, BytesAboveAsciiComeBackUnsigned) {
  TextStream in("\xE9\xFF");
  EXPECT_EQ(get_char(in.get()), 0xE9);
  EXPECT_EQ(get_char(in.get()), 0xFF);  // a data byte, not the end of input
  EXPECT_EQ(get_char(in.get()), EOF);
}

TEST(GetCharWide, ReadsUnitsOfAWideFileAndBytesOfAByteStream) {
  WideFile in(utf16le(u"a\u3042#\uFFFFskip\nb\uFFFF"));
  ASSERT_NE(in.get(), nullptr);
  std::vector<wint_t> got;
  for (wint_t c; (c = get_char_t(in.get())) != WEOF;) got.push_back(c);
  // A unit 0xFFFF is data; only the stream's end is WEOF.
  EXPECT_EQ(got, (std::vector<wint_t>{L'a', 0x3042, L'\n', L'b', 0xFFFF}));

  // A byte stream is read as UTF-8; a byte outside it is 0xFF00 + byte.
  TextStream bytes("x#\xFF\r\xFF\xC3\xA9");
  EXPECT_EQ(get_char_t(bytes.get()), wint_t{L'x'});
  EXPECT_EQ(get_char_t(bytes.get()), wint_t{L'\r'});
  EXPECT_EQ(get_char_t(bytes.get()), wint_t{0xFFFF});
  EXPECT_EQ(get_char_t(bytes.get()), wint_t{0xE9});
  EXPECT_EQ(get_char_t(bytes.get()), WEOF);
}

// ---------------------------------------------------------------------------
// Stream terms

TEST(GetTerm, SplitsAtSeparatorsAndComments) {
  const Case kCases[] = {
      {"1, 2", "[1][2]"},
      {"a\tb,,c\n\nd", "[a][b][c][d]"},
      {"", ""},
      {" \t,\r\n", ""},
      // comments
      {"# only a comment\n", ""},
      {"x#y\nz", "[x][z]"},
      {"12#comment\n34", "[12][34]"},
      {"#a\n#b\n7", "[7]"},
      // the last term may end at end of input
      {"last", "[last]"},
      {"a b ", "[a][b]"},
      // a CR LF line end leaves no CR in the term
      {"a\r\nb\r\n", "[a][b]"},
      {"v#c\r\nw", "[v][w]"},
      // bytes above ASCII are data
      {"caf\xE9 x", "[caf\xE9][x]"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(terms_of(c.input), c.expected);
  }
}

TEST(GetTerm, QuotesKeepBlanksAndCommasUpToTheQuoteOrLineEnd) {
  const Case kCases[] = {
      {"\"a b,c\" d", "[a b,c][d]"},
      {"\"ab\"cd e", "[abcd][e]"},
      {"\"\" x", "[][x]"},
      // an unclosed quote ends at the line end, and the next line's first field joins
      {"\"open\nnext line", "[opennext][line]"},
      // a '#' ends a quoted text like a line end
      {"\"q#c\nx y", "[qx][y]"},
      // end of input inside a quote ends the term
      {"\"unterminated", "[unterminated]"},
      {"\"", "[]"},
      // only a leading quote opens a quoted text
      {"a\"b c\"", "[a\"b][c\"]"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(terms_of(c.input), c.expected);
  }
}

TEST(GetTerm, LongTermsKeep4095AndDropTheRestOfTheTerm) {
  const std::string a4095(kTermMax, 'a');
  struct LongCase {
    std::string input;
    std::string terms;  // joined by '|'
  };
  const LongCase kLongCases[] = {
      // Exactly 4095: whole, and the separator after it ends it as usual.
      {a4095 + " next", a4095 + "|next"},
      // Longer: the rest of the field is dropped, never a term of its own.
      {a4095 + "bcd e", a4095 + "|e"},
      // A quoted text the same, up to its closing quote and what joins it.
      {"\"" + a4095 + "bc d\"x e", a4095 + "|e"},
      {"-note \"" + std::string(4096, 'x') + " -dim 7\"\n-k 1", "-note|" + std::string(kTermMax, 'x') + "|-k|1"},
      // An unclosed quote ends at the line end, as a short one does.
      {"\"" + a4095 + "b\nc d", a4095 + "|d"},
      // Far beyond the buffer: one term, never an overrun.
      {std::string(20000, 'z'), std::string(kTermMax, 'z')},
  };
  for (const LongCase& c : kLongCases) {
    SCOPED_TRACE(c.input.substr(0, 20) + "... of " + std::to_string(c.input.size()));
    TextStream in(c.input);
    std::string got;
    for (char* t; (t = get_term(in.get())) != nullptr; delete[] t) got += (got.empty() ? "" : "|") + std::string(t);
    EXPECT_EQ(got, c.terms);
  }
}

TEST(GetTermWide, SplitsAWideFileLikeTheNarrowReader) {
  WideFile in(utf16le(u"\"\u3042 b\"c, d#note\r\n\u00E9\uFFFF\tlast"));
  ASSERT_NE(in.get(), nullptr);
  const wchar_t expected[] = {L'[',   0x3042, L' ', L'b', L'c', L']', L'[', L'd', L']', L'[',
                              0x00E9, 0xFFFF, L']', L'[', L'l', L'a', L's', L't', L']', 0};
  EXPECT_EQ(wide_pieces(in.get(), get_term_t), expected);
}

TEST(GetTermWide, LongTermsKeep4095AndDropTheRest) {
  WideFile in(utf16le(std::u16string(kTermMax, u'w') + u"xy z"));
  ASSERT_NE(in.get(), nullptr);
  wchar_t* t = get_term_t(in.get());
  EXPECT_EQ(std::wstring(t), std::wstring(kTermMax, L'w'));
  delete[] t;
  t = get_term_t(in.get());
  EXPECT_EQ(std::wstring(t), L"z");
  delete[] t;
}

// ---------------------------------------------------------------------------
// String terms

TEST(FirstTerm, TakesTheFirstFieldOrNull) {
  const Case kCases[] = {
      {"", nullptr},
      {" ,\t\r\n", nullptr},
      {"  ab cd", "ab"},
      {"ab,cd", "ab"},
      {"ab\r\n", "ab"},
      {"a\xFF"
       "b",
       "a"},
      {"\"q r\"", "\"q"},  // no quote handling
      {"#x y", "#x"},      // nor comment handling
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    char* t = first_term(c.input);
    if (c.expected == nullptr) {
      EXPECT_EQ(t, nullptr);
    } else {
      ASSERT_NE(t, nullptr);
      EXPECT_STREQ(t, c.expected);
    }
    delete[] t;
  }
}

TEST(NextTerm, ReturnsEachTermThenNullWithoutPassingTheNul) {
  // What follows the NUL must never be read.
  const char text[] = " one,two\0three";
  const char* cursor = text;
  char* t = next_term(&cursor);
  EXPECT_STREQ(t, "one");
  delete[] t;
  EXPECT_EQ(cursor, text + 5);
  t = next_term(&cursor);
  EXPECT_STREQ(t, "two");
  delete[] t;
  EXPECT_EQ(cursor, text + 8);  // on the NUL
  EXPECT_EQ(next_term(&cursor), nullptr);
  EXPECT_EQ(next_term(&cursor), nullptr);
  EXPECT_EQ(cursor, text + 8);

  const char trailing[] = "a \t";
  cursor = trailing;
  t = next_term(&cursor);
  EXPECT_STREQ(t, "a");
  delete[] t;
  EXPECT_EQ(next_term(&cursor), nullptr);
  EXPECT_EQ(cursor, trailing + 3);
}

TEST(NextTerm, TheTopByteIsDataHereAndLongTermsAreCutSilently) {
  const char text[] =
      "a\xFF"
      "b c";
  const char* cursor = text;
  char* t = next_term(&cursor);
  EXPECT_STREQ(t,
               "a\xFF"
               "b");
  delete[] t;
  delete[] next_term(&cursor);

  std::string longer = std::string(kTermMax, 'x') + "yz w";
  cursor = longer.c_str();
  CaptureStderr();
  t = next_term(&cursor);
  EXPECT_EQ(std::string(t), std::string(kTermMax, 'x'));
  delete[] t;
  t = next_term(&cursor);
  EXPECT_STREQ(t, "z");  // 'y' was dropped at the cut
  delete[] t;
  EXPECT_EQ(GetCapturedStderr(), "");
}

TEST(TermPnt, StoresTheTermAndReturnsThePositionAfterIt) {
  const char text[] =
      "ab\xFF"
      "cd e";
  char* term = nullptr;
  const char* p = term_pnt(&term, text);
  EXPECT_STREQ(term, "ab");
  EXPECT_EQ(p, text + 3);
  delete[] term;
  p = term_pnt(&term, p);
  EXPECT_STREQ(term, "cd");
  delete[] term;
  p = term_pnt(&term, p);
  EXPECT_STREQ(term, "e");
  EXPECT_EQ(p, text + sizeof text - 1);  // on the NUL
  delete[] term;

  char* untouched = term;  // a dangling value on purpose: null must leave it as is
  EXPECT_EQ(term_pnt(&term, p), nullptr);
  EXPECT_EQ(term, untouched);
  EXPECT_EQ(term_pnt(&term, " , "), nullptr);
}

TEST(TermPnt, ReportsAndCutsATermLongerThan4095) {
  std::string exact = std::string(kTermMax, 'x') + " y";
  char* term = nullptr;
  CaptureStderr();
  const char* p = term_pnt(&term, exact.c_str());
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_EQ(std::string(term), std::string(kTermMax, 'x'));
  EXPECT_EQ(p, exact.c_str() + kTermMax + 1);
  delete[] term;

  std::string longer = std::string(kTermMax + 2, 'x');
  CaptureStderr();
  p = term_pnt(&term, longer.c_str());
  EXPECT_EQ(GetCapturedStderr(), "\tError [\t\t term_pnt:internal error !!!]\n");
  EXPECT_EQ(std::string(term), std::string(kTermMax, 'x'));
  EXPECT_EQ(p, longer.c_str() + kTermMax + 1);  // one 'x' dropped, one left
  delete[] term;
}

TEST(StringTermsWide, KeepEveryUnitAndEndAtTheTopUnitWhereNarrowEndsAt0xFF) {
  const wchar_t text[] = {L' ', 0x3042, 0xFFE9, 0xFFFF, L'b', L',', L'c', 0};
  wchar_t* t = first_term_t(text);
  EXPECT_EQ(std::wstring(t), (std::wstring{0x3042, 0xFFE9}));
  delete[] t;
  EXPECT_EQ(first_term_t(L" \t\r\n,"), nullptr);

  const wchar_t* cursor = text;
  t = next_term_t(&cursor);
  EXPECT_EQ(std::wstring(t), (std::wstring{0x3042, 0xFFE9, 0xFFFF, L'b'}));
  delete[] t;
  t = next_term_t(&cursor);
  EXPECT_EQ(std::wstring(t), L"c");
  delete[] t;
  EXPECT_EQ(next_term_t(&cursor), nullptr);
  EXPECT_EQ(cursor, text + 7);

  wchar_t* term = nullptr;
  const wchar_t* p = term_pnt_t(&term, text);
  EXPECT_EQ(std::wstring(term), (std::wstring{0x3042, 0xFFE9}));
  EXPECT_EQ(p, text + 4);
  delete[] term;

  std::wstring longer(kTermMax + 1, L'w');
  CaptureStderr();
  p = term_pnt_t(&term, longer.c_str());
  EXPECT_EQ(GetCapturedStderr(), "\tError [\t\t term_pnt:internal error !!!]\n");
  EXPECT_EQ(std::wstring(term), std::wstring(kTermMax, L'w'));
  EXPECT_EQ(p, longer.c_str() + longer.size());  // the dropped unit, then the NUL
  delete[] term;
}

// ---------------------------------------------------------------------------
// Lines

TEST(GetLine, SkipsEmptyAndCommentLinesAndKeepsTheRestOfTheLine) {
  const Case kCases[] = {
      {"\n\n  # comment\n, hello # world\nnext", "[hello # world][next]"},
      {"a b\r\nc\r\n", "[a b][c]"},
      {",x", "[x]"},
      {"\t\t\n#only\n", ""},
      {"", ""},
      {"ab\0cd\n", "[ab]"},  // the literal ends at its NUL: a NUL ends the line
      {"x#", "[x#]"},
      {"\xEF\xBB\xBFtext", "[\xEF\xBB\xBFtext]"},  // bytes: the narrow reader knows no mark
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(lines_of(c.input), c.expected);
  }
  // A NUL inside the stream ends a line like a line feed.
  EXPECT_EQ(lines_of(std::string("ab\0cd\n", 6)), "[ab][cd]");
}

TEST(GetLine, OverLongLineIsReportedCutAndItsRestDropped) {
  const std::string exact(kLineMax, 'l');
  CaptureStderr();
  EXPECT_EQ(lines_of(exact + "\nnext"), "[" + exact + "][next]");
  EXPECT_EQ(GetCapturedStderr(), "");

  CaptureStderr();
  EXPECT_EQ(lines_of(exact + "+tail of the line\nnext"), "[" + exact + "][next]");
  EXPECT_EQ(GetCapturedStderr(), "\tError [get_line::over_run]\n");
}

TEST(GetLineWide, SkipsTheByteOrderMarkAndReadsUnits) {
  WideFile in(utf16le(u"\uFEFF# header\r\n\uFEFF  first # kept\u3042\r\n\r\nsecond"));
  ASSERT_NE(in.get(), nullptr);
  const wchar_t first[] = {L'[', L'f', L'i', L'r', L's', L't',   L' ', L'#',
                           L' ', L'k', L'e', L'p', L't', 0x3042, L']', 0};
  EXPECT_EQ(wide_pieces(in.get(), get_line_t), std::wstring(first) + L"[second]");
}

TEST(GetLineWide, OverLongLineIsReportedCutAndItsRestDropped) {
  std::u16string exact(kLineMax, u'l');
  WideFile in(utf16le(exact + u"\nnext\n" + exact + u"more\nlast"));
  ASSERT_NE(in.get(), nullptr);
  CaptureStderr();
  wchar_t* line = get_line_t(in.get());
  EXPECT_EQ(std::wstring(line), std::wstring(kLineMax, L'l'));
  delete[] line;
  line = get_line_t(in.get());
  EXPECT_EQ(std::wstring(line), L"next");
  delete[] line;
  EXPECT_EQ(GetCapturedStderr(), "");  // exactly 8195 units fit

  CaptureStderr();
  line = get_line_t(in.get());
  EXPECT_EQ(GetCapturedStderr(), "\tError [get_line_t::over_run]\n");
  EXPECT_EQ(std::wstring(line), std::wstring(kLineMax, L'l'));
  delete[] line;
  line = get_line_t(in.get());
  EXPECT_EQ(std::wstring(line), L"last");
  delete[] line;
}

}  // namespace
