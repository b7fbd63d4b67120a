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
  EXPECT_EQ(vi::wide_fprintf(f, L"%ls=%d\n", name, 7), 5);
  const wchar_t raw[] = {wchar_t(0xFFFF), wchar_t(0x00E9)};
  EXPECT_EQ(vi::wide_write(f, raw, 2), 2u);
  ASSERT_EQ(std::fclose(f), 0);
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
  ASSERT_EQ(std::fread(bytes, 1, 2, f), 2u);  // byte reads stay raw
  EXPECT_EQ(std::string(bytes, 2), std::string("A\0", 2));
  std::fclose(f);
}

TEST(WideStream, TextStreamsMoveOneBytePerUnit) {
  ScratchDir dir;
  std::FILE* w = vi::open_wide_stream("t.txt", "w");
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(vi::wide_binary(w));
  const wchar_t text[] = {L'h', wchar_t(0xFFE9), wchar_t(0x3042), L'\n', 0};
  EXPECT_EQ(vi::wide_fprintf(w, L"%ls", text), 4);
  std::fclose(w);
  EXPECT_EQ(read_file("t.txt"), "h\xE9\x42\n");

  write_file("b.txt",
             "\xFF"
             "a");
  std::FILE* r = std::fopen("b.txt", "rb");  // fopen'd: a text stream to the wide calls
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(vi::wide_binary(r));
  EXPECT_EQ(all_units(r), (std::vector<std::wint_t>{0xFF, L'a'}));
  std::fclose(r);

  vectkit_test::feed_stdin("\xE9");
  EXPECT_EQ(vi::wide_getc(stdin), std::wint_t(0xE9));
  EXPECT_EQ(vi::wide_getc(stdin), WEOF);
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
    EXPECT_EQ(read_file("t.txt"), "x");
  }
  vi::wide_putc(L'y', b);
  std::fclose(b);
  EXPECT_EQ(read_file("b.bin"), std::string("y\0", 2));
}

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
  EXPECT_EQ(vi::wide_fprintf(f, L"%ls", text.c_str()), 3000);
  std::fclose(f);
  std::string bytes = read_file("long.bin");
  ASSERT_EQ(bytes.size(), 6000u);
  EXPECT_EQ(bytes.substr(5998), std::string("q\0", 2));
}
