/*
 * Checks the number and pointer formatters, which write into a caller's buffer of a given size.
 * The return value is the count of characters stored, without the terminator, also when the text
 * had to be cut.
 */
#include "vectkit/strings/str_format.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

using namespace vectkit;

TEST(NumberText, FormatsWithTheToolkitsFormats) {
  char buf[64];
  EXPECT_EQ(int_to_text(buf, sizeof buf, -42), 3);
  EXPECT_STREQ(buf, "-42");
  EXPECT_EQ(int_to_text(buf, sizeof buf, INT_MIN), 11);
  EXPECT_STREQ(buf, "-2147483648");
  EXPECT_EQ(double_to_text(buf, sizeof buf, 2.5), 8);
  EXPECT_STREQ(buf, "2.500000");
  // The value rounds to zero at six decimals but keeps its sign, hence nine characters instead of
  // eight.
  EXPECT_EQ(double_to_text(buf, sizeof buf, -0.0000004), 9);
  EXPECT_STREQ(buf, "-0.000000");

  wchar_t wbuf[16];
  EXPECT_EQ(int_to_text_t(wbuf, 16, 1234), 4);
  EXPECT_EQ(std::wstring(wbuf), L"1234");

  int x = 0;
  char expected[64];
  // The text of %p differs between C libraries, so the expected string is made here by the same
  // conversion.
  std::snprintf(expected, sizeof expected, "%p", static_cast<void*>(&x));
  EXPECT_EQ(pointer_to_text(buf, sizeof buf, &x), static_cast<int>(std::strlen(expected)));
  EXPECT_STREQ(buf, expected);
}

TEST(NumberText, SmallBuffersAreCutNotOverrun) {
  // Each buffer is exactly `size` long, so ASan sees any write past it.
  char four[4];
  // Returns the 3 characters stored, unlike snprintf, which would report the 6 needed.
  EXPECT_EQ(int_to_text(four, sizeof four, 123456), 3);
  EXPECT_STREQ(four, "123");

  char one[1] = {'x'};
  EXPECT_EQ(double_to_text(one, 1, 3.25), 0);
  EXPECT_EQ(one[0], '\0');

  char untouched = 'u';
  // With size 0 there is no room even for the terminator, so the byte must stay as it was.
  EXPECT_EQ(int_to_text(&untouched, 0, 7), 0);
  EXPECT_EQ(untouched, 'u');

  wchar_t wthree[3];
  // The size counts wide characters, not bytes: 3 hold "-9" and the terminator.
  EXPECT_EQ(int_to_text_t(wthree, 3, -987), 2);
  EXPECT_EQ(std::wstring(wthree), L"-9");
}

TEST(NumberText, HugeDoubleFitsAWideEnoughBuffer) {
  char buf[400];
  int n = double_to_text(buf, sizeof buf, 1e300);
  EXPECT_EQ(n, 308);  // 301 digits, the point and six decimals
  EXPECT_EQ(std::strlen(buf), 308u);
  EXPECT_EQ(std::string(buf).substr(0, 4), "1000");
}
