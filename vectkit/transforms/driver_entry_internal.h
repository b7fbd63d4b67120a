// The first and last steps every one-dimensional transform driver (dct, rfft, cfft)
// shares: the checks before anything is touched, and the copy of the result.
#pragma once

#include <algorithm>
#include <cstddef>

namespace vectkit::internal {

// What driver_entry returns when the call goes on to a transform.
constexpr int kTransform = 1;

// A driver's checks, in their order: length 0 returns 0 (before the direction is
// looked at); a direction other than 1, 0 and -1 returns -1; direction 0 returns 0;
// a negative length (Vect_d's transforms of 2^31 values or more arrive so) returns
// -1. Otherwise kTransform. Nothing is touched either way.
inline int driver_entry(int dir, int n) {
  if (n == 0) return 0;
  if (dir < -1 || dir > 1) return -1;
  if (dir == 0) return 0;
  if (n < 0) return -1;
  return kTransform;
}

// The fast paths compute in src; a distinct dst gets a copy of the result.
inline void copy_if_distinct(const double* src, double* dst, std::size_t count) {
  if (dst != src) std::copy(src, src + count, dst);
}

}  // namespace vectkit::internal
