// Window_d: the three shapes against their formulas and the worked values, where
// each shape stops writing, application to vectors and rows, the mean removal
// (including a window of zero power), and the text file in both name widths.
#include "vectkit/windows/window_d.h"

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "containers/container_fixture.h"
#include "containers/file_fixture.h"
#include "support/test_support.h"
#include "vectkit/containers/vect_c.h"
#include "vectkit/containers/vects_d.h"
#include "window_fixture.h"

using namespace vectkit;

namespace {

using containers_test::ReportsFullDevice;
using containers_test::vect_c_of;
using containers_test::vect_d_of;
using containers_test::vects_d_of;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;
using vectkit_test::Owned;
using windows_test::hann_formula;
using windows_test::kShapeTolerance;
using windows_test::window_of;

constexpr double kSentinel = 99.0;  // a value no shape writes

const std::uint32_t kLengths[] = {1, 2, 3, 4, 5, 7, 8, 13, 14, 64};

// ---- Shapes ----

TEST(WindowD, AllocSetsWidthAndNum) {
  Owned<Window_d> o(window_of(6));
  EXPECT_EQ(o.get_width(), 6);
  EXPECT_EQ(o.get_num(), 6u);
  o.dealloc();
  EXPECT_EQ(o.get_width(), 6) << "dealloc keeps the width";
  EXPECT_EQ(o.vec, nullptr);
}

// Each shape over its n values matches the formula; the room left over shows where
// each one stops: hann zeroes up to width, half_hann leaves it, gauss zeroes all num.
TEST(WindowD, ShapesMatchTheirFormulas) {
  for (std::uint32_t n : kLengths) {
    SCOPED_TRACE(n);
    const std::int32_t room = static_cast<std::int32_t>(n) + 3;
    Owned<Window_d> hann(window_of(room)), half(window_of(room)), gauss(window_of(room));
    for (Window_d* w : {&hann, &half, &gauss}) w->fill(kSentinel);
    hann.hann(n);
    half.half_hann(n);
    gauss.gauss(n);
    for (std::uint32_t i = 0; i < n; i++) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(hann.get(i), hann_formula(i, n), kShapeTolerance);
      EXPECT_NEAR(half.get(i), windows_test::half_hann_formula(i, n), kShapeTolerance);
      EXPECT_NEAR(gauss.get(i), windows_test::gauss_formula(i, n), kShapeTolerance);
    }
    for (std::uint32_t i = n; i < hann.num; i++) {
      EXPECT_EQ(hann.get(i), 0.0) << i;
      EXPECT_EQ(half.get(i), kSentinel) << i;
      EXPECT_EQ(gauss.get(i), 0.0) << i;
    }
    EXPECT_EQ(hann.get_width(), room);
    EXPECT_EQ(half.get_width(), room);
    EXPECT_EQ(gauss.get_width(), static_cast<std::int32_t>(n));
    // The peak of the Gaussian sits at the truncated half, even for odd n.
    EXPECT_EQ(gauss.max_index(), n / 2);
    EXPECT_EQ(gauss.get(n / 2), 1.0);
  }
}

TEST(WindowD, WorkedValues) {
  const double pi = 3.14159265358979323846;
  Owned<Window_d> h(window_of(4)), half(window_of(4)), g(window_of(14));
  h.hann(4);
  const double hann4[] = {0.5 * (1 - std::cos(2 * pi * 0.5 / 5)), 0.5 * (1 - std::cos(2 * pi * 1.5 / 5)), 1.0,
                          0.5 * (1 - std::cos(2 * pi * 3.5 / 5))};
  half.half_hann(4);
  const double half4[] = {1.0, 0.5 * (1 + std::cos(pi / 4)), 0.5, 0.5 * (1 + std::cos(3 * pi / 4))};
  for (std::uint32_t i = 0; i < 4; i++) {
    EXPECT_NEAR(h.get(i), hann4[i], kShapeTolerance) << i;
    EXPECT_NEAR(half.get(i), half4[i], kShapeTolerance) << i;
  }
  // The n + 1 denominator and the half-sample offset make hann asymmetric.
  EXPECT_GT(std::fabs(h.get(0) - h.get(3)), 0.1);
  g.gauss(14);  // sigma 1
  EXPECT_EQ(g.get(7), 1.0);
  EXPECT_NEAR(g.get(6), std::exp(-0.5), kShapeTolerance);
  EXPECT_NEAR(g.get(8), std::exp(-0.5), kShapeTolerance);
}

