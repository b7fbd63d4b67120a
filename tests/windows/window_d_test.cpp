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

using containers_test::OwnedMatrix;
using containers_test::OwnedVect;
using containers_test::ReportsFullDevice;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;
using windows_test::hann_formula;
using windows_test::kShapeTolerance;
using windows_test::OwnedWindow;

constexpr double kSentinel = 99.0;  // a value no shape writes

const std::uint32_t kLengths[] = {1, 2, 3, 4, 5, 7, 8, 13, 14, 64};

// ---- Shapes ----

TEST(WindowD, AllocSetsWidthAndNum) {
  OwnedWindow o(6);
  EXPECT_EQ(o.w.get_width(), 6);
  EXPECT_EQ(o.w.get_num(), 6u);
  o.w.dealloc();
  EXPECT_EQ(o.w.get_width(), 6) << "dealloc keeps the width";
  EXPECT_EQ(o.w.vec, nullptr);
}

// Each shape over its n values matches the formula; the room left over shows where
// each one stops: hann zeroes up to width, half_hann leaves it, gauss zeroes all num.
TEST(WindowD, ShapesMatchTheirFormulas) {
  for (std::uint32_t n : kLengths) {
    SCOPED_TRACE(n);
    const std::int32_t room = static_cast<std::int32_t>(n) + 3;
    OwnedWindow hann(room), half(room), gauss(room);
    for (Window_d* w : {&hann.w, &half.w, &gauss.w}) w->fill(kSentinel);
    hann.w.hann(n);
    half.w.half_hann(n);
    gauss.w.gauss(n);
    for (std::uint32_t i = 0; i < n; i++) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(hann.w.get(i), hann_formula(i, n), kShapeTolerance);
      EXPECT_NEAR(half.w.get(i), windows_test::half_hann_formula(i, n), kShapeTolerance);
      EXPECT_NEAR(gauss.w.get(i), windows_test::gauss_formula(i, n), kShapeTolerance);
    }
    for (std::uint32_t i = n; i < hann.w.num; i++) {
      EXPECT_EQ(hann.w.get(i), 0.0) << i;
      EXPECT_EQ(half.w.get(i), kSentinel) << i;
      EXPECT_EQ(gauss.w.get(i), 0.0) << i;
    }
    EXPECT_EQ(hann.w.get_width(), room);
    EXPECT_EQ(half.w.get_width(), room);
    EXPECT_EQ(gauss.w.get_width(), static_cast<std::int32_t>(n));
    // The peak of the Gaussian sits at the truncated half, even for odd n.
    EXPECT_EQ(gauss.w.max_index(), n / 2);
    EXPECT_EQ(gauss.w.get(n / 2), 1.0);
  }
}

TEST(WindowD, WorkedValues) {
  const double pi = 3.14159265358979323846;
  OwnedWindow h(4), half(4), g(14);
  h.w.hann(4);
  const double hann4[] = {0.5 * (1 - std::cos(2 * pi * 0.5 / 5)), 0.5 * (1 - std::cos(2 * pi * 1.5 / 5)), 1.0,
                          0.5 * (1 - std::cos(2 * pi * 3.5 / 5))};
  half.w.half_hann(4);
  const double half4[] = {1.0, 0.5 * (1 + std::cos(pi / 4)), 0.5, 0.5 * (1 + std::cos(3 * pi / 4))};
  for (std::uint32_t i = 0; i < 4; i++) {
    EXPECT_NEAR(h.w.get(i), hann4[i], kShapeTolerance) << i;
    EXPECT_NEAR(half.w.get(i), half4[i], kShapeTolerance) << i;
  }
  // The n + 1 denominator and the half-sample offset make hann asymmetric.
  EXPECT_GT(std::fabs(h.w.get(0) - h.w.get(3)), 0.1);
  g.w.gauss(14);  // sigma 1
  EXPECT_EQ(g.w.get(7), 1.0);
  EXPECT_NEAR(g.w.get(6), std::exp(-0.5), kShapeTolerance);
  EXPECT_NEAR(g.w.get(8), std::exp(-0.5), kShapeTolerance);
}

