/*
 * Checks copying between narrow and wide strings and the parsing of wide text as a number. Copies
 * go unit by unit with no character-set conversion: widening extends the sign of a byte and
 * narrowing keeps the low byte, so narrow text survives the round trip. The number tests also
 * capture standard error, where text that is too long gets reported.
 */
#include "vectkit/strings/str_convert.h"

#include <string>

#include <gtest/gtest.h>

using namespace vectkit;

TEST(CopyWidth, HighBytesWidenSignedAndNarrowBack) {
  const char narrow[] = "a\xE9\x80\xFFz";
  wchar_t wide[8];
  EXPECT_EQ(copy_to_wide(wide, narrow), 5u);
  // As a signed char, 0xE9 is -23, which in 16 bits is 0xFFE9; a plain ASCII letter keeps its
  // value.
  const wchar_t expected[] = {L'a', 0xFFE9, 0xFF80, 0xFFFF, L'z', 0};
  EXPECT_EQ(std::wstring(wide), std::wstring(expected));

  char back[8];
  EXPECT_EQ(copy_to_narrow(back, wide), back);
  EXPECT_EQ(std::string(back), std::string(narrow));
}

TEST(CopyWidth, NarrowKeepsLowByteOfAnyUnit) {
  // The low bytes are 0x42, 0x41 and 0xE9, so the first two characters turn into "BA" and cannot
  // be recovered.
  const wchar_t wide[] = {0x3042, 0x0141, 0x00E9, 0};  // あ, Ł, é
  char narrow[4];
  copy_to_narrow(narrow, wide);
  EXPECT_EQ(std::string(narrow), "\x42\x41\xE9");
}

TEST(CopyWidth, EmptySourceGivesTerminatorOnly) {
  // Filled with letters first, so the zero at index 0 must come from the call.
  wchar_t wide[2] = {L'x', L'x'};
  EXPECT_EQ(copy_to_wide(wide, ""), 0u);
  EXPECT_EQ(wide[0], L'\0');
}

TEST(WcsToDouble, ConvertsLikeAtof) {
  struct Case {
    const wchar_t* text;
    double expected;
  };
  const Case kCases[] = {
      {L"3.5", 3.5},      {L"-2e3", -2000.0},
      {L"  12abc", 12.0},  // atof skips leading white space and stops at the first non-digit
      {L"abc", 0.0},      {L"", 0.0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.expected));
    EXPECT_DOUBLE_EQ(wcs_to_double(c.text), c.expected);
  }
}

TEST(WcsToDouble, OverlongTextIsCutAndReported) {
  // atof skips the leading blanks, so the cut shows in the number: 123456 whole,
  // 123 once cut to 1023 characters.
  std::wstring text = std::wstring(1020, L' ') + L"123456";
  testing::internal::CaptureStderr();
  double v = wcs_to_double(text.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\tError  [wcs_to_double]::[text longer than 1023 characters, cut.]\n");
  EXPECT_DOUBLE_EQ(v, 123.0);
}

TEST(WcsToDouble, TextOf1023UnitsIsNotReported) {
  // 1017 blanks and 6 digits make exactly 1023 characters, the longest text that is taken whole.
  std::wstring text = std::wstring(1017, L' ') + L"123456";
  testing::internal::CaptureStderr();
  double v = wcs_to_double(text.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_DOUBLE_EQ(v, 123456.0);
}
