// The three package operations against their definitions, unscaled, on a work area
// and table of exactly the documented sizes. These run against whichever package
// the library was built with (ours or FFTW's).
#include "vectkit/transforms/fft_package.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "transform_reference.h"

using namespace vectkit;

namespace {

using transform_ref::QuarterTrig;

// The documented sizes, for the call's length n (complex points for complex_dft).
std::size_t sqrt_ints(double x) { return static_cast<unsigned>(std::sqrt(x)) + 2u; }
std::size_t ceil_sqrt_ints(double x) { return static_cast<unsigned>(std::ceil(std::sqrt(x))) + 2u; }

enum Op { kComplex, kReal, kCosine };

struct Sizes {
  std::size_t ints, doubles;
};

Sizes documented_sizes(Op op, std::size_t n) {
  const double x = static_cast<double>(n);
  switch (op) {
    case kComplex:
      return {sqrt_ints(x), n / 2};
    case kReal:
      return {sqrt_ints(x * 0.5), n / 2};
    case kCosine:
      return {ceil_sqrt_ints(x * 0.5), 5 * n / 4};
  }
  return {0, 0};
}

// Work area and table of exactly the documented sizes, followed by guard cells that
// no call may change. run() then repeats the call on exact-size heap blocks, so that
// under AddressSanitizer a read past them is caught too.
constexpr std::size_t kGuard = 16;
constexpr int kIntGuard = 0x5a5a5a5a;
constexpr double kDoubleGuard = -1234.5;

struct Tables {
  std::vector<int> ip;
  std::vector<double> w;
  Tables(Sizes s) : ip(s.ints + kGuard, kIntGuard), w(s.doubles + kGuard, kDoubleGuard) { ip[0] = 0; }
};

// Runs op on `a` (offset into its buffer by `offset` doubles, so that the rows need
// not be aligned as FFTW plans them) with guarded tables, then once more on a copy
// of the input at the start of its own block, with exact-size tables; returns the
// result of the first run. Guard changes are test failures, and so is a second
// result that is not the first one bit for bit: neither where the array lies nor
// the tables' guards may change what is computed.
std::vector<double> run(Op op, std::size_t n, int sign, const std::vector<double>& x, std::size_t offset) {
  const Sizes sizes = documented_sizes(op, n);
  const int len = static_cast<int>(op == kComplex ? 2 * n : n);
  auto call = [&](int* ip, double* w, double* a) {
    if (op == kComplex) complex_dft(len, sign, a, ip, w);
    if (op == kReal) real_dft(len, sign, a, ip, w);
    if (op == kCosine) cosine_transform(len, sign, a, ip, w);
  };
  std::vector<double> buffer(x.size() + offset);
  std::copy(x.begin(), x.end(), buffer.begin() + static_cast<std::ptrdiff_t>(offset));
  Tables t(sizes);
  call(t.ip.data(), t.w.data(), buffer.data() + offset);
  for (std::size_t i = sizes.ints; i < t.ip.size(); ++i) EXPECT_EQ(t.ip[i], kIntGuard) << "work area " << i;
  for (std::size_t i = sizes.doubles; i < t.w.size(); ++i) EXPECT_EQ(t.w[i], kDoubleGuard) << "table " << i;
  std::vector<int> ip(sizes.ints, 0);
  std::vector<double> w(sizes.doubles);
  std::vector<double> again = x;
  call(ip.data(), w.data(), again.data());
  std::vector<double> result(buffer.begin() + static_cast<std::ptrdiff_t>(offset), buffer.end());
  EXPECT_EQ(again, result) << "the run on exact-size tables";
  return result;
}

using transform_ref::accuracy_bound;
using transform_ref::relative_error;

}  // namespace

TEST(FftPackageTest, OperationsMatchDefinitionsWithinDocumentedTables) {
  for (std::size_t n = 2; n <= 8192; n *= 2) {
    const QuarterTrig trig(n);
    const std::vector<double> x = transform_ref::random_values(n, 6000 + n);
    const std::vector<double> z = transform_ref::random_values(2 * n, 7000 + n);
    for (std::size_t offset : {0u, 1u}) {
      for (int sign : {1, -1}) {
        SCOPED_TRACE(::testing::Message() << "n " << n << " sign " << sign << " offset " << offset);
        EXPECT_LE(relative_error(run(kComplex, n, sign, z, offset),
                                 [&](std::size_t i) {
                                   const transform_ref::Complex c = transform_ref::complex_dft(z, i / 2, sign, trig);
                                   return i % 2 == 0 ? c.re : c.im;
                                 }),
                  accuracy_bound(n))
            << "complex_dft";
        EXPECT_LE(relative_error(run(kReal, n, sign, x, offset),
                                 [&](std::size_t i) {
                                   return sign > 0 ? transform_ref::real_dft_forward(x, i, trig)
                                                   : transform_ref::real_dft_inverse(x, i, trig);
                                 }),
                  accuracy_bound(n))
            << "real_dft";
        EXPECT_LE(relative_error(run(kCosine, n, sign, x, offset),
                                 [&](std::size_t k) {
                                   return sign < 0 ? transform_ref::dct2(x, k, trig) : transform_ref::dct3(x, k, trig);
                                 }),
                  accuracy_bound(n))
            << "cosine_transform";
      }
    }
  }
}

TEST(FftPackageTest, SinglePointComplexDftIsIdentity) {
  std::vector<int> ip(3, 0);
  std::vector<double> w(1);
  double a[2] = {0.25, -3.0};
  complex_dft(2, -1, a, ip.data(), w.data());
  EXPECT_EQ(a[0], 0.25);
  EXPECT_EQ(a[1], -3.0);
}

TEST(FftPackageTest, ZeroMarkerRebuildsForNewLength) {
  // Arrays big enough for 64, used for 64, then reused for 16 after clearing the
  // marker: the result must be the 16-point transform, not one for 64.
  const Sizes sizes = documented_sizes(kCosine, 64);
  std::vector<int> ip(sizes.ints, 0);
  std::vector<double> w(sizes.doubles);
  std::vector<double> big = transform_ref::random_values(64, 1);
  cosine_transform(64, -1, big.data(), ip.data(), w.data());
  ASSERT_NE(ip[0], 0);
  ip[0] = 0;
  const std::vector<double> x = transform_ref::random_values(16, 2);
  std::vector<double> a = x;
  cosine_transform(16, -1, a.data(), ip.data(), w.data());
  const QuarterTrig trig(16);
  EXPECT_LE(relative_error(a, [&](std::size_t k) { return transform_ref::dct2(x, k, trig); }), accuracy_bound(16));
}