// hann's trailing zeros run to width, not num, in both directions.
TEST(WindowD, HannZeroesUpToWidthNotNum) {
  Owned<Window_d> o(window_of(8));
  o.fill(kSentinel);
  o.set_num(6);  // a narrower view; width stays 8
  o.hann(4);
  o.set_num(8);
  EXPECT_EQ(o.get(6), 0.0);
  EXPECT_EQ(o.get(7), 0.0);

  o.gauss(5);  // width 5 now, num still 8
  o.fill(kSentinel);
  o.hann(3);
  EXPECT_EQ(o.get(3), 0.0);
  EXPECT_EQ(o.get(4), 0.0);
  EXPECT_EQ(o.get(5), kSentinel);
  EXPECT_EQ(o.get(7), kSentinel);
}

TEST(WindowD, ZeroScaleAndAccess) {
  Owned<Window_d> o(window_of(3));
  o.hann(3);
  const std::vector<double> before = o.values();
  o.scale(2.0);
  for (std::uint32_t i = 0; i < 3; i++) EXPECT_EQ(o.get(i), 2.0 * before[i]);
  Vect_d v = o.as_vect();
  EXPECT_EQ(v.vec, o.vec) << "as_vect shares the weights";
  EXPECT_EQ(v.num, 3u);
  o.zero();
  EXPECT_EQ(o.values(), (std::vector<double>{0, 0, 0}));
}

// ---- Application ----

TEST(WindowD, ApplyMultipliesTheOperandsElements) {
  Owned<Window_d> o(window_of(4));
  o.copy_from(std::vector<double>{1, 2, 3, 4}.data());
  Owned<Vect_d> v(vect_d_of({1, 1, 1}));  // shorter than the window: only its own three elements
  CaptureStdout();
  o.apply(v);
  EXPECT_EQ(v.values(), (std::vector<double>{1, 2, 3}));

  Owned<Vects_d> m(vects_d_of({{1, 1, 1, 1}, {2, 2, 2, 2}, {0, 1, 0, -1}}));
  o.apply_rows(m);
  std::fflush(stdout);
  EXPECT_EQ(GetCapturedStdout(), "") << "the window's own row loop prints no mark";
  EXPECT_EQ(m.buffer(), (std::vector<double>{1, 2, 3, 4, 2, 4, 6, 8, 0, 2, 0, -4}));
  EXPECT_EQ(o.values(), (std::vector<double>{1, 2, 3, 4})) << "the window is unchanged";
}

TEST(WindowD, ApplyMeanWithFlatWindowRemovesThePlainMean) {
  Owned<Window_d> o(window_of(4));
  o.fill(1.0);
  Owned<Vect_d> v(vect_d_of({1, 2, 3, 6}));
  o.apply_mean(v);
  EXPECT_EQ(v.values(), (std::vector<double>{-2, -1, 0, 3}));
  EXPECT_EQ(o.stat_pow, 4.0) << "the divisor is left in the window's stat_pow";
}

// The result is w (x - mu), mu = sum w^2 x / sum w^2, and is orthogonal to w.
TEST(WindowD, ApplyMeanRemovesTheSquaredWindowWeightedMean) {
  for (std::uint32_t n : {2u, 5u, 16u}) {
    SCOPED_TRACE(n);
    Owned<Window_d> o(window_of(static_cast<std::int32_t>(n)));
    o.hann(n);
    std::vector<double> x(n);
    for (std::uint32_t i = 0; i < n; i++) x[i] = 3.0 + std::sin(0.7 * i) + 0.1 * i;
    Owned<Vect_d> v(vect_d_of(x));
    o.apply_mean(v);
    long double num = 0, den = 0;
    for (std::uint32_t i = 0; i < n; i++) {
      const long double w = o.get(i);
      num += w * w * x[i];
      den += w * w;
    }
    const double mu = static_cast<double>(num / den);
    double dot = 0;
    for (std::uint32_t i = 0; i < n; i++) {
      EXPECT_NEAR(v.vec[i], o.get(i) * (x[i] - mu), 1e-12) << i;
      dot += v.vec[i] * o.get(i);
    }
    EXPECT_NEAR(dot, 0.0, 1e-12);
  }
}

