// The package's kernels for the shortest lengths, where the plan and its passes
// would cost more than the arithmetic: complex transforms up to 64 points and real
// DFTs up to 64 values in registers on the caller's array, cosine transforms up to
// 32 values. The scalar ones for 2 to 8 values are defined here, always inline: at
// those lengths a call costs as much as the transform. The vector ones are in
// fft_short_kernels.cpp, dispatched to the processor's clone.
#pragma once

#include <cstddef>

#include "vectkit/transforms/fft_butterflies_internal.h"
#include "vectkit/transforms/pass_attributes_internal.h"
#include "vectkit/transforms/transform_constants_internal.h"

namespace vectkit::internal {

// A whole transform of R = 2 or 4 points in one pass, on scalars; in place is safe
// since every input is read before any output is written.
template <std::size_t R>
inline void single_pass(const double* xr, const double* xi, std::size_t is, double* yr, double* yi, std::size_t os,
                        double scale) {
  static_assert(R == 2 || R == 4, "the complex transforms of 2 and 4 points");
  double re[R], im[R];
  VK_UNROLL8
  for (std::size_t j = 0; j < R; ++j) {
    re[j] = xr[is * j];
    im[j] = xi[is * j];
  }
  butterfly<R>(re, im);
  VK_UNROLL8
  for (std::size_t j = 0; j < R; ++j) {
    yr[os * j] = scale * re[j];
    yi[os * j] = scale * im[j];
  }
}

// cos(pi k / 128) and sin(pi k / 128) for any k >= 0, from the first quadrant, and

// ---------------------------------------------------------------------------
// Real DFTs of 4 and 8 values written out: at these lengths the half-length
// transform and its post-pass cost less as straight-line code than as calls.
VK_INLINE void real_dft4(int sign, double* a, double scale) {
  const double x0 = a[0], x1 = a[1], x2 = a[2], x3 = a[3];
  if (sign > 0) {
    a[0] = scale * (x0 + x1 + x2 + x3);
    a[1] = scale * (x0 - x1 + x2 - x3);
    a[2] = scale * (x0 - x2);
    a[3] = scale * (x1 - x3);
  } else {
    // x0 .. x3 hold R0, R2, R1, I1.
    const double e = 0.5 * (x0 + x1), o = 0.5 * (x0 - x1);
    a[0] = scale * (e + x2);
    a[1] = scale * (o + x3);
    a[2] = scale * (e - x2);
    a[3] = scale * (o - x3);
  }
}

// The sums are grouped for the shortest chain from the first input to the last
// output, which is what a caller transforming one array over and over waits on, and
// `scale` is multiplied into the terms where a product is formed anyway. The
// drivers' scales (2/n forward, 1 inverse) are powers of two, for which moving the
// factor changes no rounding; inlined with a constant 1, its products fold away.
VK_INLINE void real_dft8(int sign, double* a, double scale) {
  constexpr double h = kHalfRoot;
  const double sh = scale * h;
  if (sign > 0) {
    const double t0 = a[0] + a[4], t1 = a[0] - a[4], t2 = a[2] + a[6], t3 = a[2] - a[6];
    const double t4 = a[1] + a[5], t5 = a[1] - a[5], t6 = a[3] + a[7], t7 = a[3] - a[7];
    const double e = t0 + t2, o = t4 + t6;
    const double u = sh * (t5 - t7), v = sh * (t5 + t7);
    const double s1 = scale * t1, s3 = scale * t3;
    a[0] = scale * (e + o);
    a[1] = scale * (e - o);
    a[2] = s1 + u;
    a[3] = s3 + v;
    a[4] = scale * (t0 - t2);
    a[5] = scale * (t4 - t6);
    a[6] = s1 - u;
    a[7] = v - s3;
  } else {
    const double r0 = a[0], r4 = a[1], r1 = a[2], i1 = a[3], r2 = a[4], i2 = a[5], r3 = a[6], i3 = a[7];
    const double hs = 0.5 * scale;
    const double e = hs * (r0 + r4), o = hs * (r0 - r4);  // the even and odd j share these
    const double p = scale * (r1 + r3), q = scale * (i1 - i3);
    const double f = sh * (r1 - r3), g = sh * (i1 + i3);
    const double er = e + scale * r2, em = e - scale * r2;
    const double oi = o + scale * i2, om = o - scale * i2;
    const double fg = f + g, gf = g - f;
    a[0] = er + p;
    a[4] = er - p;
    a[2] = em + q;
    a[6] = em - q;
    a[1] = oi + fg;
    a[3] = om + gf;
    a[5] = oi - fg;
    a[7] = om - gf;
  }
}

// ---------------------------------------------------------------------------
// Cosine transforms of 4 and 8 values written out, split into the even outputs (a
// transform of half the length of x[j] + x[n-1-j]) and the odd ones (a small matrix
// on x[j] - x[n-1-j]); the DCT-III runs the same steps backwards. They are left to
// the compiler's choice rather than forced inline: forced into the package's
// dispatch, the 8-value forward DCT measured 6 % slower than as its own call.

inline void cosine4(int sign, double* a, double scale0, double scale) {
  constexpr double h = kHalfRoot;
  if (sign < 0) {
    const double s0 = a[0] + a[3], s1 = a[1] + a[2], d0 = a[0] - a[3], d1 = a[1] - a[2];
    a[0] = scale0 * (s0 + s1);
    a[1] = scale * (kCos1_8 * d0 + kCos3_8 * d1);
    a[2] = scale * h * (s0 - s1);
    a[3] = scale * (kCos3_8 * d0 - kCos1_8 * d1);
  } else {
    const double e0 = scale0 * a[0], e1 = scale * a[1], e2 = scale * a[2], e3 = scale * a[3];
    const double p = e0 + h * e2, q = e0 - h * e2;
    const double u = kCos1_8 * e1 + kCos3_8 * e3, v = kCos3_8 * e1 - kCos1_8 * e3;
    a[0] = p + u;
    a[1] = q + v;
    a[2] = q - v;
    a[3] = p - u;
  }
}

inline void cosine8(int sign, double* a, double scale0, double scale) {
  constexpr double h = kHalfRoot;
  if (sign < 0) {
    const double s0 = a[0] + a[7], s1 = a[1] + a[6], s2 = a[2] + a[5], s3 = a[3] + a[4];
    const double d0 = a[0] - a[7], d1 = a[1] - a[6], d2 = a[2] - a[5], d3 = a[3] - a[4];
    const double ss0 = s0 + s3, ss1 = s1 + s2, dd0 = s0 - s3, dd1 = s1 - s2;
    a[0] = scale0 * (ss0 + ss1);
    a[4] = scale * h * (ss0 - ss1);
    a[2] = scale * (kCos1_8 * dd0 + kCos3_8 * dd1);
    a[6] = scale * (kCos3_8 * dd0 - kCos1_8 * dd1);
    a[1] = scale * (kCos1_16 * d0 + kCos3_16 * d1 + kCos5_16 * d2 + kCos7_16 * d3);
    a[3] = scale * (kCos3_16 * d0 - kCos7_16 * d1 - kCos1_16 * d2 - kCos5_16 * d3);
    a[5] = scale * (kCos5_16 * d0 - kCos1_16 * d1 + kCos7_16 * d2 + kCos3_16 * d3);
    a[7] = scale * (kCos7_16 * d0 - kCos5_16 * d1 + kCos3_16 * d2 - kCos1_16 * d3);
  } else {
    const double x0 = scale0 * a[0], x1 = scale * a[1], x2 = scale * a[2], x3 = scale * a[3];
    const double x4 = scale * a[4], x5 = scale * a[5], x6 = scale * a[6], x7 = scale * a[7];
    // The even inputs through the 4-value DCT-III, the odd ones through the matrix.
    const double p = x0 + h * x4, q = x0 - h * x4;
    const double u = kCos1_8 * x2 + kCos3_8 * x6, v = kCos3_8 * x2 - kCos1_8 * x6;
    const double e0 = p + u, e1 = q + v, e2 = q - v, e3 = p - u;
    const double o0 = kCos1_16 * x1 + kCos3_16 * x3 + kCos5_16 * x5 + kCos7_16 * x7;
    const double o1 = kCos3_16 * x1 - kCos7_16 * x3 - kCos1_16 * x5 - kCos5_16 * x7;
    const double o2 = kCos5_16 * x1 - kCos1_16 * x3 + kCos7_16 * x5 + kCos3_16 * x7;
    const double o3 = kCos7_16 * x1 - kCos5_16 * x3 + kCos3_16 * x5 - kCos1_16 * x7;
    a[0] = e0 + o0;
    a[7] = e0 - o0;
    a[1] = e1 + o1;
    a[6] = e1 - o1;
    a[2] = e2 + o2;
    a[5] = e2 - o2;
    a[3] = e3 + o3;
    a[4] = e3 - o3;
  }
}

// ---------------------------------------------------------------------------
// The vector kernels, each for both signs and with its result times `scale`:
// complex transforms of 8 to 64 points on the caller's interleaved array; real DFTs
// of n = 16, 32 or 64 values; cosine transforms of 16 and 32 values (index 0 times
// scale0, the others times scale, on the output for sign -1 and the input for +1).
void short_fft8(int sign, double* a, double scale);
void short_fft16(int sign, double* a, double scale);
void short_fft32(int sign, double* a, double scale);
void short_fft64(int sign, double* a, double scale);
void real_dft_short(std::size_t n, int sign, double* a, double scale);
void cosine16(int sign, double* a, double scale0, double scale);
void cosine32(int sign, double* a, double scale0, double scale);

}  // namespace vectkit::internal
