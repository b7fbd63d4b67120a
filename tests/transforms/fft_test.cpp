#include "vectkit/transforms/fft.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "transform_reference.h"

using namespace vectkit;

namespace {

using transform_ref::QuarterTrig;
using transform_ref::Real;
using transform_ref::relative_error;

// Interleaved complex data against a reference giving whole values.
template <class Ref>
double complex_relative_error(const std::vector<double>& got, Ref ref) {
  return transform_ref::relative_error(got, [&](std::size_t i) {
    const transform_ref::Complex z = ref(i / 2);
    return i % 2 == 0 ? z.re : z.im;
  });
}

}  // namespace

TEST(RfftTest, PowersOfTwoMatchDefinition) {
  for (std::size_t n = 2; n <= 65536; n *= 2) {
    SCOPED_TRACE(n);
    const int len = static_cast<int>(n);
    const QuarterTrig trig(n);
    const std::vector<double> x = transform_ref::random_values(n, 3000 + n);
    const std::vector<double> packed = transform_ref::random_values(n, 4000 + n);
    const double tol = transform_ref::accuracy_bound(n);
    auto forward_ref = [&](std::size_t i) { return Real(2) / n * transform_ref::real_dft_forward(x, i, trig); };
    auto inverse_ref = [&](std::size_t j) { return transform_ref::real_dft_inverse(packed, j, trig); };

    std::vector<double> a = x;
    ASSERT_EQ(rfft(1, a.data(), a.data(), len), 0);
    EXPECT_LE(relative_error(a, forward_ref), tol) << "forward";
    ASSERT_EQ(rfft(-1, a.data(), a.data(), len), 0);
    EXPECT_LE(relative_error(a, [&](std::size_t j) { return Real(x[j]); }), tol) << "round trip";
    std::vector<double> b = packed;
    ASSERT_EQ(rfft(-1, b.data(), b.data(), len), 0);
    EXPECT_LE(relative_error(b, inverse_ref), tol) << "inverse";

    // Out of place: both arrays hold the result.
    std::vector<double> src = x, dst(n, 0.0);
    ASSERT_EQ(rfft(1, src.data(), dst.data(), len), 0);
    EXPECT_LE(relative_error(dst, forward_ref), tol) << "forward, out of place";
    EXPECT_EQ(src, dst);
    src = packed;
    dst.assign(n, 0.0);
    ASSERT_EQ(rfft(-1, src.data(), dst.data(), len), 0);
    EXPECT_LE(relative_error(dst, inverse_ref), tol) << "inverse, out of place";
    EXPECT_EQ(src, dst);
  }
}

TEST(RfftTest, EightOnesGiveTwoAtZeroAndComeBack) {
  std::vector<double> a(8, 1.0);
  ASSERT_EQ(rfft(1, a.data(), a.data(), 8), 0);
  EXPECT_NEAR(a[0], 2.0, 1e-15);
  for (std::size_t i = 1; i < 8; ++i) EXPECT_NEAR(a[i], 0.0, 1e-15) << i;
  ASSERT_EQ(rfft(-1, a.data(), a.data(), 8), 0);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_NEAR(a[i], 1.0, 1e-15) << i;
}

TEST(RfftTest, AlternatingSignsLandInSlotOne) {
  // [1] is R[n/2], the alternating sum; nothing else may pick it up.
  std::vector<double> a = {1, -1, 1, -1, 1, -1, 1, -1};
  ASSERT_EQ(rfft(1, a.data(), a.data(), 8), 0);
  EXPECT_NEAR(a[1], 2.0, 1e-15);
  EXPECT_NEAR(a[0], 0.0, 1e-15);
  for (std::size_t i = 2; i < 8; ++i) EXPECT_NEAR(a[i], 0.0, 1e-15) << i;
}

TEST(CfftTest, PowersOfTwoMatchDefinition) {
  for (std::size_t points = 2; points <= 65536; points *= 2) {
    SCOPED_TRACE(points);
    const int len = static_cast<int>(points);
    const QuarterTrig trig(points);
    const std::vector<double> x = transform_ref::random_values(2 * points, 5000 + points);
    const double tol = transform_ref::accuracy_bound(points);
    const Real unit = 1 / std::sqrt(static_cast<Real>(points));
    auto ref = [&](int sign) {
      return [&, sign](std::size_t k) {
        const transform_ref::Complex z = transform_ref::complex_dft(x, k, sign, trig);
        return transform_ref::Complex{unit * z.re, unit * z.im};
      };
    };

    for (int dir : {1, -1}) {
      SCOPED_TRACE(dir);
      std::vector<double> a = x;
      ASSERT_EQ(cfft(dir, a.data(), a.data(), len), 0);
      EXPECT_LE(complex_relative_error(a, ref(-dir)), tol) << "in place";
      ASSERT_EQ(cfft(-dir, a.data(), a.data(), len), 0);
      EXPECT_LE(relative_error(a, [&](std::size_t j) { return Real(x[j]); }), tol) << "round trip";
      std::vector<double> src = x, dst(2 * points, 0.0);
      ASSERT_EQ(cfft(dir, src.data(), dst.data(), len), 0);
      EXPECT_LE(complex_relative_error(dst, ref(-dir)), tol) << "out of place";
      EXPECT_EQ(src, dst);
    }
  }
}

