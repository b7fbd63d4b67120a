#include "vectkit/transforms/fft.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "vectkit/transforms/driver_entry_internal.h"
#include "vectkit/transforms/fft_package.h"
#include "vectkit/transforms/fft_package_internal.h"
#include "vectkit/transforms/pass_attributes_internal.h"
#include "vectkit/transforms/separable_2d_internal.h"
#include "vectkit/transforms/table_cache_internal.h"

namespace vectkit {

namespace {

using vectkit::internal::TableCache;

// The calling thread's caches.
constinit VK_THREAD_LOCAL TableCache rfft_cache = {0, nullptr, nullptr, 0.0};
constinit VK_THREAD_LOCAL TableCache cfft_cache = {0, nullptr, nullptr, 0.0};

using vectkit::internal::copy_if_distinct;

// Makes the cache hold the tables of power-of-two n, with the forward scale 2/n.
// Out of line, so that a call on the cached length pays a compare for it.
VK_COLD void refit_rfft_cache(int n) {
  if (table_cache_fit(rfft_cache, n, vectkit::internal::rfft_work_ints, vectkit::internal::rfft_table_doubles)) {
    rfft_cache.scale = 2.0 / n;
  }
}

void fit_rfft_cache(int n) {
  if (rfft_cache.length != n) refit_rfft_cache(n);
}

VK_COLD void refit_cfft_cache(int n) {
  if (table_cache_fit(cfft_cache, n, vectkit::internal::cfft_work_ints, vectkit::internal::cfft_table_doubles)) {
    cfft_cache.scale = 1.0 / std::sqrt(static_cast<double>(n));
  }
}

// rfft on `count` power-of-two lines at once, for rfft2d; false for other lengths.
bool rfft_batch(int dir, double* a, std::size_t count, std::size_t dist, std::size_t stride, int n, double* line) {
  if (n <= 0 || !vectkit::internal::cached_length(static_cast<unsigned>(n))) return false;
  fit_rfft_cache(n);
  vectkit::internal::real_dft_batch(n, dir == 1 ? +1 : -1, a, count, dist, stride, rfft_cache.ip, rfft_cache.w,
                                    dir == 1 ? rfft_cache.scale : 1.0, line);
  return true;
}

}  // namespace

int rfft(int dir, double* src, double* dst, int n) {
  if (const int entry = vectkit::internal::driver_entry(dir, n); entry != vectkit::internal::kTransform) return entry;
  if (!vectkit::internal::cached_length(static_cast<unsigned>(n))) return 0;
  fit_rfft_cache(n);
  const std::size_t len = static_cast<std::size_t>(n);
  if (dir == 1) {
    // The forward scaling 2/n is applied by the package in its last pass.
    vectkit::internal::real_dft_scaled(n, +1, src, rfft_cache.ip, rfft_cache.w, rfft_cache.scale);
  } else {
    // real_dft(-1) already carries the factor n/2 that undoes the forward 2/n.
    real_dft(n, -1, src, rfft_cache.ip, rfft_cache.w);
  }
  copy_if_distinct(src, dst, len);
  return 0;
}

int rfft2d(int dir, double* src, double* dst, int cols, int rows) {
  return vectkit::internal::separable_2d({rfft, rfft_batch}, dir, src, dst, cols, rows);
}

int cfft(int dir, double* src, double* dst, int N) {
  if (const int entry = vectkit::internal::driver_entry(dir, N); entry != vectkit::internal::kTransform) return entry;
  // The package takes the count of doubles, 2N, as an int: a count past it is
  // refused before the arrays or the cache are touched.
  const std::size_t count = 2 * static_cast<std::size_t>(N);
  if (count > static_cast<std::size_t>(std::numeric_limits<int>::max())) return -1;
  if (!vectkit::internal::cached_length(static_cast<unsigned>(N))) return 0;
  if (cfft_cache.length != N) refit_cfft_cache(N);
  // Forward is exp(-i...), the package's sign -1; both directions are scaled by
  // 1/sqrt(N), applied by the package in its last pass.
  vectkit::internal::complex_dft_scaled(static_cast<int>(count), dir == 1 ? -1 : +1, src, cfft_cache.ip, cfft_cache.w,
                                        cfft_cache.scale);
  copy_if_distinct(src, dst, count);
  return 0;
}

}  // namespace vectkit
