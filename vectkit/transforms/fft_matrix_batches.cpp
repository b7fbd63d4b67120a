// Batches for the two-dimensional drivers: short real and cosine transforms four at
// a time in the vector lanes, as matrix products, and the rest of a batch one by
// one through the operations.
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <mutex>

#include "vectkit/transforms/fft_package_internal.h"
#include "vectkit/transforms/fft_vector_internal.h"
#include "vectkit/transforms/pass_attributes_internal.h"
#include "vectkit/transforms/transform_constants_internal.h"

namespace vectkit::internal {

namespace {

using std::size_t;

// ---------------------------------------------------------------------------
// Batches of short real and cosine transforms, four at a time in the vector lanes,
// for the two-dimensional drivers. Up to 16 values four transforms cost less as
// n x n multiply-adds on vectors than as four calls of the fast path, whose cost at
// these lengths is mostly in the call. Each matrix T is row-major with
// y[k] = sum_j x[j] T[j][k]; it is kept in a store like the other tables.

constexpr size_t kMaxMatrixLength = 16;

// Two directions of one transform each: an even kind and the odd one after it.
enum MatrixKind { kDct2Matrix, kDct3Matrix, kRealForwardMatrix, kRealInverseMatrix, kMatrixKinds };

// cos(2 pi i / period), with i reduced first so that long double sees a small angle.
long double cos_of_fraction(size_t i, size_t period) { return std::cos(turn_angle(i, period)); }

double* build_matrix(MatrixKind kind, size_t n) {
  double* t = new double[n * n];
  const size_t h = n / 2;
  for (size_t j = 0; j < n; ++j) {
    for (size_t k = 0; k < n; ++k) {
      long double v = 0;
      switch (kind) {
        case kDct2Matrix:  // cos(pi (j + 1/2) k / n)
          v = cos_of_fraction((2 * j + 1) * k, 4 * n);
          break;
        case kDct3Matrix:  // cos(pi j (k + 1/2) / n)
          v = cos_of_fraction(j * (2 * k + 1), 4 * n);
          break;
        case kRealForwardMatrix: {  // input j to packed output k
          const size_t f = k == 1 ? h : k / 2;
          // sin(t) = cos(t - pi/2): a quarter period back is three quarters forward.
          v = k >= 2 && k % 2 == 1 ? cos_of_fraction(j * f + 3 * n / 4, n) : cos_of_fraction(j * f, n);
          break;
        }
        case kRealInverseMatrix: {  // packed input j to output k
          const size_t f = j == 1 ? h : j / 2;
          v = j >= 2 && j % 2 == 1 ? cos_of_fraction(k * f + 3 * n / 4, n) : cos_of_fraction(k * f, n);
          if (j < 2) v /= 2;
          break;
        }
        case kMatrixKinds:
          break;
      }
      t[j * n + k] = static_cast<double>(v);
    }
  }
  return t;
}

// Indexed by log2 n, then kind; built on first use, both directions of a transform
// together, so that a length seen before allocates nothing in either direction.
// Published like the plans: built under a mutex, the odd kind first, so that a
// published even kind has its partner too, and read without a lock.
std::atomic<const double*> matrix_store[5][kMatrixKinds];
std::mutex matrix_mutex;

VK_COLD void build_matrix_pair(std::atomic<const double*>* pair, MatrixKind even, size_t n) {
  const std::lock_guard<std::mutex> hold(matrix_mutex);
  if (pair[0].load(std::memory_order_acquire) != nullptr) return;
  pair[1].store(build_matrix(static_cast<MatrixKind>(even | 1), n), std::memory_order_release);
  pair[0].store(build_matrix(even, n), std::memory_order_release);
}

VK_INLINE const double* matrix_for(MatrixKind kind, size_t n) {
  std::atomic<const double*>* pair = matrix_store[std::countr_zero(n)] + (kind & ~1);
  if (pair[0].load(std::memory_order_acquire) == nullptr)
    build_matrix_pair(pair, static_cast<MatrixKind>(kind & ~1), n);
  return pair[kind & 1].load(std::memory_order_acquire);
}

// Four transforms of N values in the lanes of x[0 .. N-1]: x[j] <- in_j x[j], then
// y[k] = sum_j T[j][k] x[j], then x[k] <- out_k y[k] (in_0, out_0 for element 0,
// in_1, out_1 for the others).
template <size_t N>
VK_INLINE void matrix_lanes(const double* VK_RESTRICT t, V4* x, double in0, double in1, double out0, double out1) {
  x[0] = in0 * x[0];
  VK_UNROLL16
  for (size_t j = 1; j < N; ++j) x[j] = in1 * x[j];
  V4 y[N];
  VK_UNROLL16
  for (size_t k = 0; k < N; ++k) y[k] = t[k] * x[0];
  VK_UNROLL16
  for (size_t j = 1; j < N; ++j) {
    VK_UNROLL16
    for (size_t k = 0; k < N; ++k) y[k] = y[k] + t[j * N + k] * x[j];
  }
  x[0] = out0 * y[0];
  VK_UNROLL16
  for (size_t k = 1; k < N; ++k) x[k] = out1 * y[k];
}

// Groups of four transforms of N values: loaded into lanes (straight vector loads
// when the four are adjacent, dist 1; 4 x 4 transposes when each is contiguous),
// multiplied, stored back the same way. Returns how many transforms it did.
template <size_t N>
VK_INLINE size_t matrix_batch(const double* t, double* a, size_t count, size_t dist, size_t stride, double in0,
                              double in1, double out0, double out1) {
  static_assert(N % 4 == 0 || N == 2, "lengths 2, 4, 8, 16");
  size_t g = 0;
  for (; g + 4 <= count; g += 4) {
    double* base = a + g * dist;
    V4 x[N];
    if (dist == 1) {
      VK_UNROLL8
      for (size_t j = 0; j < N; ++j) x[j] = load4(base + j * stride);
    } else if constexpr (N % 4 == 0) {
      if (stride == 1) {
        VK_UNROLL8
        for (size_t jb = 0; jb < N; jb += 4) {
          VK_UNROLL8
          for (size_t l = 0; l < 4; ++l) x[jb + l] = load4(base + l * dist + jb);
          transpose4(x[jb], x[jb + 1], x[jb + 2], x[jb + 3]);
        }
      } else {
        break;
      }
    } else {
      break;
    }
    matrix_lanes<N>(t, x, in0, in1, out0, out1);
    if (dist == 1) {
      VK_UNROLL8
      for (size_t j = 0; j < N; ++j) store4(base + j * stride, x[j]);
    } else {
      VK_UNROLL8
      for (size_t jb = 0; jb < N; jb += 4) {
        transpose4(x[jb], x[jb + 1], x[jb + 2], x[jb + 3]);
        VK_UNROLL8
        for (size_t l = 0; l < 4; ++l) store4(base + l * dist + jb, x[jb + l]);
      }
    }
  }
  return g;
}

VK_CLONES size_t matrix_batch_any(size_t n, const double* t, double* a, size_t count, size_t dist, size_t stride,
                                  double in0, double in1, double out0, double out1) {
  switch (n) {
    case 2:
      return matrix_batch<2>(t, a, count, dist, stride, in0, in1, out0, out1);
    case 4:
      return matrix_batch<4>(t, a, count, dist, stride, in0, in1, out0, out1);
    case 8:
      return matrix_batch<8>(t, a, count, dist, stride, in0, in1, out0, out1);
    case 16:
      return matrix_batch<16>(t, a, count, dist, stride, in0, in1, out0, out1);
    default:
      return 0;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Batches for the two-dimensional drivers: short lengths four at a time through
// the matrices, the rest (and any remainder) one by one through the operations.

void real_dft_batch(int n, int sign, double* a, std::size_t count, std::size_t dist, std::size_t stride, int* ip,
                    double* w, double scale, double* line) {
  const size_t len = static_cast<size_t>(n);
  size_t done = 0;
  if (len <= kMaxMatrixLength && count >= 4) {
    const double* t = matrix_for(sign > 0 ? kRealForwardMatrix : kRealInverseMatrix, len);
    done = matrix_batch_any(len, t, a, count, dist, stride, 1.0, 1.0, scale, scale);
  }
  each_transform([&](double* x) { real_dft_scaled(n, sign, x, ip, w, scale); }, len, a, done, count, dist, stride,
                 line);
}

void cosine_transform_batch(int n, int sign, double* a, std::size_t count, std::size_t dist, std::size_t stride,
                            int* ip, double* w, double scale0, double scale, double* line) {
  const size_t len = static_cast<size_t>(n);
  size_t done = 0;
  if (len <= kMaxMatrixLength && count >= 4) {
    done = sign < 0
               ? matrix_batch_any(len, matrix_for(kDct2Matrix, len), a, count, dist, stride, 1.0, 1.0, scale0, scale)
               : matrix_batch_any(len, matrix_for(kDct3Matrix, len), a, count, dist, stride, scale0, scale, 1.0, 1.0);
  }
  each_transform([&](double* x) { cosine_transform_scaled(n, sign, x, ip, w, scale0, scale); }, len, a, done, count,
                 dist, stride, line);
}

}  // namespace vectkit::internal
