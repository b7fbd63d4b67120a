// Vect_d arithmetic, statistics, extrema, comparison, product and FIR filter.
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "container_fixture.h"
#include "support/test_support.h"
#include "vectkit/containers/vect_d.h"
#include "vectkit/containers/vects_d.h"
#include "vectkit/transforms/dct.h"

using namespace vectkit;

namespace {

using containers_test::vect_d_filled;
using containers_test::vect_d_of;
using containers_test::vects_d_of;
using vectkit_test::Owned;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Equal values, or NaN on both sides.
::testing::AssertionResult SameValues(const std::vector<double>& got, const std::vector<double>& want) {
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << "sizes " << got.size() << " vs " << want.size();
  for (std::size_t i = 0; i < got.size(); i++) {
    bool same = (std::isnan(got[i]) && std::isnan(want[i])) || got[i] == want[i];
    if (!same) return ::testing::AssertionFailure() << "index " << i << ": " << got[i] << " vs " << want[i];
  }
  return ::testing::AssertionSuccess();
}

TEST(VectDArithmetic, ScalarOperationsAndElementTransforms) {
  struct Case {
    const char* name;
    std::function<void(Vect_d&)> op;
    std::vector<double> input;
    std::vector<double> expected;
  };
  const double e = std::exp(1.0);
  const Case kCases[] = {
      {"add_const", [](Vect_d& v) { v.add_const(2.5); }, {1, -2.5, 0}, {3.5, 0, 2.5}},
      {"scale", [](Vect_d& v) { v.scale(-3); }, {1, -2, 0.5}, {-3, 6, -1.5}},
      {"square", [](Vect_d& v) { v.square(); }, {-3, 0.5, 0}, {9, 0.25, 0}},
      {"sqrt", [](Vect_d& v) { v.sqrt(); }, {9, 0.25, 0, -1}, {3, 0.5, 0, kNaN}},
      {"exp", [](Vect_d& v) { v.exp(); }, {0, 1, -kInf}, {1, e, 0}},
      // log(0) = -inf is raised to the floor; log of a negative stays NaN.
      {"log_floor", [](Vect_d& v) { v.log_floor(-5.0); }, {0.0, 1.0, e, -1.0, 1e-3}, {-5, 0, 1, kNaN, -5}},
      {"log_floor above", [](Vect_d& v) { v.log_floor(0.5); }, {1.0, e}, {0.5, 1}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Owned<Vect_d> v(vect_d_of(c.input));
    c.op(v);
    EXPECT_TRUE(SameValues(v.values(), c.expected));
  }
}

TEST(VectDArithmetic, ScalarOperationsStayWithinNum) {
  // A view narrowed to 2 of 4 elements: the hidden two keep their values.
  Owned<Vect_d> owner(vect_d_of({1, 2, 3, 4}));
  Vect_d view = owner;
  view.set_num(2);
  view.scale(10);
  view.add_const(1);
  view.square();
  EXPECT_TRUE(SameValues(owner.values(), {121, 441, 3, 4}));
}

TEST(VectDStatistics, SumPowerAndVarianceFillTheirSlots) {
  Owned<Vect_d> v(vect_d_of({1, 2, 3}));
  EXPECT_EQ(v.calc_sum(), 6.0);
  EXPECT_EQ(v.stat_sum, 6.0);
  EXPECT_EQ(v.calc_var(), 2.0);
  EXPECT_EQ(v.stat_sum, 2.0);  // the mean
  EXPECT_EQ(v.stat_pow, 2.0);  // squared deviations, not divided by num
  EXPECT_TRUE(SameValues(v.values(), {1, 2, 3}));

  Owned<Vect_d> p(vect_d_of({3, 4}));
  EXPECT_EQ(p.calc_power(), 25.0);
  EXPECT_EQ(p.stat_pow, 25.0);
  EXPECT_EQ(p.stat_sum, 0.0);  // untouched by calc_power
}

TEST(VectDStatistics, SumsAccumulateInIndexOrder) {
  // 1e16 + 1 rounds back to 1e16, so only a strict left-to-right sum gives 3:
  // four-lane or pairwise sums give 6, compensated sums 6 as well.
  Owned<Vect_d> v(vect_d_of({1e16, 1, 1, 1, -1e16, 1, 1, 1}));
  EXPECT_EQ(v.calc_sum(), 3.0);

  // The squares of 1e8 and 1 behave the same way: each 1 is lost against 1e16 on
  // its own, while four lanes would keep 6 of them.
  Owned<Vect_d> p(vect_d_of({1e8, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(p.calc_power(), 1e16);
}

TEST(VectDStatistics, MatchPlainLoopsOnMixedMagnitudes) {
  // Values spread over many magnitudes, so that any other summation order (pairwise,
  // vectorised lanes) rounds differently; the reference is the plain loop.
  std::vector<double> x(1000);
  std::uint32_t seed = 12345;
  for (double& d : x) {
    seed = seed * 1664525u + 1013904223u;
    d = (static_cast<double>(seed >> 8) / 16777216.0 - 0.3) * std::pow(10.0, static_cast<int>(seed % 13) - 6);
  }
  double sum = 0.0, pow = 0.0;
  for (double d : x) sum += d;
  for (double d : x) pow += d * d;
  double mean = sum / 1000.0, dev = 0.0;
  for (double d : x) dev += (d - mean) * (d - mean);
  // The data must tell orders apart, or the checks below prove nothing.
  double pairs = 0.0;
  for (std::size_t i = 0; i < x.size(); i += 2) pairs += x[i] + x[i + 1];
  ASSERT_NE(pairs, sum);

  Owned<Vect_d> v(vect_d_of(x));
  EXPECT_EQ(v.calc_sum(), sum);
  EXPECT_EQ(v.calc_power(), pow);
  EXPECT_EQ(v.calc_var(), dev);
  EXPECT_EQ(v.stat_sum, mean);
}

TEST(VectDStatistics, EmptyVector) {
  Vect_d v;
  EXPECT_EQ(v.calc_sum(), 0.0);
  EXPECT_EQ(v.calc_power(), 0.0);
  EXPECT_EQ(v.calc_var(), 0.0);
  EXPECT_TRUE(std::isnan(v.stat_sum));  // 0.0 / 0
  v.remove_mean();
  v.normalize_sum();
  v.scale_by_norm();
  EXPECT_EQ(v.stat_sum, 0.0);
}

TEST(VectDStatistics, Normalisations) {
  Owned<Vect_d> m(vect_d_of({1, 2, 3}));
  m.remove_mean();
  EXPECT_TRUE(SameValues(m.values(), {-1, 0, 1}));
  EXPECT_EQ(m.stat_sum, 6.0);  // the sum, not the mean

  Owned<Vect_d> s(vect_d_of({1, 3}));
  s.normalize_sum();
  EXPECT_TRUE(SameValues(s.values(), {0.25, 0.75}));

  // Any sum but exactly 0 divides, a negative one too.
  Owned<Vect_d> neg(vect_d_of({1, -3}));
  neg.normalize_sum();
  EXPECT_TRUE(SameValues(neg.values(), {-0.5, 1.5}));

  Owned<Vect_d> z(vect_d_of({1, -1}));
  z.normalize_sum();
  EXPECT_TRUE(SameValues(z.values(), {1, -1}));

  // Multiplied by the norm, not divided by it.
  Owned<Vect_d> n(vect_d_of({3, 4}));
  n.scale_by_norm();
  EXPECT_TRUE(SameValues(n.values(), {15, 20}));
  EXPECT_EQ(n.stat_pow, 25.0);

  Owned<Vect_d> zero(vect_d_of({0, 0}));
  zero.scale_by_norm();
  EXPECT_TRUE(SameValues(zero.values(), {0, 0}));
}

TEST(VectDExtrema, ValuesAndFirstIndexOfTies) {
  struct Case {
    std::vector<double> input;
    double max;
    double min;
    std::uint32_t max_index;
    std::uint32_t min_index;
  };
  const Case kCases[] = {
      {{1, 5, 5, 2}, 5, 1, 1, 0},
      {{3, 1, 1}, 3, 1, 0, 1},
      {{-2, -7, -2, -7}, -2, -7, 0, 1},
      {{4}, 4, 4, 0, 0},
      {{}, -DBL_MAX, DBL_MAX, 0, 0},
      // NaN never wins; infinities do.
      {{kNaN, 1, kNaN, -1}, 1, -1, 1, 3},
      {{-kInf, kInf}, kInf, -kInf, 1, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.input));
    Vect_d v;
    v.num = static_cast<std::uint32_t>(c.input.size());
    std::vector<double> data = c.input;
    v.vec = data.data();
    EXPECT_EQ(v.max(), c.max);
    EXPECT_EQ(v.min(), c.min);
    EXPECT_EQ(v.max_index(), c.max_index);
    EXPECT_EQ(v.min_index(), c.min_index);
  }
}

TEST(VectDExtrema, MaxIndexNearSearchesTheWindowAgainstVecK) {
  struct Case {
    const char* name;
    std::uint32_t num;
    std::vector<std::pair<std::uint32_t, double>> set;  // non-zero elements
    std::uint32_t k;
    std::uint32_t width;
    std::uint32_t expected;
  };
  const Case kCases[] = {
      // k = 2, width = 4: window 5 .. 10, started from vec[2].
      {"nothing beats vec[k]", 20, {{2, 100}, {7, 50}}, 2, 4, 2},
      {"best inside window", 20, {{2, 1}, {7, 5}, {4, 9}, {11, 9}}, 2, 4, 7},
      {"window start", 20, {{5, 3}, {10, 3}}, 2, 4, 5},
      {"window end", 20, {{5, 3}, {10, 4}}, 2, 4, 10},
      {"a tie with vec[k] keeps k", 20, {{2, 1}, {5, 1}}, 2, 4, 2},
      // On 8 elements the window is cut after position 7.
      {"cut at num", 8, {{7, 5}}, 2, 4, 7},
      // k or width 0: the start wraps, the window is empty, k comes back.
      {"k zero", 20, {{1, 9}}, 0, 4, 0},
      {"width zero", 20, {{2, 9}, {3, 10}}, 3, 0, 3},
      // width 1: the window is k - 1 and k.
      {"width one", 20, {{2, 1}, {4, 3}, {6, 5}}, 5, 1, 4},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Owned<Vect_d> v(vect_d_filled(c.num, 0.0));
    for (const auto& [i, x] : c.set) v.vec[i] = x;
    EXPECT_EQ(v.max_index_near(c.k, c.width), c.expected);
  }
}

TEST(VectDCompare, ReportsTheFirstDifference) {
  struct Case {
    std::vector<double> a;
    std::vector<double> b;
    int result;
    std::string printed;
  };
  const Case kCases[] = {
      {{1, 2}, {1, 2}, 0, ""},
      {{}, {}, 0, ""},
      {{1, 2}, {1, 3}, 1, "[1][2.000000][3.000000]\n"},
      {{5, 2, 9}, {4, 3, 8}, 1, "[0][5.000000][4.000000]\n"},
      // Only this record's num is walked.
      {{1, 2}, {1, 2, 3}, 0, ""},
      {{1, kNaN}, {1, kNaN}, 1, "[1][nan][nan]\n"},
      {{-0.0}, {0.0}, 0, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.a));
    std::vector<double> a = c.a, b = c.b;
    Vect_d va, vb;
    va.num = static_cast<std::uint32_t>(a.size());
    va.vec = a.data();
    vb.num = static_cast<std::uint32_t>(b.size());
    vb.vec = b.data();
    testing::internal::CaptureStdout();
    int result = va.compare(vb);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_EQ(result, c.result);
  }
}

TEST(VectDProduct, MatrixTimesVector) {
  Owned<Vects_d> m(vects_d_of({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
  Owned<Vect_d> x(vect_d_of({1, 10, 100}));
  // Only num = 2 results are formed: the third row is not used.
  Owned<Vect_d> y(vect_d_of({-1, -1}));
  y.product(m, x);
  EXPECT_TRUE(SameValues(y.values(), {321, 654}));
}

TEST(VectDFir, AsymmetricKernelIsNotReversed) {
  Owned<Vect_d> x(vect_d_of({1, 10, 100, 1000, 10000}));
  // coef.vec[0] weighs x[i - 1], coef.vec[2] weighs x[i + 1].
  Owned<Vect_d> coef(vect_d_of({1, 2, 3}));
  Owned<Vect_d> res(vect_d_filled(6, 7.0));  // longer than the range, and not zero beforehand
  x.fir(1, 4, coef, res);
  // A reversed kernel would give 3 * 1 + 2 * 10 + 1 * 100 = 123 at index 1.
  EXPECT_TRUE(SameValues(res.values(), {0, 321, 3210, 32100, 0, 0}));
}

TEST(VectDFir, KernelWidths) {
  Owned<Vect_d> x(vect_d_of({1, 2, 4, 8, 16, 32, 64}));
  struct Case {
    std::vector<double> coef;
    std::int32_t start;
    std::int32_t end;
    std::vector<double> expected;
  };
  const Case kCases[] = {
      // Five taps, half width 2.
      {{1, 0, 0, 0, 2}, 2, 5, {0, 0, 1 + 32, 2 + 64, 4 + 128, 0, 0}},
      // One tap: a plain scaling over the range.
      {{3}, 0, 7, {3, 6, 12, 24, 48, 96, 192}},
      // Four taps: half width (4 - 1) / 2 = 1, the fourth tap is never read.
      {{1, 1, 1, 1000}, 1, 3, {0, 7, 14, 0, 0, 0, 0}},
      // Empty range.
      {{1, 2, 3}, 3, 3, {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.coef));
    std::vector<double> taps = c.coef;
    Vect_d coef;
    coef.num = static_cast<std::uint32_t>(taps.size());
    coef.vec = taps.data();
    Owned<Vect_d> res(vect_d_filled(7, -1.0));
    x.fir(c.start, c.end, coef, res);
    EXPECT_TRUE(SameValues(res.values(), c.expected));
  }
}

TEST(VectDFir, EmptyKernelGivesZerosAndReadsNoTap) {
  Owned<Vect_d> x(vect_d_of({1, 2, 3}));
  Vect_d coef;  // num 0, vec null: reading a tap would crash
  Owned<Vect_d> res(vect_d_filled(3, 5.0));
  x.fir(0, 3, coef, res);
  EXPECT_TRUE(SameValues(res.values(), {0, 0, 0}));
}

TEST(VectDTransforms, InPlaceOneDimensional) {
  const double kTol = 1e-12;
  Owned<Vect_d> v(vect_d_of({1, 1, 1, 1}));
  EXPECT_EQ(v.dct(), 0);
  std::vector<double> want = {2, 0, 0, 0};
  for (std::uint32_t i = 0; i < 4; i++) EXPECT_NEAR(v.vec[i], want[i], kTol);
  EXPECT_EQ(v.idct(), 0);
  for (std::uint32_t i = 0; i < 4; i++) EXPECT_NEAR(v.vec[i], 1.0, kTol);

  // A length that is not a power of two takes the driver's direct path.
  Owned<Vect_d> odd(vect_d_of({3, -1, 4, 1, -5, 9}));
  std::vector<double> ref = odd.values();
  ::dct(1, ref.data(), ref.data(), 6);
  EXPECT_EQ(odd.dct(), 0);
  EXPECT_EQ(odd.values(), ref);
  EXPECT_EQ(odd.idct(), 0);
  std::vector<double> back = {3, -1, 4, 1, -5, 9};
  for (std::uint32_t i = 0; i < 6; i++) EXPECT_NEAR(odd.vec[i], back[i], 1e-9);

  Vect_d empty;
  EXPECT_EQ(empty.dct(), 0);
  EXPECT_EQ(empty.idct(), 0);
}

namespace {

// Exit status 0 when dct() and idct() of a vector claiming `num` elements over a
// null array both return -1: the refusal must come before any element is read.
[[noreturn]] void exit_with_huge_dct_check(std::uint32_t num) {
  Vect_d v;
  v.num = num;
  std::exit(v.dct() == -1 && v.idct() == -1 ? 0 : 1);
}

}  // namespace

TEST(VectDTransformsDeathTest, LengthsPastIntAreRefused) {
  // 2^31 (a power of two) and 2^31 + 1 (the direct path) alike, without a 16 GiB array.
  EXPECT_EXIT(exit_with_huge_dct_check(0x80000000u), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(exit_with_huge_dct_check(0x80000001u), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(exit_with_huge_dct_check(0xFFFFFFFFu), ::testing::ExitedWithCode(0), "");
}

TEST(VectDTransforms, GivenLengthLeavesTheRestAlone) {
  Owned<Vect_d> v(vect_d_of({1, 1, 7, 8}));
  EXPECT_EQ(v.dct(2), 0);
  EXPECT_NEAR(v.vec[0], std::sqrt(2.0), 1e-12);  // (x0 + x1) / sqrt 2
  EXPECT_NEAR(v.vec[1], 0.0, 1e-12);
  EXPECT_EQ(v.vec[2], 7.0);
  EXPECT_EQ(v.vec[3], 8.0);
  EXPECT_EQ(v.idct(2), 0);
  EXPECT_NEAR(v.vec[0], 1.0, 1e-12);
  EXPECT_NEAR(v.vec[1], 1.0, 1e-12);
  EXPECT_EQ(v.vec[2], 7.0);
}

TEST(VectDTransforms, TwoDimensionalTakesWidthThenHeight) {
  // Two lines of width 4: (1, 1, 1, 1) and (0, 0, 0, 0). Lines give (2, 0, 0, 0)
  // and zeros; the length-2 column through (2, 0) gives (sqrt 2, sqrt 2). Read as
  // four lines of width 2 the same values would give other numbers.
  Owned<Vect_d> v(vect_d_of({1, 1, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(v.dct2(4, 2), 0);
  const double r2 = std::sqrt(2.0);
  std::vector<double> want = {r2, 0, 0, 0, r2, 0, 0, 0};
  for (std::uint32_t i = 0; i < 8; i++) EXPECT_NEAR(v.vec[i], want[i], 1e-12) << i;
  EXPECT_EQ(v.idct2(4, 2), 0);
  std::vector<double> back = {1, 1, 1, 1, 0, 0, 0, 0};
  for (std::uint32_t i = 0; i < 8; i++) EXPECT_NEAR(v.vec[i], back[i], 1e-12) << i;
}

}  // namespace
