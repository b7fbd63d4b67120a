#include "vectkit/transforms/dct.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "vectkit/transforms/any_length_dct_internal.h"
#include "vectkit/transforms/driver_entry_internal.h"
#include "vectkit/transforms/fft_package.h"
#include "vectkit/transforms/fft_package_internal.h"
#include "vectkit/transforms/pass_attributes_internal.h"
#include "vectkit/transforms/separable_2d_internal.h"
#include "vectkit/transforms/table_cache_internal.h"
#include "vectkit/transforms/transform_constants_internal.h"

namespace vectkit {

namespace {

using vectkit::internal::copy_if_distinct;
using vectkit::internal::kPi;
// The direct paths use the rounded sqrt(0.5); the fast path uses std::sqrt(0.5).
using vectkit::internal::kRoundedHalfRoot;

// The calling thread's cache.
constinit VK_THREAD_LOCAL vectkit::internal::TableCache dct_cache = {0, nullptr, nullptr, 0.0};

// Makes the cache hold the tables of power-of-two n, with the orthonormal scale
// sqrt(2/n) worked out with them. Out of line, so that a call on the cached length
// pays a compare for it.
VK_COLD void refit_dct_cache(int n) {
  if (table_cache_fit(dct_cache, n, vectkit::internal::dct_work_ints, vectkit::internal::dct_table_doubles)) {
    dct_cache.scale = std::sqrt(2.0 / n);
  }
}

void fit_dct_cache(int n) {
  if (dct_cache.length != n) refit_dct_cache(n);
}

// Orthonormal scaling: every value by sqrt(2/n), the DC term also by sqrt(0.5);
// after the DCT-II going forward, before the DCT-III going back. The package
// applies it inside its first or last pass.
double dc_scale() { return std::sqrt(0.5) * dct_cache.scale; }

// dct on `count` power-of-two lines at once, for dct2d; false for other lengths.
bool dct_batch(int dir, double* a, std::size_t count, std::size_t dist, std::size_t stride, int n, double* line) {
  if (n <= 0 || !vectkit::internal::cached_length(static_cast<unsigned>(n))) return false;
  fit_dct_cache(n);
  vectkit::internal::cosine_transform_batch(n, dir == 1 ? -1 : +1, a, count, dist, stride, dct_cache.ip, dct_cache.w,
                                            dc_scale(), dct_cache.scale, line);
  return true;
}

}  // namespace

int dct(int dir, double* src, double* dst, int n) {
  if (const int entry = vectkit::internal::driver_entry(dir, n); entry != vectkit::internal::kTransform) return entry;
  if (!vectkit::internal::cached_length(static_cast<unsigned>(n))) {
    // n = 1 keeps the direct path, whose rounding the fast one does not reproduce.
    if (n == 1) {
      dct_direct(dir, src, dst, n);
    } else {
      vectkit::internal::any_length_dct(dir, src, dst, n);
    }
    return 0;
  }
  fit_dct_cache(n);
  vectkit::internal::cosine_transform_scaled(n, dir == 1 ? -1 : +1, src, dct_cache.ip, dct_cache.w, dc_scale(),
                                             dct_cache.scale);
  copy_if_distinct(src, dst, static_cast<std::size_t>(n));
  return 0;
}

int dct2d(int dir, double* src, double* dst, int cols, int rows) {
  return vectkit::internal::separable_2d({dct, dct_batch}, dir, src, dst, cols, rows);
}

void dct_direct(int dir, double* src, double* dst, int n) {
  // n = 0 would have the inverse touch src[0] of an empty array.
  if ((dir != 1 && dir != -1) || n <= 0) return;
  const unsigned len = static_cast<unsigned>(n);
  double* buf = new double[len];
  const double s = std::sqrt(2.0 / n);
  const double w = kPi / (2.0 * n);
  // The angle k (2j + 1) w is built by repeated addition rather than multiplied out,
  // which fixes the rounding of the results.
  if (dir == 1) {
    double w1 = 0.0;
    for (unsigned k = 0; k < len; ++k) {
      double sum = 0.0;
      double w2 = w1;
      for (unsigned j = 0; j < len; ++j) {
        sum += src[j] * std::cos(w2) * s;
        w2 += 2.0 * w1;
      }
      buf[k] = sum;
      w1 += w;
    }
    buf[0] *= kRoundedHalfRoot;
  } else {
    src[0] *= kRoundedHalfRoot;
    double w1 = w;
    for (unsigned j = 0; j < len; ++j) {
      double sum = 0.0;
      double w2 = 0.0;
      for (unsigned k = 0; k < len; ++k) {
        sum += src[k] * std::cos(w2) * s;
        w2 += w1;
      }
      buf[j] = sum;
      w1 += 2.0 * w;
    }
  }
  std::copy(buf, buf + len, dst);
  delete[] buf;
}

double* dct_matrix(int dir, int n) {
  const std::size_t len = n > 0 ? static_cast<std::size_t>(n) : 0;
  double* m = new double[len * len];
  if ((dir != 1 && dir != -1) || len == 0) return m;
  const double s = std::sqrt(2.0 / n);
  const double w = kPi / (2.0 * n);
  if (dir == 1) {
    double w1 = 0.0;
    for (std::size_t k = 0; k < len; ++k) {
      double w2 = w1;
      for (std::size_t j = 0; j < len; ++j) {
        m[k * len + j] = s * std::cos(w2);
        w2 += 2.0 * w1;
      }
      w1 += w;
    }
    for (std::size_t j = 0; j < len; ++j) m[j] *= kRoundedHalfRoot;
  } else {
    double w1 = w;
    for (std::size_t j = 0; j < len; ++j) {
      double w2 = 0.0;
      for (std::size_t k = 0; k < len; ++k) {
        m[j * len + k] = s * std::cos(w2);
        w2 += w1;
      }
      w1 += 2.0 * w;
    }
    for (std::size_t j = 0; j < len; ++j) m[j * len] *= kRoundedHalfRoot;
  }
  return m;
}

}  // namespace vectkit
