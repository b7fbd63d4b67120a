// Four-lane vectors of doubles for the FFTs' passes and stages: the type, its loads and
// stores, and the lane shuffles the passes need. Shared by both engines.
//
// GCC and Clang compile the vector type to AVX registers in the x86-64-v3 clones and
// to pairs of SSE2 registers in the baseline; other compilers get a plain struct
// with the same operations, which is correct but scalar.
#pragma once

#include <cstddef>
#include <cstring>

#include "vectkit/transforms/pass_attributes_internal.h"

namespace vectkit {

namespace internal {

#if defined(__GNUC__)
// The helpers below pass vectors by value, which GCC warns changes the ABI between
// baseline and AVX code. They are internal and always inlined, so no call of them
// crosses that boundary.
#pragma GCC diagnostic ignored "-Wpsabi"
typedef double V4 __attribute__((vector_size(32)));

VK_INLINE V4 load4(const double* p) {
  V4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
VK_INLINE void store4(double* p, const V4& v) { std::memcpy(p, &v, sizeof v); }
VK_INLINE V4 splat4(double x) { return V4{x, x, x, x}; }
// (lo[0] lo[1] hi[0] hi[1]): two 16-byte loads, for gathers that need half of each
// line they touch.
VK_INLINE V4 load2x2(const double* lo, const double* hi) {
  typedef double V2 __attribute__((vector_size(16)));
  V2 a, b;
  std::memcpy(&a, lo, sizeof a);
  std::memcpy(&b, hi, sizeof b);
  return __builtin_shufflevector(a, b, 0, 1, 2, 3);
}
// (a0 b0 a2 b2) and (a1 b1 a3 b3): the even and odd lanes of each 16-byte half.
VK_INLINE V4 pair_even(const V4& a, const V4& b) { return __builtin_shufflevector(a, b, 0, 4, 2, 6); }
VK_INLINE V4 pair_odd(const V4& a, const V4& b) { return __builtin_shufflevector(a, b, 1, 5, 3, 7); }
VK_INLINE V4 make4(double x0, double x1, double x2, double x3) { return V4{x0, x1, x2, x3}; }
// (v0 v2 v1 v3): the middle lanes exchanged, its own inverse.
VK_INLINE V4 lanes0213(const V4& v) { return __builtin_shufflevector(v, v, 0, 2, 1, 3); }
// (v1 v0 v3 v2): the two doubles of each 16-byte half exchanged (re and im of an
// interleaved complex value).
VK_INLINE V4 swap_pairs(const V4& v) { return __builtin_shufflevector(v, v, 1, 0, 3, 2); }
// (a0 a1 b0 b1) and (a2 a3 b2 b3): the low and the high 16-byte halves of a and b.
VK_INLINE V4 low_halves(const V4& a, const V4& b) { return __builtin_shufflevector(a, b, 0, 1, 4, 5); }
VK_INLINE V4 high_halves(const V4& a, const V4& b) { return __builtin_shufflevector(a, b, 2, 3, 6, 7); }
VK_INLINE V4 reverse4(const V4& v) { return __builtin_shufflevector(v, v, 3, 2, 1, 0); }
// unzip4 and zip4 take one in-half shuffle and one exchange of halves per output.
// Written as a single shuffle of lanes, each output cost GCC two cross-lane
// permutes and a blend, and those bounded the real DFT's post-pass.
// (a0 a1 a2 a3), (b0 b1 b2 b3) -> (a0 a2 b0 b2), (a1 a3 b1 b3).
VK_INLINE void unzip4(const V4& a, const V4& b, V4& even, V4& odd) {
  const V4 lo = low_halves(a, b), hi = high_halves(a, b);
  even = pair_even(lo, hi);
  odd = pair_odd(lo, hi);
}
// The inverse of unzip4.
VK_INLINE void zip4(const V4& even, const V4& odd, V4& lo, V4& hi) {
  const V4 e = pair_even(even, odd), o = pair_odd(even, odd);
  lo = low_halves(e, o);
  hi = high_halves(e, o);
}
// Rows r0..r3 become columns.
VK_INLINE void transpose4(V4& r0, V4& r1, V4& r2, V4& r3) {
  const V4 t0 = __builtin_shufflevector(r0, r1, 0, 4, 2, 6);
  const V4 t1 = __builtin_shufflevector(r0, r1, 1, 5, 3, 7);
  const V4 t2 = __builtin_shufflevector(r2, r3, 0, 4, 2, 6);
  const V4 t3 = __builtin_shufflevector(r2, r3, 1, 5, 3, 7);
  r0 = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
  r1 = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
  r2 = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
  r3 = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}
#else
struct V4 {
  double v[4];  // lanes
  double& operator[](std::size_t i) { return v[i]; }
  double operator[](std::size_t i) const { return v[i]; }
};
inline V4 operator+(const V4& a, const V4& b) { return {{a[0] + b[0], a[1] + b[1], a[2] + b[2], a[3] + b[3]}}; }
inline V4 operator-(const V4& a, const V4& b) { return {{a[0] - b[0], a[1] - b[1], a[2] - b[2], a[3] - b[3]}}; }
inline V4 operator*(const V4& a, const V4& b) { return {{a[0] * b[0], a[1] * b[1], a[2] * b[2], a[3] * b[3]}}; }
inline V4 operator*(double x, const V4& a) { return {{x * a[0], x * a[1], x * a[2], x * a[3]}}; }
inline V4 operator-(const V4& a) { return {{-a[0], -a[1], -a[2], -a[3]}}; }
inline V4 load4(const double* p) { return {{p[0], p[1], p[2], p[3]}}; }
inline void store4(double* p, const V4& v) { std::memcpy(p, v.v, sizeof v.v); }
inline V4 splat4(double x) { return {{x, x, x, x}}; }
inline V4 reverse4(const V4& v) { return {{v[3], v[2], v[1], v[0]}}; }
inline void unzip4(const V4& a, const V4& b, V4& even, V4& odd) {
  even = {{a[0], a[2], b[0], b[2]}};
  odd = {{a[1], a[3], b[1], b[3]}};
}
inline void zip4(const V4& even, const V4& odd, V4& lo, V4& hi) {
  lo = {{even[0], odd[0], even[1], odd[1]}};
  hi = {{even[2], odd[2], even[3], odd[3]}};
}
inline V4 load2x2(const double* lo, const double* hi) { return {{lo[0], lo[1], hi[0], hi[1]}}; }
inline V4 pair_even(const V4& a, const V4& b) { return {{a[0], b[0], a[2], b[2]}}; }
inline V4 pair_odd(const V4& a, const V4& b) { return {{a[1], b[1], a[3], b[3]}}; }
inline V4 make4(double x0, double x1, double x2, double x3) { return {{x0, x1, x2, x3}}; }
inline V4 lanes0213(const V4& v) { return {{v[0], v[2], v[1], v[3]}}; }
inline V4 swap_pairs(const V4& v) { return {{v[1], v[0], v[3], v[2]}}; }
inline V4 low_halves(const V4& a, const V4& b) { return {{a[0], a[1], b[0], b[1]}}; }
inline V4 high_halves(const V4& a, const V4& b) { return {{a[2], a[3], b[2], b[3]}}; }
inline void transpose4(V4& r0, V4& r1, V4& r2, V4& r3) {
  const V4 a = r0, b = r1, c = r2, d = r3;
  r0 = {{a[0], b[0], c[0], d[0]}};
  r1 = {{a[1], b[1], c[1], d[1]}};
  r2 = {{a[2], b[2], c[2], d[2]}};
  r3 = {{a[3], b[3], c[3], d[3]}};
}
#endif

// Compositions of the above, for the mirrored halves of the real and cosine passes.
// reverse4(load4(p)), with the halves exchanged by the loads themselves.
VK_INLINE V4 load_reversed4(const double* p) { return swap_pairs(load2x2(p + 2, p)); }
// zip4(reverse4(even), reverse4(odd), lo, hi), without the reversals.
VK_INLINE void zip4_reversed(const V4& even, const V4& odd, V4& lo, V4& hi) {
  const V4 e = pair_even(even, odd), o = pair_odd(even, odd);
  lo = high_halves(o, e);
  hi = low_halves(o, e);
}
// unzip4 of the 8 doubles at p, each result reversed, from four 16-byte loads.
VK_INLINE void load_unzipped_reversed(const double* p, V4& even, V4& odd) {
  const V4 a = load2x2(p + 6, p + 2), b = load2x2(p + 4, p);
  even = pair_even(a, b);
  odd = pair_odd(a, b);
}

}  // namespace internal

}  // namespace vectkit
