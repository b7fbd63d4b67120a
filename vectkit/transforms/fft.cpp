#include "vectkit/transforms/fft.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "vectkit/transforms/fft_package.h"
#include "vectkit/transforms/fft_package_internal.h"
#include "vectkit/transforms/pow2_order.h"
#include "vectkit/transforms/separable_2d_internal.h"
#include "vectkit/transforms/table_cache_internal.h"

namespace {

vectkit::internal::TableCache rfft_cache = {0, nullptr, nullptr};
vectkit::internal::TableCache cfft_cache = {0, nullptr, nullptr};

void copy_if_distinct(const double* src, double* dst, std::size_t count) {
  if (dst != src) std::copy(src, src + count, dst);
}

}  // namespace

int rfft(int dir, double* src, double* dst, int n) {
  if (n == 0) return 0;
  if (dir < -1 || dir > 1) return -1;
  if (dir == 0) return 0;
  if (pow2_order(static_cast<unsigned>(n)) == 0) return 0;
  table_cache_fit(rfft_cache, n, n, real_dft_work_size, real_dft_table_size);
  const std::size_t len = static_cast<std::size_t>(n);
  if (dir == 1) {
    // The forward scaling 2/n is applied by the package in its last pass.
    vectkit::internal::real_dft_scaled(n, +1, src, rfft_cache.ip, rfft_cache.w, 2.0 / n);
  } else {
    // real_dft(-1) already carries the factor n/2 that undoes the forward 2/n.
    real_dft(n, -1, src, rfft_cache.ip, rfft_cache.w);
  }
  copy_if_distinct(src, dst, len);
  return 0;
}

int rfft2d(int dir, double* src, double* dst, int cols, int rows) {
  return vectkit::internal::separable_2d(rfft, dir, src, dst, cols, rows);
}

int cfft(int dir, double* src, double* dst, int N) {
  if (N == 0) return 0;
  if (dir < -1 || dir > 1) return -1;
  if (dir == 0) return 0;
  if (pow2_order(static_cast<unsigned>(N)) == 0) return 0;
  table_cache_fit(cfft_cache, N, 2 * N, complex_dft_work_size, complex_dft_table_size);
  const std::size_t count = 2 * static_cast<std::size_t>(N);
  // Forward is exp(-i...), the package's sign -1; both directions are scaled by
  // 1/sqrt(N), applied by the package in its last pass.
  vectkit::internal::complex_dft_scaled(2 * N, dir == 1 ? -1 : +1, src, cfft_cache.ip, cfft_cache.w,
                                        1.0 / std::sqrt(static_cast<double>(N)));
  copy_if_distinct(src, dst, count);
  return 0;
}
