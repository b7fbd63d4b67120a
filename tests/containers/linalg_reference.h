// Vects_d::invert's elimination as its definition reads, on one flat row-major
// array: the oracle the linear algebra tests compare with bit for bit, and the
// literal/ side of the linear algebra benchmark.
#pragma once

#include <cstdint>

namespace containers_test {

// invert() as defined: column by column, rows ascending, no pivot search. Inverts
// the n x n matrix a in place and returns the product of the pivots.
inline double invert_by_columns(double* a, std::uint32_t n) {
  double det = 1.0;
  for (std::uint32_t i = 0; i < n; i++) {
    double t = a[i * n + i];
    for (std::uint32_t j = 0; j < n; j++) a[j * n + i] /= t;
    a[i * n + i] = 1 / t;
    for (std::uint32_t j = 0; j < n; j++) {
      if (j == i) continue;
      double u = a[i * n + j];
      for (std::uint32_t k = 0; k < n; k++) {
        if (k == i) {
          a[i * n + j] = -u / t;
        } else {
          a[k * n + j] -= a[k * n + i] * u;
        }
      }
    }
    det *= t;
  }
  return det;
}

}  // namespace containers_test
