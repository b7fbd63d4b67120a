/*
 * Checks pow2_order against a table in which result 0 stands for 2^0 as well as for non-powers.
 */
#include "vectkit/transforms/pow2_order.h"

#include <gtest/gtest.h>

using namespace vectkit;

TEST(Pow2OrderTest, ExponentOfPowersOfTwoAndZeroOtherwise) {
  struct Case {
    // Unsigned because the largest case, 0x80000000 = 2^31, is one past a 32-bit int.
    unsigned n;
    int expected;
  };
  const Case kCases[] = {
      // not powers of two, or 2^0
      {0, 0},
      {1, 0},
      {3, 0},
      {6, 0},
      {12, 0},
      {1023, 0},
      {1025, 0},
      {0xFFFFFFFFu, 0},
      {0x80000001u, 0},
      // powers of two
      {2, 1},
      {4, 2},
      {1024, 10},
      {65536, 16},
      {0x80000000u, 31},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(pow2_order(c.n), c.expected);
  }
}
