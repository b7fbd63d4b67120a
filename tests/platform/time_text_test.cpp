/*
 * Checks the conversion of seconds since 1970 into a fixed-width line of text, in narrow and wide
 * form, and the two sources of the current time. The text depends on the process-wide TZ variable,
 * so each test that compares it sets the zone first. SOURCE_DATE_EPOCH is shared in the same way
 * and is removed when its test ends.
 */
#include "platform/time_text.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

using namespace vectkit;

namespace vi = vectkit::internal;

namespace {

void use_utc() {
  // tzset must follow the change, since the reentrant local-time calls need not read TZ again by
  // themselves.
  setenv("TZ", "UTC", 1);
  tzset();
}

}  // namespace

TEST(TimeText, TwentyFourCharactersWithAZeroPaddedDay) {
  use_utc();
  struct Case {
    std::int64_t t;
    const char* text;
  };
  const Case kCases[] = {
      {0, "Thu Jan 01 00:00:00 1970\n"},
      {1709370307, "Sat Mar 02 09:05:07 2024\n"},
      {1735689599, "Tue Dec 31 23:59:59 2024\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    char buf[vi::kTimeTextSize];
    EXPECT_EQ(vi::time_text(buf, sizeof buf, c.t), 0);
    EXPECT_STREQ(buf, c.text);
    wchar_t wbuf[64];
    EXPECT_EQ(vi::time_text_t(wbuf, 64, c.t), 0);
    // The 24 characters and the newline make 25 units; the terminator is left out of the
    // comparison.
    EXPECT_EQ(std::wstring(wbuf), std::wstring(c.text, c.text + 25));
  }
}

TEST(TimeText, FollowsTheLocalZone) {
  // POSIX counts the offset westward, so -9 means nine hours ahead of UTC: 09:05:07 becomes
  // 18:05:07.
  setenv("TZ", "JST-9", 1);
  tzset();
  char buf[32];
  ASSERT_EQ(vi::time_text(buf, sizeof buf, 1709370307), 0);
  EXPECT_STREQ(buf, "Sat Mar 02 18:05:07 2024\n");
}

TEST(TimeText, RefusedCasesLeaveTheBufferEmpty) {
  use_utc();
  // One byte short: 24 characters, a newline and the terminator need 26.
  char small[25] = "untouched";
  EXPECT_EQ(vi::time_text(small, sizeof small, 0), ERANGE);
  EXPECT_STREQ(small, "");
  wchar_t wsmall[3] = L"xy";
  EXPECT_EQ(vi::time_text_t(wsmall, 3, 0), ERANGE);
  EXPECT_EQ(wsmall[0], L'\0');
  EXPECT_EQ(vi::time_text(nullptr, 26, 0), EINVAL);

  char buf[26] = "untouched";
  // The first second whose year takes five digits, which the fixed width cannot hold; the second
  // before it is still accepted.
  const std::int64_t year_10000 = 253402300800;  // 10000-01-01 00:00:00 UTC
  EXPECT_EQ(vi::time_text(buf, sizeof buf, year_10000), EINVAL);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(vi::time_text(buf, sizeof buf, year_10000 - 1), 0);
  EXPECT_STREQ(buf, "Fri Dec 31 23:59:59 9999\n");
}

TEST(TimeText, NowIsTheCalendarClock) {
  std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
  std::int64_t now = vi::time_now();
  EXPECT_GE(now, before);
  EXPECT_LE(now, before + 5);
}

TEST(TimeText, OutputsTakeTheirTimeFromSourceDateEpochWhenItIsANumber) {
  struct Case {
    const char* value;  // null: unset
    bool fixed;         // the value is the time
  };
  // Only a value made wholly of digits and within 64 bits counts. strtoll alone would accept " 7",
  // "-5" and the front of "12x", and would clamp the twenty nines.
  const Case kCases[] = {
      {"1709370307", true}, {"0", true},   {nullptr, false}, {"", false},
      {"12x", false},       {"-5", false}, {" 7", false},    {"99999999999999999999", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value == nullptr ? "unset" : c.value);
    if (c.value == nullptr) {
      unsetenv("SOURCE_DATE_EPOCH");
    } else {
      setenv("SOURCE_DATE_EPOCH", c.value, 1);
    }
    // Clock readings on both sides bracket the fallback, so no tolerance is needed.
    const std::int64_t before = vi::time_now();
    const std::int64_t t = vi::time_for_outputs();
    if (c.fixed) {
      EXPECT_EQ(t, std::strtoll(c.value, nullptr, 10));
    } else {
      EXPECT_GE(t, before);
      EXPECT_LE(t, vi::time_now());
    }
  }
  unsetenv("SOURCE_DATE_EPOCH");
}
