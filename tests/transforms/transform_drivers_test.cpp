// What every transform driver shares: the direction codes, length 0, and lengths
// that are refused, all of which leave the arrays untouched.
#include "transform_drivers.h"

#include <vector>

#include <gtest/gtest.h>

#include "transform_reference.h"

using namespace vectkit;

TEST(TransformDriversTest, DirectionCodesAndRefusedLengthsTouchNothing) {
  for (const auto& d : transform_drivers::kDrivers) {
    for (const auto& c : transform_drivers::kUntouchingCalls) {
      SCOPED_TRACE(::testing::Message() << d.name << " dir " << c.dir << " n " << c.n);
      // 16 doubles: room for the 8 complex values cfft reads at n = 8.
      const std::vector<double> before = transform_ref::random_values(16, 9);
      std::vector<double> src = before, dst = before;
      const int result = d.driver(c.dir, src.data(), dst.data(), c.n);
      if (d.result) {
        EXPECT_EQ(result, d.two_d ? c.result_2d : c.result);
      }
      EXPECT_EQ(src, before);
      EXPECT_EQ(dst, before);
      // With distinct arrays the destination is not written either.
      std::vector<double> other(16, -1.0);
      src = before;
      d.driver(c.dir, src.data(), other.data(), c.n);
      EXPECT_EQ(src, before);
      EXPECT_EQ(other, std::vector<double>(16, -1.0));
    }
  }
}