// hann's trailing zeros run to width, not num, in both directions.
TEST(WindowD, HannZeroesUpToWidthNotNum) {
  OwnedWindow o(8);
  o.w.fill(kSentinel);
  o.w.set_num(6);  // a narrower view; width stays 8
  o.w.hann(4);
  o.w.set_num(8);
  EXPECT_EQ(o.w.get(6), 0.0);
  EXPECT_EQ(o.w.get(7), 0.0);

  o.w.gauss(5);  // width 5 now, num still 8
  o.w.fill(kSentinel);
  o.w.hann(3);
  EXPECT_EQ(o.w.get(3), 0.0);
  EXPECT_EQ(o.w.get(4), 0.0);
  EXPECT_EQ(o.w.get(5), kSentinel);
  EXPECT_EQ(o.w.get(7), kSentinel);
}

TEST(WindowD, ZeroScaleAndAccess) {
  OwnedWindow o(3);
  o.w.hann(3);
  const std::vector<double> before = o.values();
  o.w.scale(2.0);
  for (std::uint32_t i = 0; i < 3; i++) EXPECT_EQ(o.w.get(i), 2.0 * before[i]);
  Vect_d v = o.w.as_vect();
  EXPECT_EQ(v.vec, o.w.vec) << "as_vect shares the weights";
  EXPECT_EQ(v.num, 3u);
  o.w.zero();
  EXPECT_EQ(o.values(), (std::vector<double>{0, 0, 0}));
}

// ---- Application ----

TEST(WindowD, ApplyMultipliesTheOperandsElements) {
  OwnedWindow o(4);
  o.w.copy_from(std::vector<double>{1, 2, 3, 4}.data());
  OwnedVect v({1, 1, 1});  // shorter than the window: only its own three elements
  CaptureStdout();
  o.w.apply(v.v);
  EXPECT_EQ(v.values(), (std::vector<double>{1, 2, 3}));

  OwnedMatrix m({{1, 1, 1, 1}, {2, 2, 2, 2}, {0, 1, 0, -1}});
  o.w.apply_rows(m.m);
  std::fflush(stdout);
  EXPECT_EQ(GetCapturedStdout(), "") << "the window's own row loop prints no mark";
  EXPECT_EQ(m.buffer(), (std::vector<double>{1, 2, 3, 4, 2, 4, 6, 8, 0, 2, 0, -4}));
  EXPECT_EQ(o.values(), (std::vector<double>{1, 2, 3, 4})) << "the window is unchanged";
}

TEST(WindowD, ApplyMeanWithFlatWindowRemovesThePlainMean) {
  OwnedWindow o(4);
  o.w.fill(1.0);
  OwnedVect v({1, 2, 3, 6});
  o.w.apply_mean(v.v);
  EXPECT_EQ(v.values(), (std::vector<double>{-2, -1, 0, 3}));
  EXPECT_EQ(o.w.stat_pow, 4.0) << "the divisor is left in the window's stat_pow";
}

// The result is w (x - mu), mu = sum w^2 x / sum w^2, and is orthogonal to w.
TEST(WindowD, ApplyMeanRemovesTheSquaredWindowWeightedMean) {
  for (std::uint32_t n : {2u, 5u, 16u}) {
    SCOPED_TRACE(n);
    OwnedWindow o(static_cast<std::int32_t>(n));
    o.w.hann(n);
    std::vector<double> x(n);
    for (std::uint32_t i = 0; i < n; i++) x[i] = 3.0 + std::sin(0.7 * i) + 0.1 * i;
    OwnedVect v(x);
    o.w.apply_mean(v.v);
    long double num = 0, den = 0;
    for (std::uint32_t i = 0; i < n; i++) {
      const long double w = o.w.get(i);
      num += w * w * x[i];
      den += w * w;
    }
    const double mu = static_cast<double>(num / den);
    double dot = 0;
    for (std::uint32_t i = 0; i < n; i++) {
      EXPECT_NEAR(v.v.vec[i], o.w.get(i) * (x[i] - mu), 1e-12) << i;
      dot += v.v.vec[i] * o.w.get(i);
    }
    EXPECT_NEAR(dot, 0.0, 1e-12);
  }
}

