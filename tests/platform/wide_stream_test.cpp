#include "platform/wide_stream.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_support.h"

using namespace vectkit;

namespace vi = vectkit::internal;
using vectkit_test::read_file;
using vectkit_test::ScratchDir;
using vectkit_test::write_file;

namespace {

std::vector<std::wint_t> all_units(std::FILE* f) {
  std::vector<std::wint_t> units;
  // The result stays a wint_t until it has been compared, since WEOF must remain distinct from the
  // unit 0xFFFF.
  for (std::wint_t u; (u = vi::wide_getc(f)) != WEOF;) units.push_back(u);
  return units;
}

}  // namespace

TEST(WideStream, BinaryStreamWritesUtf16LittleEndian) {
  ScratchDir dir;
  std::FILE* f = vi::open_wide_stream("u.bin", "wb");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(vi::wide_binary(f));
  EXPECT_EQ(vi::wide_putc(wchar_t(0xFEFF), f), std::wint_t(0xFEFF));
  const wchar_t name[] = {L'a', wchar_t(0x3042), 0};
  // The count is in units and not bytes: a, U+3042, =, 7 and the newline make 5.
  EXPECT_EQ(vi::wide_fprintf(f, L"%ls=%d\n", name, 7), 5);
  const wchar_t raw[] = {wchar_t(0xFFFF), wchar_t(0x00E9)};
  EXPECT_EQ(vi::wide_write(f, raw, 2), 2u);
  ASSERT_EQ(std::fclose(f), 0);
  // Eight units give 16 bytes. The length is passed explicitly because the text contains NULs, and
  // the literal is split so that a hex escape does not swallow the letter after it.
  EXPECT_EQ(read_file("u.bin"), std::string("\xFF\xFE"
                                            "a\0"
                                            "\x42\x30"
                                            "=\0"
                                            "7\0"
                                            "\n\0"
                                            "\xFF\xFF"
                                            "\xE9\0",
                                            16));
}

// Nine bytes hold four whole units; the single Z left over is treated as the end of the stream and
// not as half a unit.
TEST(WideStream, BinaryStreamReadsUnitsAndDropsAnOddLastByte) {
  ScratchDir dir;
  write_file("u.bin", std::string("\xFF\xFE"
                                  "A\0"
                                  "\xFF\xFF"
                                  "\x42\x30"
                                  "Z",
                                  9));
  std::FILE* f = vi::open_wide_stream("u.bin", "rb");
  ASSERT_NE(f, nullptr);
  // 0xFFFF is data on a binary stream: only WEOF ends it.
  EXPECT_EQ(all_units(f), (std::vector<std::wint_t>{0xFEFF, L'A', 0xFFFF, 0x3042}));
  std::rewind(f);
  EXPECT_EQ(vi::wide_getc(f), std::wint_t(0xFEFF));
  char bytes[2];
  // Wide and byte reads share one file position: the unit just read took two bytes, so this starts
  // at the A.
  ASSERT_EQ(std::fread(bytes, 1, 2, f), 2u);  // byte reads stay raw
  EXPECT_EQ(std::string(bytes, 2), std::string("A\0", 2));
  std::fclose(f);
}

TEST(WideStream, TextStreamsCarryUnitsAsUtf8AndOtherBytesAsTheirOwnUnits) {
  ScratchDir dir;
  std::FILE* w = vi::open_wide_stream("t.txt", "w");
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(vi::wide_binary(w));
  // A widened byte, a character, a pair above U+FFFF, a line end.
  const wchar_t text[] = {L'h', wchar_t(0xFFE9), wchar_t(0x3042), wchar_t(0xD83D), wchar_t(0xDE00), L'\n', 0};
  EXPECT_EQ(vi::wide_fprintf(w, L"%ls", text), 6);
  std::fclose(w);
  EXPECT_EQ(read_file("t.txt"), "h\xE9\xE3\x81\x82\xF0\x9F\x98\x80\n");

  std::FILE* r = std::fopen("t.txt", "rb");  // fopen'd: a text stream to the wide calls
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(all_units(r), (std::vector<std::wint_t>{L'h', 0xFFE9, 0x3042, 0xD83D, 0xDE00, L'\n'}));
  std::fclose(r);

  vectkit_test::feed_stdin("\xE9");
  EXPECT_EQ(vi::wide_getc(stdin), std::wint_t(0xFFE9));
  EXPECT_EQ(vi::wide_getc(stdin), WEOF);
}

