// dct at lengths that are not powers of two: the fast path against the defining
// sums (with the direct path's 0.7071067812 on index 0) and against dct_direct
// itself, the source contract when src != dst, and the plans kept per length.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "transform_reference.h"
#include "vectkit/transforms/dct.h"

using namespace vectkit;

namespace {

using transform_ref::QuarterTrig;
using transform_ref::Real;

constexpr double kHalfRoot = 0.7071067812;

// Agreement asked of the fast path, relative to the largest input value.
constexpr double kRelTolerance = 1e-12;

using transform_ref::is_pow2;

// Lengths that are not powers of two: every one from 3 to 300, then the goal
// lengths of the benchmark, 3 * 2^k, products of 3, 5, 7, 11 and 13, odd prime
// powers (343, 729, 3125, 31 * 31), lengths with a prime factor taken as a generic
// radix (17 .. 31), 525 = 21 * 25 (its rows of 21 = 3 * 7 points taken as a
// matrix product) and lengths with a prime factor above 31, each route of such a
// prime: the direct DFT (37 .. 53, 37 * 37 and 41 * 43 in the prime-factor DFT's
// batches; with half the work on the DCT's real inputs up to 89), Rader's
// convolution of p - 1 on the package (257), on a radix-3 or radix-5 pass over it
// (97, 769, 641), on the stages (181; 122 = 2 * 61), zero-padded (1367, 2311, 4099,
// 8191; 771 = 3 * 257 and 12297 = 3 * 4099 batched), the even 2p whose half-length
// FFT has complex inputs (122, 146, 1282, 1538, 8198), and Bluestein's
// (1022 = 2 * 7 * 73).
std::vector<std::size_t> other_lengths() {
  std::vector<std::size_t> lengths;
  for (std::size_t n = 3; n <= 300; ++n) {
    if (!is_pow2(n)) lengths.push_back(n);
  }
  const std::size_t more[] = {1000,           1023,           4095, 1536,    3072,    12288,    105,
                              3 * 5 * 7 * 11, 3 * 5 * 7 * 13, 343,  729,     3125,    11025,    17 * 19,
                              23 * 29 * 2,    31 * 31,        525,  37 * 37, 41 * 43, 769,      641,
                              2311,           8191,           1367, 4099,    3 * 257, 3 * 4099, 1282,
                              1538,           8198,           1022};
  lengths.insert(lengths.end(), std::begin(more), std::end(more));
  return lengths;
}

// The direct path's definition, in long double: forward
// X[k] = sqrt(2/n) c_k sum_j x[j] cos(pi k (2j+1) / 2n), inverse
// x[j] = sqrt(2/n) sum_k c_k X[k] cos(pi k (2j+1) / 2n), with c_0 = 0.7071067812.
Real direct_definition(int dir, const std::vector<double>& x, std::size_t i, const QuarterTrig& t) {
  const std::size_t n = x.size();
  Real sum = 0;
  for (std::size_t j = 0; j < n; ++j) {
    if (dir == 1) {
      sum += x[j] * t.cos(std::uint64_t(2 * j + 1) * i);
    } else {
      sum += (j == 0 ? Real(kHalfRoot) : Real(1)) * x[j] * t.cos(std::uint64_t(2 * i + 1) * j);
    }
  }
  sum *= std::sqrt(Real(2) / Real(n));
  return dir == 1 && i == 0 ? sum * Real(kHalfRoot) : sum;
}

double max_difference(const std::vector<double>& a, const std::vector<double>& b) {
  double m = 0;
  for (std::size_t i = 0; i < a.size(); ++i) m = std::max(m, std::fabs(a[i] - b[i]));
  return m;
}

std::vector<double> transformed(int dir, std::vector<double> a) {
  EXPECT_EQ(dct(dir, a.data(), a.data(), static_cast<int>(a.size())), 0);
  return a;
}

}  // namespace

TEST(AnyLengthDctTest, MatchesDefinitionWithTheDirectPathsConstant) {
  for (std::size_t n : other_lengths()) {
    SCOPED_TRACE(n);
    const QuarterTrig trig(n);
    const std::vector<double> x = transform_ref::random_values(n, 500 + n);
    for (int dir : {1, -1}) {
      SCOPED_TRACE(dir);
      const std::vector<double> y = transformed(dir, x);
      EXPECT_LE(transform_ref::relative_error(y, [&](std::size_t i) { return direct_definition(dir, x, i, trig); }),
                transform_ref::accuracy_bound(n));
    }
  }
}