// The power is taken over the window's own num, also when the vector is shorter:
// with weights (1, 1, 1, 1) on (2, 4) it is 4, not 2.
TEST(WindowD, ApplyMeanDividesByThePowerOfTheWholeWindow) {
  Owned<Window_d> o(window_of(4));
  o.fill(1.0);
  Owned<Vect_d> v(vect_d_of({2, 4}));
  o.apply_mean(v);
  EXPECT_EQ(v.values(), (std::vector<double>{0.5, 2.5}));
}

// A window of zero power would give 0/0; the windowed zeros are the result.
TEST(WindowD, ApplyMeanWithAllZeroWindowGivesZerosNotNaN) {
  Owned<Window_d> o(window_of(3));
  o.zero();
  Owned<Vect_d> v(vect_d_of({1, -2, 5}));
  o.apply_mean(v);
  for (double x : v.values()) {
    EXPECT_FALSE(std::isnan(x));
    EXPECT_EQ(x, 0.0);
  }
}

// ---- Complex operands: real parts only ----

TEST(WindowD, ComplexOperandsChangeOnlyTheirRealParts) {
  Owned<Window_d> o(window_of(4));
  o.hann(4);
  const std::vector<double> x = {1, 2, 3, 6};
  Owned<Vect_c> c(vect_c_of({{1, -1}, {2, 0.5}, {3, 7}, {6, -2}}));
  Owned<Vect_c> m(vect_c_of({{1, -1}, {2, 0.5}, {3, 7}, {6, -2}}));
  Owned<Vect_d> real(vect_d_of(x));
  o.apply(c);
  o.apply_mean(m);
  o.apply_mean(real);
  const double im[] = {-1, 0.5, 7, -2};
  for (std::uint32_t i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(c.vec[i].real(), x[i] * o.get(i));
    EXPECT_EQ(m.vec[i].real(), real.vec[i]) << "the real parts as a real vector";
    EXPECT_EQ(c.vec[i].imag(), im[i]);
    EXPECT_EQ(m.vec[i].imag(), im[i]);
  }

  o.zero();
  Owned<Vect_c> z(vect_c_of({{1, -1}, {2, 0.5}}));
  o.apply_mean(z);
  EXPECT_EQ(z.vec[0], std::complex<double>(0, -1)) << "zero power: windowed zeros, imaginary kept";
  EXPECT_EQ(z.vec[1], std::complex<double>(0, 0.5));
}

// ---- Files ----

TEST(WindowD, TextFileHoldsNumValuesInBothNameWidths) {
  vectkit_test::ScratchDir dir;
  Owned<Window_d> o(window_of(5));
  o.gauss(3);  // width 3 now, num 5: the file follows num
  o.write_txt("w.txt");
  o.write_txt(L"ww.txt");
  std::string expected = "#[5]\n";
  for (std::uint32_t i = 0; i < 5; i++) expected += windows_test::Line30(o.get(i));
  for (const char* name : {"w.txt", "ww.txt"}) {
    SCOPED_TRACE(name);
    std::string body;
    ASSERT_TRUE(windows_test::SplitHeader(vectkit_test::read_file(name), &body));
    EXPECT_EQ(body, expected);
  }
}

TEST(WindowD, WriteToFullDeviceIsReportedOnceInBothNameWidths) {
  Owned<Window_d> o(window_of(200));  // more than one buffer of text, so writes fail before the close
  o.hann(200);
  // Exactly one "write failed" line about /dev/full, with one key wait.
  EXPECT_TRUE(ReportsFullDevice(false, [&] { o.write_txt("/dev/full"); }));
  EXPECT_TRUE(ReportsFullDevice(true, [&] { o.write_txt(L"/dev/full"); }));
}

}  // namespace
