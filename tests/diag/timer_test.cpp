/*
 * Checks the CPU timer, the millisecond clock and the numbered check points. The timer tests swap
 * the clock source for a function that returns next_raw, so intervals come out exact instead of
 * depending on the machine. The source is shared by the whole process, so a test that sets it must
 * also restore it. The check point tests compare captured standard output and count what is left
 * on standard input.
 */
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "platform/cpu_clock.h"
#include "support/test_support.h"
#include "vectkit/diag/check_point.h"
#include "vectkit/diag/cpu_timer.h"

using namespace vectkit;

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Raw clock() readings the fake clock returns next, in CLOCKS_PER_SEC units.
long next_raw = 0;
long fake_clock() { return next_raw; }

class CpuTimerTest : public testing::Test {
 protected:
  void SetUp() override { vectkit::internal::set_clock_source(fake_clock); }
  void TearDown() override { vectkit::internal::set_clock_source(nullptr); }
  // Converts to raw ticks: with CLOCKS_PER_SEC at 1000000, 3500 ms becomes 3500000. The division
  // comes first, so it is exact only when CLOCKS_PER_SEC is a multiple of 1000.
  static void at_ms(long ms) { next_raw = ms * (CLOCKS_PER_SEC / 1000); }
};

std::string printed(Cpu_Timer& t, double* seconds) {
  CaptureStdout();
  *seconds = t.Print();
  std::fflush(stdout);
  return GetCapturedStdout();
}

TEST_F(CpuTimerTest, PrintsTheIntervalInSecondsAndKeepsIt) {
  Cpu_Timer t;
  at_ms(1000);
  t.Start();
  at_ms(3500);
  t.Stop();
  double s = 0;
  EXPECT_EQ(printed(t, &s), "\t\t\tCPU:[2.500000SEC]\n");
  EXPECT_EQ(s, 2.5);
  EXPECT_EQ(printed(t, &s), "\t\t\tCPU:[2.500000SEC]\n");
  EXPECT_EQ(t.seconds, 2.5);

  // The stop mark is still 3500 ms, so a cleared start gives 3500 - 0; clearing the stop as well
  // gives 0 - 0.
  t.ClearStart();
  EXPECT_EQ(printed(t, &s), "\t\t\tCPU:[3.500000SEC]\n");
  t.ClearStop();
  EXPECT_EQ(printed(t, &s), "\t\t\tCPU:[0.000000SEC]\n");
}

TEST_F(CpuTimerTest, MarksOnEitherSideOfTheWrapGiveTheShortInterval) {
  Cpu_Timer t;
  // 499 ticks reach INT32_MAX, one more wraps to INT32_MIN and 500 follow: 1000 in all.
  t.start = INT32_MAX - 499;
  t.stop = INT32_MIN + 500;  // 1000 ticks later, after the 32-bit clock wrapped
  double s = 0;
  EXPECT_EQ(printed(t, &s), "\t\t\tCPU:[1.000000SEC]\n");
}

TEST(CpuClock, ScalesTheLibraryClockToMilliseconds) {
  next_raw = 1234567;
  vectkit::internal::set_clock_source(fake_clock);
  EXPECT_EQ(vectkit::internal::cpu_clock(), static_cast<std::int32_t>(1234567LL * 1000 / CLOCKS_PER_SEC));

  // Restored, the clock is the library's again: its reading lies between two
  // readings of clock() around it, which a fake reading far below them cannot.
  next_raw = -1000 * static_cast<long>(CLOCKS_PER_SEC);
  vectkit::internal::set_clock_source(nullptr);
  const long before = static_cast<long>(std::clock());
  const std::int32_t ms = vectkit::internal::cpu_clock();
  const long after = static_cast<long>(std::clock());
  // Whole-number division keeps the order of the readings, so both bounds hold even when all three
  // fall in the same millisecond.
  EXPECT_GE(ms, before / (CLOCKS_PER_SEC / 1000));
  EXPECT_LE(ms, after / (CLOCKS_PER_SEC / 1000));
}

TEST(CheckPoint, CountsFromZeroAndStaysQuietWhenDisabled) {
  Check_Point cp;
  CaptureStdout();
  cp.Mark();
  cp.Mark();
  cp.Mark();
  // From here neither call prints or counts, so the count stays at 3.
  cp.enabled = 0;
  cp.Mark();
  cp.MarkWait();
  std::fflush(stdout);
  EXPECT_EQ(GetCapturedStdout(), "ChrckPoint[0]\nChrckPoint[1]\nChrckPoint[2]\n");
  EXPECT_EQ(cp.count, 3);
}

TEST(CheckPoint, MarkWaitPromptsAndTakesOneCharacter) {
  Check_Point cp;
  vectkit_test::feed_stdin("\nmore");
  CaptureStdout();
  cp.MarkWait();
  std::fflush(stdout);
  EXPECT_EQ(GetCapturedStdout(), "ChrckPoint[0]\nHit Return!\n");
  EXPECT_EQ(vectkit_test::stdin_unread(), 4);
  EXPECT_EQ(cp.count, 1);
}

TEST(CheckPoint, MarkWaitReturnsAtEndOfInput) {
  Check_Point cp;
  CaptureStdout();
  cp.MarkWait();
  cp.MarkWait();
  std::fflush(stdout);
  EXPECT_EQ(GetCapturedStdout(), "ChrckPoint[0]\nHit Return!\nChrckPoint[1]\nHit Return!\n");
}

}  // namespace
