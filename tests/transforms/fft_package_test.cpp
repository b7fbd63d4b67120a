// The three package operations against their definitions, unscaled. These run
// against whichever package the library was built with (ours or FFTW's).
#include "vectkit/transforms/fft_package.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "transform_reference.h"

namespace {

using transform_ref::QuarterTrig;
using transform_ref::Real;

// Work area and table of one length, as a driver would keep them.
struct Tables {
  std::vector<int> ip;
  std::vector<double> w;
  Tables(std::size_t ints, std::size_t doubles) : ip(ints, 0), w(doubles) {}
};

template <class Ref>
double max_error(const std::vector<double>& got, Ref ref) {
  Real err = 0;
  for (std::size_t i = 0; i < got.size(); ++i) err = std::max(err, std::fabs(got[i] - ref(i)));
  return static_cast<double>(err);
}

// The tolerance scales with the unscaled outputs, which grow like n.
double tolerance(std::size_t n) { return 1e-12 * static_cast<double>(n) * transform_ref::log2_len(n); }

}  // namespace

TEST(FftPackageTest, OperationsMatchDefinitions) {
  for (std::size_t n = 2; n <= 2048; n *= 2) {
    SCOPED_TRACE(n);
    const int len = static_cast<int>(n);
    const QuarterTrig trig(n);
    const std::vector<double> x = transform_ref::random_values(n, 6000 + n);
    for (int sign : {1, -1}) {
      SCOPED_TRACE(sign);
      {
        Tables t(complex_dft_work_size(2 * len), complex_dft_table_size(2 * len));
        std::vector<double> a = transform_ref::random_values(2 * n, 7000 + n);
        const std::vector<double> in = a;
        complex_dft(2 * len, sign, a.data(), t.ip.data(), t.w.data());
        const QuarterTrig ctrig(n);
        EXPECT_LE(max_error(a,
                            [&](std::size_t i) {
                              const transform_ref::Complex z = transform_ref::complex_dft(in, i / 2, sign, ctrig);
                              return i % 2 == 0 ? z.re : z.im;
                            }),
                  tolerance(n))
            << "complex_dft";
      }
      {
        Tables t(real_dft_work_size(len), real_dft_table_size(len));
        std::vector<double> a = x;
        real_dft(len, sign, a.data(), t.ip.data(), t.w.data());
        EXPECT_LE(max_error(a,
                            [&](std::size_t i) {
                              return sign > 0 ? transform_ref::real_dft_forward(x, i, trig)
                                              : transform_ref::real_dft_inverse(x, i, trig);
                            }),
                  tolerance(n))
            << "real_dft";
      }
      {
        Tables t(cosine_transform_work_size(len), cosine_transform_table_size(len));
        std::vector<double> a = x;
        cosine_transform(len, sign, a.data(), t.ip.data(), t.w.data());
        EXPECT_LE(max_error(a,
                            [&](std::size_t k) {
                              return sign < 0 ? transform_ref::dct2(x, k, trig) : transform_ref::dct3(x, k, trig);
                            }),
                  tolerance(n))
            << "cosine_transform";
      }
    }
  }
}

TEST(FftPackageTest, SinglePointComplexDftIsIdentity) {
  Tables t(complex_dft_work_size(2), complex_dft_table_size(2));
  double a[2] = {0.25, -3.0};
  complex_dft(2, -1, a, t.ip.data(), t.w.data());
  EXPECT_EQ(a[0], 0.25);
  EXPECT_EQ(a[1], -3.0);
}

TEST(FftPackageTest, ZeroMarkerRebuildsTablesForNewLength) {
  // Arrays big enough for 64, built for 64, then reused for 16 after clearing the
  // marker: the result must be the 16-point transform, not one from stale tables.
  Tables t(cosine_transform_work_size(64), cosine_transform_table_size(64));
  std::vector<double> big = transform_ref::random_values(64, 1);
  cosine_transform(64, -1, big.data(), t.ip.data(), t.w.data());
  ASSERT_NE(t.ip[0], 0);
  t.ip[0] = 0;
  const std::vector<double> x = transform_ref::random_values(16, 2);
  std::vector<double> a = x;
  cosine_transform(16, -1, a.data(), t.ip.data(), t.w.data());
  const QuarterTrig trig(16);
  EXPECT_LE(max_error(a, [&](std::size_t k) { return transform_ref::dct2(x, k, trig); }), tolerance(16));
}