// The power is taken over the window's own num, also when the vector is shorter:
// with weights (1, 1, 1, 1) on (2, 4) it is 4, not 2.
TEST(WindowD, ApplyMeanDividesByThePowerOfTheWholeWindow) {
  OwnedWindow o(4);
  o.w.fill(1.0);
  OwnedVect v({2, 4});
  o.w.apply_mean(v.v);
  EXPECT_EQ(v.values(), (std::vector<double>{0.5, 2.5}));
}

// A window of zero power would give 0/0; the windowed zeros are the result.
TEST(WindowD, ApplyMeanWithAllZeroWindowGivesZerosNotNaN) {
  OwnedWindow o(3);
  o.w.zero();
  OwnedVect v({1, -2, 5});
  o.w.apply_mean(v.v);
  for (double x : v.values()) {
    EXPECT_FALSE(std::isnan(x));
    EXPECT_EQ(x, 0.0);
  }
}

// ---- Complex operands: real parts only ----

// A complex vector of the given (re, im) pairs, released at scope end.
struct OwnedComplex {
  Vect_c c;
  explicit OwnedComplex(const std::vector<std::complex<double>>& values) {
    c.alloc(static_cast<std::uint32_t>(values.size()));
    for (std::uint32_t i = 0; i < c.num; i++) c.vec[i] = values[i];
  }
  ~OwnedComplex() { c.dealloc(); }
  OwnedComplex(const OwnedComplex&) = delete;
  OwnedComplex& operator=(const OwnedComplex&) = delete;
};

TEST(WindowD, ComplexOperandsChangeOnlyTheirRealParts) {
  OwnedWindow o(4);
  o.w.hann(4);
  const std::vector<double> x = {1, 2, 3, 6};
  OwnedComplex c({{1, -1}, {2, 0.5}, {3, 7}, {6, -2}});
  OwnedComplex m({{1, -1}, {2, 0.5}, {3, 7}, {6, -2}});
  OwnedVect real(x);
  o.w.apply(c.c);
  o.w.apply_mean(m.c);
  o.w.apply_mean(real.v);
  const double im[] = {-1, 0.5, 7, -2};
  for (std::uint32_t i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(c.c.vec[i].real(), x[i] * o.w.get(i));
    EXPECT_EQ(m.c.vec[i].real(), real.v.vec[i]) << "the real parts as a real vector";
    EXPECT_EQ(c.c.vec[i].imag(), im[i]);
    EXPECT_EQ(m.c.vec[i].imag(), im[i]);
  }

  o.w.zero();
  OwnedComplex z({{1, -1}, {2, 0.5}});
  o.w.apply_mean(z.c);
  EXPECT_EQ(z.c.vec[0], std::complex<double>(0, -1)) << "zero power: windowed zeros, imaginary kept";
  EXPECT_EQ(z.c.vec[1], std::complex<double>(0, 0.5));
}

// ---- Files ----

TEST(WindowD, TextFileHoldsNumValuesInBothNameWidths) {
  vectkit_test::ScratchDir dir;
  OwnedWindow o(5);
  o.w.gauss(3);  // width 3 now, num 5: the file follows num
  o.w.write_txt("w.txt");
  o.w.write_txt(L"ww.txt");
  std::string expected = "#[5]\n";
  for (std::uint32_t i = 0; i < 5; i++) expected += windows_test::Line30(o.w.get(i));
  for (const char* name : {"w.txt", "ww.txt"}) {
    SCOPED_TRACE(name);
    std::string body;
    ASSERT_TRUE(windows_test::SplitHeader(vectkit_test::read_file(name), &body));
    EXPECT_EQ(body, expected);
  }
}

TEST(WindowD, WriteToFullDeviceIsReportedOnceInBothNameWidths) {
  OwnedWindow o(200);  // more than one buffer of text, so writes fail before the close
  o.w.hann(200);
  // Exactly one "write failed" line about /dev/full, with one key wait.
  EXPECT_TRUE(ReportsFullDevice(false, [&] { o.w.write_txt("/dev/full"); }));
  EXPECT_TRUE(ReportsFullDevice(true, [&] { o.w.write_txt(L"/dev/full"); }));
}

}  // namespace