TEST(WideStream, TextStreamReadsGiveBackEveryByteThatIsNotUtf8) {
  struct Case {
    const char* bytes;
    std::vector<std::wint_t> units;
  };
  const Case kCases[] = {
      {"\xFF"
       "a",
       {0xFFFF, L'a'}},      // 0xFF is data, not the end
      {"\xC3\xA9", {0xE9}},  // é
      {"\xC3", {0xFFC3}},    // a lead cut by the end
      {"\xC3"
       "A",
       {0xFFC3, L'A'}},  // a lead without its tail
      {"\xE2\x82"
       "A",
       {0xFFE2, 0xFF82, L'A'}},  // two bytes pushed back
      {"\xF0\x9F\x98"
       "\xC3\xA9",
       {0xFFF0, 0xFF9F, 0xFF98, 0xE9}},                        // three, and a sequence after
      {"\xE0\x80\x80", {0xFFE0, 0xFF80, 0xFF80}},              // overlong
      {"\xED\xA0\x80", {0xFFED, 0xFFA0, 0xFF80}},              // an encoded surrogate
      {"\xEF\xBE\x80", {0xFFEF, 0xFFBE, 0xFF80}},              // U+FF80 stands for a byte
      {"\xF4\x90\x80\x80", {0xFFF4, 0xFF90, 0xFF80, 0xFF80}},  // past U+10FFFF
      {"\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},                  // U+10FFFF
  };
  ScratchDir dir;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.bytes);
    write_file("c.txt", c.bytes);
    std::FILE* r = std::fopen("c.txt", "r");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(all_units(r), c.units);
    std::fclose(r);
    // And the units write back as the very bytes.
    std::FILE* w = std::fopen("d.txt", "w");
    ASSERT_NE(w, nullptr);
    std::wstring units(c.units.begin(), c.units.end());
    EXPECT_EQ(vi::wide_write(w, units.data(), units.size()), units.size());
    std::fclose(w);
    EXPECT_EQ(read_file("d.txt"), c.bytes);
  }
}

TEST(WideStream, AnOwedLowSurrogateIsNotHandedToAnotherStream) {
  ScratchDir dir;
  write_file("p.txt", "\xF0\x9F\x98\x80");
  write_file("q.txt", "q");
  std::FILE* p = std::fopen("p.txt", "r");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(vi::wide_getc(p), std::wint_t(0xD83D));
  std::fclose(p);                           // closed with the low half still owed
  std::FILE* q = std::fopen("q.txt", "r");  // often at the same address
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(vi::wide_getc(q), std::wint_t(L'q'));
  EXPECT_EQ(vi::wide_getc(q), WEOF);
  std::fclose(q);
}

TEST(WideStream, AFormatThatFailsMarksTheStream) {
  ScratchDir dir;
  std::FILE* w = std::fopen("f.txt", "w");
  ASSERT_NE(w, nullptr);
  // The C locale has no wide character for the byte 0xE9 of a narrow %s argument.
  EXPECT_EQ(vi::wide_fprintf(w, L"[%s]", "\xE9"), -1);
  EXPECT_NE(std::ferror(w), 0);
  std::fclose(w);
}

TEST(WideStream, ClosedBinaryStreamsAreForgotten) {
  ScratchDir dir;
  std::FILE* a = vi::open_wide_stream("a.bin", "wb");
  std::FILE* b = vi::open_wide_stream("b.bin", "wb");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  std::fclose(a);
  EXPECT_FALSE(vi::wide_binary(a));  // the address only is compared
  EXPECT_TRUE(vi::wide_binary(b));
  // Streams opened after the close may reuse its memory; none of them is binary
  // unless it was opened so.
  for (int i = 0; i < 4; ++i) {
    std::FILE* t = std::fopen("t.txt", "w");
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(vi::wide_binary(t));
    vi::wide_putc(L'x', t);
    std::fclose(t);
    // If a record of the closed stream still matched the reused address, the file would hold two
    // bytes here.
    EXPECT_EQ(read_file("t.txt"), "x");
  }
  vi::wide_putc(L'y', b);
  std::fclose(b);
  EXPECT_EQ(read_file("b.bin"), std::string("y\0", 2));
}

// A missing file fails in both modes, and writing does not create a missing directory.
TEST(WideStream, FailedOpensGiveNull) {
  ScratchDir dir;
  EXPECT_EQ(vi::open_wide_stream("missing.bin", "rb"), nullptr);
  EXPECT_EQ(vi::open_wide_stream("missing.txt", "r"), nullptr);
  EXPECT_EQ(vi::open_wide_stream("no/dir.bin", "wb"), nullptr);
}

TEST(WideStream, LongFormattedTextIsWrittenWhole) {
  ScratchDir dir;
  std::FILE* f = vi::open_wide_stream("long.bin", "wb");
  ASSERT_NE(f, nullptr);
  std::wstring text(3000, L'q');
  // Longer than a small fixed buffer would hold; 3000 units fill 6000 bytes, the last one at
  // offset 5998, so a cut text would show.
  EXPECT_EQ(vi::wide_fprintf(f, L"%ls", text.c_str()), 3000);
  std::fclose(f);
  std::string bytes = read_file("long.bin");
  ASSERT_EQ(bytes.size(), 6000u);
  EXPECT_EQ(bytes.substr(5998), std::string("q\0", 2));
}
