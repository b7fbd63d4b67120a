#include "vectkit/transforms/dct.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "transform_reference.h"

using namespace vectkit;

namespace {

using transform_ref::max_error;
using transform_ref::QuarterTrig;
using transform_ref::Real;

constexpr double kHalfRoot = 0.7071067812;

using transform_ref::is_pow2;

// Forward, inverse and round trip of one length, in place and out of place, against
// the defining sums: powers of two within the fast transforms' accuracy bound (a
// relative L2 error), other lengths within the direct path's rounded constant.
void check_dct_length(std::size_t n) {
  SCOPED_TRACE(n);
  const int len = static_cast<int>(n);
  const bool fast = is_pow2(n);
  const QuarterTrig trig(n);
  const std::vector<double> x = transform_ref::random_values(n, 1000 + n);
  const std::vector<double> coef = transform_ref::random_values(n, 2000 + n);
  // Error of `got` against `ref`, and what it may be.
  auto error = [&](const std::vector<double>& got, auto ref) {
    return fast ? transform_ref::relative_error(got, ref) : max_error(got, ref);
  };
  auto tol = [&](const std::vector<double>& in) {
    return fast ? transform_ref::accuracy_bound(n) : transform_ref::direct_tolerance(transform_ref::max_abs(in));
  };
  auto forward_ref = [&](std::size_t k) { return transform_ref::ortho_dct_forward(x, k, trig); };
  auto inverse_ref = [&](std::size_t j) { return transform_ref::ortho_dct_inverse(coef, j, trig); };

  // In place.
  std::vector<double> a = x;
  ASSERT_EQ(dct(1, a.data(), a.data(), len), 0);
  EXPECT_LE(error(a, forward_ref), tol(x)) << "forward";
  ASSERT_EQ(dct(-1, a.data(), a.data(), len), 0);
  EXPECT_LE(error(a, [&](std::size_t j) { return Real(x[j]); }), tol(x)) << "round trip";
  std::vector<double> b = coef;
  ASSERT_EQ(dct(-1, b.data(), b.data(), len), 0);
  EXPECT_LE(error(b, inverse_ref), tol(coef)) << "inverse";

  // Out of place: the fast path leaves the result in both arrays; the direct path
  // leaves the source alone, except that the inverse scales its first value.
  std::vector<double> src = x, dst(n, 0.0);
  ASSERT_EQ(dct(1, src.data(), dst.data(), len), 0);
  EXPECT_LE(error(dst, forward_ref), tol(x)) << "forward, out of place";
  EXPECT_EQ(src, fast ? dst : x);
  src = coef;
  dst.assign(n, 0.0);
  ASSERT_EQ(dct(-1, src.data(), dst.data(), len), 0);
  EXPECT_LE(error(dst, inverse_ref), tol(coef)) << "inverse, out of place";
  if (fast) {
    EXPECT_EQ(src, dst);
  } else {
    std::vector<double> expected = coef;
    expected[0] *= kHalfRoot;
    EXPECT_EQ(src, expected);
  }
}

}  // namespace

TEST(DctTest, PowersOfTwoMatchDefinition) {
  for (std::size_t n = 2; n <= 65536; n *= 2) check_dct_length(n);
}

TEST(DctTest, OtherLengthsMatchDefinition) {
  for (std::size_t n : {1u, 3u, 5u, 6u, 7u, 63u, 100u}) check_dct_length(n);
}

TEST(DctTest, KnownValues) {
  const double r = std::sqrt(0.5);
  struct Case {
    int dir;
    std::vector<double> in, out;
  };
  const Case kCases[] = {
      {1, {1, 1, 1, 1}, {2, 0, 0, 0}},
      {-1, {2, 0, 0, 0}, {1, 1, 1, 1}},
      {1, {3, 1}, {4 * r, 2 * r}},
      {1, {5}, {5 * std::sqrt(2.0) * kHalfRoot}},  // n = 1: the direct path's constant
      {1, {1, 1, 1}, {std::sqrt(3.0), 0, 0}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "dir " << c.dir << " n " << c.in.size());
    std::vector<double> a = c.in;
    ASSERT_EQ(dct(c.dir, a.data(), a.data(), static_cast<int>(a.size())), 0);
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], c.out[i], 1e-10) << i;
  }
}

TEST(DctTest, ChangingLengthRebuildsTablesWithSameResults) {
  const std::vector<double> x8 = transform_ref::random_values(8, 8);
  const std::vector<double> x16 = transform_ref::random_values(16, 16);
  std::vector<double> first = x8;
  dct(1, first.data(), first.data(), 8);
  std::vector<double> other = x16;
  dct(1, other.data(), other.data(), 16);
  std::vector<double> again = x8;
  dct(1, again.data(), again.data(), 8);
  EXPECT_EQ(again, first);  // bit for bit: the rebuilt table is the same table
  const QuarterTrig trig(16);
  for (std::size_t k = 0; k < 16; ++k)
    EXPECT_NEAR(other[k], static_cast<double>(transform_ref::ortho_dct_forward(x16, k, trig)), 1e-13);
  // Inverse after the rebuild still undoes the forward.
  dct(-1, again.data(), again.data(), 8);
  for (std::size_t j = 0; j < 8; ++j) EXPECT_NEAR(again[j], x8[j], 1e-14);
}

