// The O(n) passes that make the real DFT and the cosine transforms of n = 2P
// values from the complex transform of P points (fft_real_passes.cpp), and the
// per-pair arithmetic they share with the short kernels, written once for doubles
// and for vectors.
#pragma once

#include <cstddef>

#include "vectkit/transforms/fft_vector_internal.h"
#include "vectkit/transforms/pass_attributes_internal.h"

namespace vectkit::internal {

// ---------------------------------------------------------------------------
// Real DFT. With h = n/2 and z[j] = a[2j] + i a[2j+1], Z = DFT_h(z) gives the even
// and odd halves E[k] = (Z[k] + conj Z[h-k]) / 2, O[k] = (Z[k] - conj Z[h-k]) / 2i,
// and X[k] = E[k] + W^k O[k], X[h-k] = conj(E[k] - W^k O[k]) with W = exp(+2 pi i/n).

// One mirrored pair of the forward post-pass, on doubles or vectors: Z[k] = (pr, pi)
// and Z[h-k] = (mr, mi) give X[k] = (xr, xi) and X[h-k] = (yr, yi), times 2 half;
// (c, s) is W^k. The inputs are taken by value, so the outputs may overwrite them.
template <class T>
VK_INLINE void real_post_pair(T pr, T pi, T mr, T mi, T c, T s, double half, T& xr, T& xi, T& yr, T& yi) {
  const T er = half * (pr + mr), ei = half * (pi - mi);
  const T or_ = half * (pi + mi), oi = half * (mr - pr);
  const T tr = c * or_ - s * oi, ti = c * oi + s * or_;
  xr = er + tr;
  xi = ei + ti;
  yr = er - tr;
  yi = ti - ei;
}

// Inverse pre-pass: packed a to Zin (zr, zi), so that DFT-_h(Zin) interleaved is the
// result. Zin[k] = (S + i conj(W^k) D) / 2 with S = X[k] + conj X[h-k],
// D = X[k] - conj X[h-k].

// One mirrored pair of it, on doubles or vectors: X[k] = (xr, xi) and X[h-k] =
// (yr, yi) give Zin[k] = (zr, zi) and Zin[h-k] = (wr, wi); (c, s) is W^k.
template <class T>
VK_INLINE void real_pre_pair(T xr, T xi, T yr, T yi, T c, T s, T& zr, T& zi, T& wr, T& wi) {
  const T sr = xr + yr, si = xi - yi;
  const T dr = xr - yr, di = xi + yi;
  const T pr = c * dr + s * di, pi = c * di - s * dr;  // P = conj(W^k) D
  zr = 0.5 * (sr - pi);
  zi = 0.5 * (si + pr);
  wr = 0.5 * (sr + pi);
  wi = 0.5 * (pr - si);
}

// ---------------------------------------------------------------------------
// Cosine transforms (Makhoul's reordering). DCT-II: v[j] = a[2j], v[n-1-j] = a[2j+1];
// V = DFT-_n(v) through the half-length transform; Y[k] = Re(T^k V[k]) and
// Y[n-k] = -Im(T^k V[k]) with T = exp(-i pi / 2n). DCT-III runs the same steps
// backwards on the Hermitian V'[k] = T^-k (a[k] - i a[n-k]) / 2, V'[0] = a[0].

// The DCT-II's Y from V: with W = exp(-2 pi i / n), V[k] = E + W^k O and
// V[h-k] = conj(E - W^k O) from the half-length result Z; then Y[k] = Re(T^k V[k]),
// Y[n-k] = -Im(T^k V[k]).

// The first step on doubles or vectors: Z[k] = (pr, pi) and Z[h-k] = (mr, mi) give
// V[k] = (vr, vi) and V[h-k] = (ur, ui), times 2 half; (c, s) is W^-k.
template <class T>
VK_INLINE void dct2_pair(T pr, T pi, T mr, T mi, T c, T s, double half, T& vr, T& vi, T& ur, T& ui) {
  const T er = half * (pr + mr), ei = half * (pi - mi);
  const T or_ = half * (pi + mi), oi = half * (mr - pr);
  const T tr = c * or_ + s * oi, ti = c * oi - s * or_;
  vr = er + tr;
  vi = ei + ti;
  ur = er - tr;
  ui = ti - ei;
}

// The second: Y[k] = y and Y[n-k] = y_mirror from V[k] = (vr, vi); (tc, ts) is T^-k.
template <class T>
VK_INLINE void dct2_shift(T vr, T vi, T tc, T ts, T& y, T& y_mirror) {
  y = tc * vr + ts * vi;
  y_mirror = ts * vr - tc * vi;
}

// Builds Zin for the half-length inverse transform from the DCT-III input a: with
// A = V'[k] = exp(i pi k / 2n) (a[k] - i a[n-k]) / 2 and B = V'[h-k] likewise,
// S = A + conj B, D = A - conj B, P = W^k D with W = exp(+2 pi i / n),
// Zin[k] = S + i P and Zin[h-k] = conj(S - i P); blocked as dct2_post.

// The first step on doubles or vectors: A = (ar, ai) from x = a[k] and x_mirror =
// a[n-k], times 2 half; (tc, ts) is T^-k.
template <class T>
VK_INLINE void dct3_shift(T x, T x_mirror, T tc, T ts, double half, T& ar, T& ai) {
  ar = half * (tc * x + ts * x_mirror);
  ai = half * (ts * x - tc * x_mirror);
}

// The second: Zin[k] = (zr, zi) and Zin[h-k] = (wr, wi) from A and B; (c, s) is W^k.
template <class T>
VK_INLINE void dct3_pair(T ar, T ai, T br, T bi, T c, T s, T& zr, T& zi, T& wr, T& wi) {
  const T sr = ar + br, si = ai - bi;
  const T dr = ar - br, di = ai + bi;
  const T pr = c * dr - s * di, pi = c * di + s * dr;
  zr = sr - pi;
  zi = si + pr;
  wr = sr + pi;
  wi = pr - si;
}

// ---------------------------------------------------------------------------
// The passes, from 64 values on (the shorter lengths have kernels of their own).
// cs is the real DFT's table (cos, then sin, of 2 pi k / n for k <= n/4), rc the
// same for the cosine transforms, sc their quarter-sample shifts (cos, then sin, of
// pi k / 2n for k <= n/2).

// Real DFT, forward: the half-length result Z (zr, zi) to the packed layout in a,
// times `scale`.
void real_forward_post(std::size_t n, const double* zr, const double* zi, const double* cs, double* a, double scale);

// Real DFT, inverse: packed a to Zin (zr, zi), so that DFT-_h(Zin) interleaved is
// the result.
void real_inverse_pre(std::size_t n, const double* a, const double* cs, double* zr, double* zi);

// DCT-II: gathers a into the split halves z; after the half-length transform,
// Y from Z into a, index 0 times scale0 and the others times scale.
void dct2_pre(std::size_t n, const double* a, double* zr, double* zi);
void dct2_post(std::size_t n, const double* zr, const double* zi, const double* rc, const double* sc, double* a,
               double scale0, double scale);

// DCT-III: Zin from a (index 0 times scale0, the others times scale); after the
// half-length transform, scatters v back into a.
void dct3_pre(std::size_t n, const double* a, const double* rc, const double* sc, double* zr, double* zi, double scale0,
              double scale);
void dct3_post(std::size_t n, const double* zr, const double* zi, double* a);

}  // namespace vectkit::internal