TEST(CfftTest, ImpulseSpreadsEvenlyAndComesBack) {
  std::vector<double> a = {1, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(cfft(1, a.data(), a.data(), 4), 0);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(a[2 * k], 0.5, 1e-15) << k;
    EXPECT_NEAR(a[2 * k + 1], 0.0, 1e-15) << k;
  }
  ASSERT_EQ(cfft(-1, a.data(), a.data(), 4), 0);
  const std::vector<double> impulse = {1, 0, 0, 0, 0, 0, 0, 0};
  for (std::size_t i = 0; i < 8; ++i) EXPECT_NEAR(a[i], impulse[i], 1e-15) << i;
}

TEST(FftTest, NonPowersOfTwoLeaveArraysAlone) {
  using Driver = int (*)(int, double*, double*, int);
  const Driver rfft_line = [](int dir, double* s, double* d, int n) { return rfft2d(dir, s, d, n, 1); };
  struct Case {
    const char* name;
    Driver driver;
    int dir;
    int n;
  };
  // Nothing done, success returned.
  const Case kCases[] = {
      {"rfft", rfft, 1, 6}, {"rfft", rfft, -1, 6}, {"rfft", rfft, 1, 1},        {"rfft", rfft, 1, 7},
      {"cfft", cfft, 1, 3}, {"cfft", cfft, -1, 1}, {"rfft2d", rfft_line, 1, 6},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.name << " dir " << c.dir << " n " << c.n);
    const std::vector<double> before = transform_ref::random_values(16, 9);
    std::vector<double> src = before, dst = before;
    EXPECT_EQ(c.driver(c.dir, src.data(), dst.data(), c.n), 0);
    EXPECT_EQ(src, before);
    EXPECT_EQ(dst, before);
    std::vector<double> other(16, -1.0);
    src = before;
    c.driver(c.dir, src.data(), other.data(), c.n);
    EXPECT_EQ(other, std::vector<double>(16, -1.0));
  }
}

namespace {

// Exit status 0 when cfft of n values on a two-double array returns `expected` and
// leaves the array as it was.
[[noreturn]] void exit_with_cfft_check(int n, int expected) {
  double a[2] = {1.0, 2.0};
  const int result = cfft(1, a, a, n);
  std::exit(result == expected && a[0] == 1.0 && a[1] == 2.0 ? 0 : 1);
}

}  // namespace

TEST(CfftDeathTest, CountOfDoublesPastIntIsRefusedBeforeTouchingTheArray) {
  // 2^30 complex values are 2^31 doubles, one past the package's int. The array
  // holds two: a call that reached it or the planner would crash the child.
  EXPECT_EXIT(exit_with_cfft_check(1 << 30, -1), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(exit_with_cfft_check(0x7fffffff, -1), ::testing::ExitedWithCode(0), "");
  // The largest count that fits passes the check (and, not a power of two, is not
  // transformed).
  EXPECT_EXIT(exit_with_cfft_check((1 << 30) - 1, 0), ::testing::ExitedWithCode(0), "");
}

TEST(Rfft2dTest, IsLineThenColumnCompositionAndRoundTrips) {
  struct Case {
    std::size_t cols, rows;
  };
  // As for dct2d: short lengths four at a time with some left over (8 x 6, 16 x 5),
  // long lines one by one (32 x 4, 4 x 32), non-powers of two left alone (6 x 4).
  const Case kCases[] = {{8, 4}, {4, 8}, {8, 6}, {16, 5}, {32, 4}, {4, 32}, {6, 4}, {2, 2}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.cols << " x " << c.rows);
    const std::size_t cols = c.cols, rows = c.rows;
    const std::vector<double> x = transform_ref::random_values(cols * rows, 77 + cols);
    // Reference: the 1-D packed transform along lines, then along columns of the
    // result; a length that is not a power of two is left as it is.
    auto transform = [](std::vector<double> v) {
      const std::size_t n = v.size();
      if (n < 2 || (n & (n - 1)) != 0) return v;
      const QuarterTrig trig(n);
      std::vector<double> out(n);
      for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<double>(Real(2) / n * transform_ref::real_dft_forward(v, i, trig));
      return out;
    };
    std::vector<double> ref = x;
    for (std::size_t r = 0; r < rows; ++r) {
      const std::vector<double> line = transform({ref.data() + r * cols, ref.data() + (r + 1) * cols});
      std::copy(line.begin(), line.end(), ref.data() + r * cols);
    }
    for (std::size_t col = 0; col < cols; ++col) {
      std::vector<double> v(rows);
      for (std::size_t r = 0; r < rows; ++r) v[r] = ref[col + r * cols];
      v = transform(v);
      for (std::size_t r = 0; r < rows; ++r) ref[col + r * cols] = v[r];
    }
    std::vector<double> a = x;
    ASSERT_EQ(rfft2d(1, a.data(), a.data(), static_cast<int>(cols), static_cast<int>(rows)), 0);
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], ref[i], 1e-13) << i;
    // Out of place, except where the lines are not a power of two: rfft leaves such
    // lines unwritten, so the destination would keep what it held.
    const bool pow2_lines = (cols & (cols - 1)) == 0;
    std::vector<double> back = pow2_lines ? std::vector<double>(a.size(), 0.0) : a;
    ASSERT_EQ(rfft2d(-1, a.data(), back.data(), static_cast<int>(cols), static_cast<int>(rows)), 0);
    for (std::size_t i = 0; i < back.size(); ++i) EXPECT_NEAR(back[i], x[i], 1e-13) << i;
  }
}