namespace {

// Separable reference: the orthonormal DCT along every line, then every column.
std::vector<double> dct2d_reference(int dir, const std::vector<double>& x, std::size_t cols, std::size_t rows) {
  auto one_d = [dir](const std::vector<double>& v) {
    const QuarterTrig trig(v.size());
    std::vector<double> out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
      out[i] = static_cast<double>(dir == 1 ? transform_ref::ortho_dct_forward(v, i, trig)
                                            : transform_ref::ortho_dct_inverse(v, i, trig));
    return out;
  };
  std::vector<double> y = x;
  for (std::size_t r = 0; r < rows; ++r) {
    const std::vector<double> line(y.data() + r * cols, y.data() + (r + 1) * cols);
    const std::vector<double> t = one_d(line);
    std::copy(t.begin(), t.end(), y.data() + r * cols);
  }
  for (std::size_t c = 0; c < cols; ++c) {
    std::vector<double> col(rows);
    for (std::size_t r = 0; r < rows; ++r) col[r] = y[c + r * cols];
    const std::vector<double> t = one_d(col);
    for (std::size_t r = 0; r < rows; ++r) y[c + r * cols] = t[r];
  }
  return y;
}

}  // namespace

TEST(Dct2dTest, MatchesSeparableDefinitionAndRoundTrips) {
  struct Case {
    std::size_t cols, rows;
  };
  // 4 x 8 and 8 x 4 rebuild the cache between lines and columns; 3 x 5 and 6 x 4 mix
  // in the direct path. Short power-of-two lengths run four lines or columns at a
  // time: counts that are not multiples of four leave some to run alone (6 x 4,
  // 2 x 7, 16 x 5), and lines of more than 16 take the fast path one by one (32 x 6,
  // 5 x 32).
  const Case kCases[] = {{4, 8}, {8, 4}, {16, 16}, {3, 5}, {6, 4}, {1, 8}, {2, 7}, {16, 5}, {32, 6}, {5, 32}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.cols << " x " << c.rows);
    const int cols = static_cast<int>(c.cols), rows = static_cast<int>(c.rows);
    const std::vector<double> x = transform_ref::random_values(c.cols * c.rows, c.cols * 31 + c.rows);
    const std::vector<double> ref = dct2d_reference(1, x, c.cols, c.rows);
    std::vector<double> a = x;
    ASSERT_EQ(dct2d(1, a.data(), a.data(), cols, rows), 0);
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], ref[i], 1e-10) << i;
    const std::vector<double> back_ref = dct2d_reference(-1, ref, c.cols, c.rows);
    std::vector<double> src = a, dst(a.size(), 0.0);
    ASSERT_EQ(dct2d(-1, src.data(), dst.data(), cols, rows), 0);
    for (std::size_t i = 0; i < dst.size(); ++i) {
      EXPECT_NEAR(dst[i], back_ref[i], 1e-10) << i;
      EXPECT_NEAR(dst[i], x[i], 1e-10) << i;
    }
  }
}

TEST(Dct2dTest, ConstantBlockHasOnlyDcTerm) {
  std::vector<double> a(4 * 8, 1.5);
  ASSERT_EQ(dct2d(1, a.data(), a.data(), 4, 8), 0);
  EXPECT_NEAR(a[0], 1.5 * std::sqrt(32.0), 1e-12);
  for (std::size_t i = 1; i < a.size(); ++i) EXPECT_NEAR(a[i], 0.0, 1e-13) << i;
}

TEST(DctMatrixTest, MultiplyingByMatrixGivesTheTransform) {
  for (int n : {1, 5, 8}) {
    SCOPED_TRACE(n);
    const std::size_t len = static_cast<std::size_t>(n);
    const std::vector<double> x = transform_ref::random_values(len, 40 + len);
    double* fwd = dct_matrix(1, n);
    double* inv = dct_matrix(-1, n);
    const transform_ref::QuarterTrig trig(len);
    std::vector<double> z(len, 0.0), back(len, 0.0);
    for (std::size_t i = 0; i < len; ++i)
      for (std::size_t j = 0; j < len; ++j) z[i] += fwd[i * len + j] * x[j];
    for (std::size_t i = 0; i < len; ++i) {
      EXPECT_NEAR(z[i], static_cast<double>(transform_ref::ortho_dct_forward(x, i, trig)), 1e-10) << i;
    }
    for (std::size_t i = 0; i < len; ++i)
      for (std::size_t j = 0; j < len; ++j) back[i] += inv[i * len + j] * z[j];
    for (std::size_t i = 0; i < len; ++i) EXPECT_NEAR(back[i], x[i], 1e-10) << i;
    delete[] fwd;
    delete[] inv;
  }
}