// The direct path accumulates its angles step by step, which costs it accuracy as n
// grows: for inputs in [-1, 1) it is within 1e-12 of the definition up to about
// n = 90 (1e-10 at 1000, 2e-9 at 4095). There the two paths must agree as closely
// as asked; beyond it they agree to the direct path's own accuracy, which the
// bound n * 1e-12 covers with a margin up to the lengths tested here.
TEST(AnyLengthDctTest, AgreesWithDirectPath) {
  for (std::size_t n : other_lengths()) {
    if (n > 4099) continue;  // the direct path is O(n^2)
    SCOPED_TRACE(n);
    const int len = static_cast<int>(n);
    const std::vector<double> x = transform_ref::random_values(n, 900 + n);
    const double norm = transform_ref::max_abs(x);
    const double tol = (n <= 80 ? 1.0 : static_cast<double>(n)) * kRelTolerance * norm;
    for (int dir : {1, -1}) {
      SCOPED_TRACE(dir);
      std::vector<double> direct = x;
      dct_direct(dir, direct.data(), direct.data(), len);
      EXPECT_LE(max_difference(transformed(dir, x), direct), tol);
    }
  }
}

TEST(AnyLengthDctTest, LengthOneIsTheDirectPath) {
  for (int dir : {1, -1}) {
    SCOPED_TRACE(dir);
    for (double v : {1.0, -3.25, 1e300, 0.1}) {
      double fast = v, direct = v;
      ASSERT_EQ(dct(dir, &fast, &fast, 1), 0);
      dct_direct(dir, &direct, &direct, 1);
      EXPECT_EQ(fast, direct);
    }
  }
}

// Round trip over every output of long transforms. 0.7071067812 squared is not
// one half, so the input comes back with its mean scaled by 2 * 0.7071067812^2
// (1 - 3e-11), as through the direct path.
TEST(AnyLengthDctTest, ForwardThenInverseRestoresTheInput) {
  for (std::size_t n : {105u, 1023u, 4095u, 4099u, 12288u, 65537u, 2u * 65537u, 3u * 65537u, 3u * 65536u}) {
    SCOPED_TRACE(n);
    const std::vector<double> x = transform_ref::random_values(n, 70 + n);
    Real mean = 0;
    for (double v : x) mean += v;
    mean /= Real(n);
    const Real dc_error = 2 * Real(kHalfRoot) * Real(kHalfRoot) - 1;
    std::vector<double> expected(n);
    for (std::size_t j = 0; j < n; ++j) expected[j] = static_cast<double>(x[j] + dc_error * mean);
    EXPECT_LE(max_difference(transformed(-1, transformed(1, x)), expected), kRelTolerance * transform_ref::max_abs(x));
  }
}

// src != dst: the results are those of the in-place call, and src is left as
// dct_direct leaves it: unchanged going forward, its first value times
// 0.7071067812 going back.
TEST(AnyLengthDctTest, SeparateSourceIsLeftAsTheDirectPathLeavesIt) {
  for (std::size_t n : {3u, 6u, 63u, 100u, 1000u, 1023u, 4095u, 1022u, 4099u}) {
    SCOPED_TRACE(n);
    const int len = static_cast<int>(n);
    const std::vector<double> x = transform_ref::random_values(n, 30 + n);
    for (int dir : {1, -1}) {
      SCOPED_TRACE(dir);
      std::vector<double> src = x, dst(n, 0.0);
      ASSERT_EQ(dct(dir, src.data(), dst.data(), len), 0);
      EXPECT_EQ(dst, transformed(dir, x));
      std::vector<double> expected = x;
      if (dir == -1) expected[0] *= kHalfRoot;
      EXPECT_EQ(src, expected);
    }
  }
}

// More lengths than the store keeps: the plans of the first ones are dropped and
// built again, and give the same results bit for bit.
TEST(AnyLengthDctTest, RebuiltPlansGiveTheSameResults) {
  const std::vector<std::size_t> lengths = {63, 100, 1000, 1023, 4095, 1022, 4099, 3072, 105, 77, 1155, 99};
  std::vector<std::vector<double>> first;
  for (std::size_t n : lengths) first.push_back(transformed(1, transform_ref::random_values(n, n)));
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      SCOPED_TRACE(lengths[i]);
      EXPECT_EQ(transformed(1, transform_ref::random_values(lengths[i], lengths[i])), first[i]);
    }
  }
}
