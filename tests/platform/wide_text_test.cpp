/*
 * Checks the rule that ties narrow bytes to wide units, first on single characters and bounded
 * copies, then through formatted streams, the console, error messages and file names. A byte
 * widens as a signed char into a 16-bit unit, and narrowing keeps the low byte, so toolkit text
 * survives the round trip. The output tests compare the bytes that arrive, since those show
 * whether every route applies the same conversion.
 */
#include "platform/wide_text.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/wide_stream.h"
#include "support/test_support.h"
#include "support/text_samples.h"
#include "vectkit/diag/error_msg.h"
#include "vectkit/files/file_query.h"

using namespace vectkit;

namespace {

using vectkit::internal::narrow_char;
using vectkit::internal::narrow_text;
using vectkit::internal::widen_char;
using vectkit::internal::widen_text;

TEST(WidthRule, BytesWidenAsSignedCharsAndUnitsNarrowToTheLowByte) {
  struct {
    unsigned char byte;
    wchar_t unit;
  } const widen[] = {{0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0xFF80}, {0xE9, 0xFFE9}, {0xFF, 0xFFFF}};
  // Byte 0xE9 is -23 as a signed char, which is 0xFFE9 in 16 bits; its low byte gives 0xE9 back.
  // Bytes below 0x80 keep their value.
  for (const auto& c : widen) {
    EXPECT_EQ(widen_char(static_cast<char>(c.byte)), c.unit) << int{c.byte};
    EXPECT_EQ(static_cast<unsigned char>(narrow_char(c.unit)), c.byte) << int{c.byte};
  }
  // Units from outside the toolkit keep their low byte only.
  EXPECT_EQ(narrow_char(L'\x3042'), '\x42');
  // The low byte of 0x1F600 is zero, so this unit narrows to a null character.
  EXPECT_EQ(narrow_char(static_cast<wchar_t>(0x1F600)), '\x00');
}

TEST(WidthRule, TextCopiesAreCutToTheBufferAndTerminated) {
  wchar_t wide[4];
  // Spelled out by character because in a string literal the hex escape would swallow the
  // following c and d as digits.
  const char text[] = {'a', 'b', '\xFF', 'c', 'd', '\0'};
  // Four places hold three units and the terminator, so c and d are dropped; the count leaves the
  // terminator out.
  EXPECT_EQ(widen_text(wide, 4, text), 3u);
  EXPECT_EQ(std::wstring(wide), std::wstring(L"ab\xFFFF"));
  EXPECT_EQ(widen_text(wide, 1, "abc"), 0u);
  EXPECT_EQ(wide[0], L'\0');

  char narrow[3];
  EXPECT_EQ(narrow_text(narrow, 3, L"\xFF80zq"), 2u);
  EXPECT_EQ(std::string(narrow), "\x80z");
}

TEST(WideFormat, FormatsIntoNarrowBytesOnAStreamThatAlsoTakesNarrowText) {
  vectkit_test::CapturedStream f;
  std::fputs("narrow;", f.get());
  // The result counts units without the terminator: "[n", the widened byte, "]=42;" make 8.
  EXPECT_EQ(vectkit::internal::wide_fprintf(f.get(), L"[%ls]=%d;", L"n\xFFE9", 42), 8);
  // Standard C refuses byte output on a stream with wide orientation, so this text arrives only if
  // the wide call left the orientation alone.
  std::fputs("again", f.get());
  EXPECT_EQ(f.text(), "narrow;[n\xE9]=42;again");
}

TEST(WideFormat, GrowsItsBufferForLongText) {
  vectkit_test::CapturedStream f;
  const std::wstring longer(100000, L'x');
  EXPECT_EQ(vectkit::internal::wide_fprintf(f.get(), L"<%ls>", longer.c_str()), 100002);
  EXPECT_EQ(f.text(), "<" + std::string(100000, 'x') + ">");
}

TEST(Console, PrintGoesToTheChosenStreamAndKeyWaitTakesOneCharacter) {
  vectkit_test::CapturedStream f;
  std::FILE* before = vectkit::internal::set_console_stream(f.get());
  vectkit::internal::console_print_t(L"\tfile_open_t can't open [%ls]\n", L"a.txt");
  vectkit::internal::console_print("%s:%d\n", "n", 7);
  // Setting a stream returns the one it replaces, which lets the test restore the old console and
  // check its own was in use.
  EXPECT_EQ(vectkit::internal::set_console_stream(before), f.get());
  EXPECT_EQ(f.text(), "\tfile_open_t can't open [a.txt]\nn:7\n");

  vectkit_test::feed_stdin("yz");
  EXPECT_EQ(vectkit::internal::key_wait(), 'y');
  // Only the "z" is left, so the first wait took a single byte. The count is expected to use it
  // up, and the next wait then meets the end of input.
  EXPECT_EQ(vectkit_test::stdin_unread(), 1);
  EXPECT_EQ(vectkit::internal::key_wait(), EOF);
}

TEST(ByteRule, TheConsoleReportsAndNamesCarryEveryKindOfText) {
  vectkit_test::ScratchDir dir;
  for (const auto& sample : vectkit_test::text_samples()) {
    SCOPED_TRACE(sample.kind);
    {
      // The inner block ends the console capture before the standard error capture begins.
      vectkit_test::ConsoleCapture console;
      vectkit::internal::console_print_t(L"[%ls]", sample.units.c_str());
      EXPECT_EQ(console.text(), "[" + sample.bytes + "]");
    }
    testing::internal::CaptureStderr();
    vectkit::error_msg_t(sample.units.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\tError [" + sample.bytes + "]\n");

    // The file is created under the bytes and looked up by the units, so it is found only if both
    // give the same name. A new sample must therefore be usable as a single file name.
    vectkit_test::write_file(sample.bytes, "data");
    EXPECT_EQ(vectkit::file_exists_t(sample.units.c_str()), 1);
    // And back: the bytes read as units give the same units again.
    EXPECT_EQ(vectkit::internal::units_of_bytes(sample.bytes.data(), sample.bytes.size()), sample.units);
  }
}

}  // namespace
