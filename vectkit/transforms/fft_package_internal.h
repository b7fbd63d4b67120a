// Scaled forms of the FFT package operations, for the drivers: each multiplies by the
// driver's normalisation inside one of its own passes instead of in another sweep
// over the array. With factors of 1 they are the public operations.
#pragma once

#include <cstddef>

namespace vectkit {

namespace internal {

// complex_dft, result multiplied by `scale`.
void complex_dft_scaled(int n2, int sign, double* a, int* ip, double* w, double scale);

// real_dft, result multiplied by `scale`.
void real_dft_scaled(int n, int sign, double* a, int* ip, double* w, double scale);

// cosine_transform with a[0] multiplied by `scale0` and the other values by `scale`:
// on the output for sign -1 (DCT-II), on the input for sign +1 (DCT-III), which is
// where the orthonormal DCT puts its factors.
void cosine_transform_scaled(int n, int sign, double* a, int* ip, double* w, double scale0, double scale);

// Batches for the two-dimensional drivers: `count` transforms of n values, transform
// t at a + t * dist, its element j at + j * stride (lines: dist = line length,
// stride 1; columns: dist 1, stride = line length). Each transform is the scaled
// operation above, in place. `line` is scratch of 4n doubles for transforms that
// are gathered; ip and w are the driver's tables for n.
void real_dft_batch(int n, int sign, double* a, std::size_t count, std::size_t dist, std::size_t stride, int* ip,
                    double* w, double scale, double* line);
void cosine_transform_batch(int n, int sign, double* a, std::size_t count, std::size_t dist, std::size_t stride,
                            int* ip, double* w, double scale0, double scale, double* line);

// Runs op(x), one transform on a contiguous array x, for the transforms from
// `first` on. Transforms with stride 1 run where they are; the others are gathered
// into `line` (4n doubles) and scattered back, adjacent ones (dist 1, the columns
// of a block) four at a time, so that each row is visited once per four columns.
template <class Op>
inline void each_transform(Op op, std::size_t n, double* a, std::size_t first, std::size_t count, std::size_t dist,
                           std::size_t stride, double* line) {
  std::size_t t = first;
  if (stride != 1 && dist == 1) {
    for (; t + 4 <= count; t += 4) {
      double* x = a + t;
      for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t l = 0; l < 4; ++l) line[l * n + j] = x[j * stride + l];
      }
      for (std::size_t l = 0; l < 4; ++l) op(line + l * n);
      for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t l = 0; l < 4; ++l) x[j * stride + l] = line[l * n + j];
      }
    }
  }
  for (; t < count; ++t) {
    double* x = a + t * dist;
    if (stride == 1) {
      op(x);
      continue;
    }
    for (std::size_t j = 0; j < n; ++j) line[j] = x[j * stride];
    op(line);
    for (std::size_t j = 0; j < n; ++j) x[j * stride] = line[j];
  }
}

}  // namespace internal

}  // namespace vectkit
