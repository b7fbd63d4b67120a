// The constants the transforms are written with, each against long double: a digit
// off in a table entry costs the transforms that read it a thousandfold in accuracy,
// and only some of the lengths and inputs would show it.
#include "vectkit/transforms/transform_constants_internal.h"

#include <cmath>
#include <cstddef>
#include <numbers>

#include <gtest/gtest.h>

using namespace vectkit::internal;

namespace {

constexpr long double kPiRef = std::numbers::pi_v<long double>;

// The double nearest to x (long double has 11 bits more, enough to round once for
// these values).
double nearest(long double x) { return static_cast<double>(x); }

}  // namespace

TEST(TransformConstantsTest, CosineTableHoldsTheNearestDoubles) {
  for (std::size_t k = 0; k < std::size(kCosPi64); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(kCosPi64[k], k == 32 ? 0.0 : nearest(std::cos(kPiRef * static_cast<long double>(k) / 64)));
  }
}

TEST(TransformConstantsTest, TableLookupsCoverEveryQuadrant) {
  // cos_pi64 and sin_pi64 fold any k into the table's quadrant; against long double
  // over two full turns, to the table's own rounding.
  for (std::size_t k = 0; k < 256; ++k) {
    SCOPED_TRACE(k);
    const long double angle = kPiRef * static_cast<long double>(k) / 64;
    EXPECT_NEAR(cos_pi64(k), static_cast<double>(std::cos(angle)), 1e-16);
    EXPECT_NEAR(sin_pi64(k), static_cast<double>(std::sin(angle)), 1e-16);
    EXPECT_EQ(cos_pi32(k), cos_pi64(2 * k));
    EXPECT_EQ(sin_pi32(k), sin_pi64(2 * k));
  }
}

TEST(TransformConstantsTest, NamedCosinesAndRootsAreTheNearestDoubles) {
  struct Case {
    const char* name;
    double value;
    long double exact;
  };
  const Case kCases[] = {
      {"cos(pi/8)", kCos1_8, std::cos(kPiRef / 8)},
      {"cos(3pi/8)", kCos3_8, std::cos(3 * kPiRef / 8)},
      {"cos(pi/16)", kCos1_16, std::cos(kPiRef / 16)},
      {"cos(3pi/16)", kCos3_16, std::cos(3 * kPiRef / 16)},
      {"cos(5pi/16)", kCos5_16, std::cos(5 * kPiRef / 16)},
      {"cos(7pi/16)", kCos7_16, std::cos(7 * kPiRef / 16)},
      {"sqrt(1/2)", kHalfRoot, std::sqrt(0.5L)},
      {"pi", kPi, kPiRef},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.value, nearest(c.exact)) << c.name;
}

TEST(TransformConstantsTest, UnitRootsReduceTheirTurnFirst) {
  // r and r + k period give the same root to the last bit, also for r far beyond
  // the period, where forming the angle first would lose its low digits.
  for (std::uint64_t period : {5u, 12u, 4099u}) {
    for (std::uint64_t r = 0; r < period; ++r) {
      const Root a = unit_root(r, period);
      const Root b = unit_root(r + period * 1000003, period);
      EXPECT_EQ(a.re, b.re) << r << " / " << period;
      EXPECT_EQ(a.im, b.im) << r << " / " << period;
      EXPECT_NEAR(a.re, static_cast<double>(std::cos(2 * kPiRef * r / period)), 1e-16);
    }
  }
}
