// The real DFT's and the cosine transforms' O(n) passes around the half-length
// complex transform, four k at a time in vector lanes with their mirrors h - k.
#include "vectkit/transforms/fft_real_passes_internal.h"

#include <cstddef>

#include "vectkit/transforms/fft_vector_internal.h"
#include "vectkit/transforms/pass_attributes_internal.h"
#include "vectkit/transforms/transform_constants_internal.h"

namespace vectkit::internal {

using std::size_t;

namespace {

// Stores a block of four k, (ur, ui) at k0, and its mirror, (wr, wi) at j0 in
// reverse order.
VK_INLINE void store_mirrored(double* zr, double* zi, size_t k0, size_t j0, const V4& ur, const V4& ui, const V4& wr,
                              const V4& wi) {
  store4(zr + k0, ur);
  store4(zi + k0, ui);
  store4(zr + j0, reverse4(wr));
  store4(zi + j0, reverse4(wi));
}

}  // namespace

// ---------------------------------------------------------------------------
// Real DFT.

// Forward post-pass: Z (zr, zi) to the packed layout in a.
VK_CLONES void real_forward_post(size_t n, const double* VK_RESTRICT zr, const double* VK_RESTRICT zi,
                                 const double* VK_RESTRICT cs, double* VK_RESTRICT a, double scale) {
  const size_t h = n / 2;
  const size_t count = n / 4 + 1;
  const double* c = cs;
  const double* s = cs + count;
  const double half = 0.5 * scale;
  a[0] = scale * (zr[0] + zi[0]);
  a[1] = scale * (zr[0] - zi[0]);
  // Four k at a time with their mirrors h - k, as long as the two blocks stay apart;
  // the few k up to h/2 that remain go one by one.
  size_t k0 = 1;
  for (; k0 + 3 < h / 2; k0 += 4) {
    const size_t j0 = h - k0 - 3;  // lowest mirror index of the block
    const V4 pr = load4(zr + k0), pi = load4(zi + k0);
    const V4 mr = load_reversed4(zr + j0), mi = load_reversed4(zi + j0);
    V4 xr, xi, yr, yi;
    real_post_pair(pr, pi, mr, mi, load4(c + k0), load4(s + k0), half, xr, xi, yr, yi);
    V4 lo, hi;
    zip4(xr, xi, lo, hi);
    store4(a + 2 * k0, lo);
    store4(a + 2 * k0 + 4, hi);
    zip4_reversed(yr, yi, lo, hi);
    store4(a + 2 * j0, lo);
    store4(a + 2 * j0 + 4, hi);
  }
  for (size_t k = k0; k <= h / 2; ++k) {
    const size_t j = h - k;
    real_post_pair(zr[k], zi[k], zr[j], zi[j], c[k], s[k], half, a[2 * k], a[2 * k + 1], a[2 * j], a[2 * j + 1]);
  }
}

VK_CLONES void real_inverse_pre(size_t n, const double* VK_RESTRICT a, const double* VK_RESTRICT cs,
                                double* VK_RESTRICT zr, double* VK_RESTRICT zi) {
  const size_t h = n / 2;
  const size_t count = n / 4 + 1;
  const double* c = cs;
  const double* s = cs + count;
  zr[0] = 0.5 * (a[0] + a[1]);
  zi[0] = 0.5 * (a[0] - a[1]);
  // Blocked as in real_forward_post.
  size_t k0 = 1;
  for (; k0 + 3 < h / 2; k0 += 4) {
    const size_t j0 = h - k0 - 3;
    V4 xr, xi, yr, yi;
    unzip4(load4(a + 2 * k0), load4(a + 2 * k0 + 4), xr, xi);
    load_unzipped_reversed(a + 2 * j0, yr, yi);
    V4 ur, ui, wr, wi;
    real_pre_pair(xr, xi, yr, yi, load4(c + k0), load4(s + k0), ur, ui, wr, wi);
    store_mirrored(zr, zi, k0, j0, ur, ui, wr, wi);
  }
  for (size_t k = k0; k <= h / 2; ++k) {
    const size_t j = h - k;
    real_pre_pair(a[2 * k], a[2 * k + 1], a[2 * j], a[2 * j + 1], c[k], s[k], zr[k], zi[k], zr[j], zi[j]);
  }
}

// ---------------------------------------------------------------------------
// Cosine transforms.

// Gathers v into the split halves z[m] = v[2m] + i v[2m+1] (n >= 4). Group m of
// four inputs, a[4m .. 4m+3], is (zr[m], zi[h-1-m], zi[m], zr[h-1-m]): four groups
// transposed give four values of each, two of them in mirrored order.
VK_CLONES void dct2_pre(size_t n, const double* VK_RESTRICT a, double* VK_RESTRICT zr, double* VK_RESTRICT zi) {
  const size_t h = n / 2;
  // h / 2 = n / 4 is a multiple of 4 from the 64 values the pass starts at.
  for (size_t m = 0; m < h / 2; m += 4) {
    V4 g0 = load4(a + 4 * m), g1 = load4(a + 4 * m + 4), g2 = load4(a + 4 * m + 8), g3 = load4(a + 4 * m + 12);
    transpose4(g0, g1, g2, g3);
    const size_t j0 = h - 4 - m;  // lowest mirror index of the block
    store4(zr + m, g0);
    store4(zi + m, g2);
    store4(zi + j0, reverse4(g1));
    store4(zr + j0, reverse4(g3));
  }
}

// Y from V: with W = exp(-2 pi i / n), V[k] = E + W^k O and V[h-k] = conj(E - W^k O)
// from the half-length result Z; then Y[k] = Re(T^k V[k]), Y[n-k] = -Im(T^k V[k]).
// Four k at a time with their mirrors h - k while the two blocks stay apart, as in
// real_forward_post.

VK_CLONES void dct2_post(size_t n, const double* VK_RESTRICT zr, const double* VK_RESTRICT zi,
                         const double* VK_RESTRICT rc, const double* VK_RESTRICT sc, double* VK_RESTRICT a,
                         double scale0, double scale) {
  const size_t h = n / 2;
  const size_t rcount = n / 4 + 1;
  const size_t scount = n / 2 + 1;
  const double* c = rc;            // cos(2 pi k / n)
  const double* s = rc + rcount;   // sin(2 pi k / n)
  const double* tc = sc;           // cos(pi k / 2n)
  const double* ts = sc + scount;  // sin(pi k / 2n)
  const double half = 0.5 * scale;
  constexpr double root = kHalfRoot;
  a[0] = scale0 * (zr[0] + zi[0]);
  a[h] = scale * tc[h] * (zr[0] - zi[0]);
  size_t k0 = 1;
  for (; k0 + 3 < h / 2; k0 += 4) {
    const size_t j0 = h - k0 - 3;  // lowest mirror index of the block
    const V4 pr = load4(zr + k0), pi = load4(zi + k0);
    const V4 mr = load_reversed4(zr + j0), mi = load_reversed4(zi + j0);
    V4 vr, vi, ur, ui;
    dct2_pair(pr, pi, mr, mi, load4(c + k0), load4(s + k0), half, vr, vi, ur, ui);
    const V4 tck = load4(tc + k0), tsk = load4(ts + k0);
    V4 yk, ynk;
    dct2_shift(vr, vi, tck, tsk, yk, ynk);
    // The shift at h - k is pi/4 less that at k: tc[h-k] = r (tck + tsk) and
    // ts[h-k] = r (tck - tsk) with r = sqrt(1/2), one table stream fewer.
    const V4 pu = root * (ur + ui), mu = root * (ur - ui);
    const V4 br = tck * pu + tsk * mu, bi = tsk * pu - tck * mu;
    store4(a + k0, yk);
    store4(a + n - k0 - 3, reverse4(ynk));
    store4(a + j0, reverse4(br));
    store4(a + h + k0, -bi);
  }
  for (size_t k = k0; k <= h / 2; ++k) {
    const size_t j = h - k;
    double vr, vi, ur, ui;
    dct2_pair(zr[k], zi[k], zr[j], zi[j], c[k], s[k], half, vr, vi, ur, ui);
    dct2_shift(vr, vi, tc[k], ts[k], a[k], a[n - k]);
    dct2_shift(ur, ui, tc[j], ts[j], a[j], a[n - j]);
  }
}

VK_CLONES void dct3_pre(size_t n, const double* VK_RESTRICT a, const double* VK_RESTRICT rc,
                        const double* VK_RESTRICT sc, double* VK_RESTRICT zr, double* VK_RESTRICT zi, double scale0,
                        double scale) {
  const size_t h = n / 2;
  const size_t rcount = n / 4 + 1;
  const size_t scount = n / 2 + 1;
  const double* c = rc;
  const double* s = rc + rcount;
  const double* tc = sc;
  const double* ts = sc + scount;
  // V'[0] = a[0], V'[h] = a[h] / sqrt(2) (real); Zin[0] = (V'0 + V'h) + i (V'0 - V'h).
  const double half = 0.5 * scale;
  const double half_root = kHalfRoot * half;
  const double a0 = scale0 * a[0];
  const double vh = scale * tc[h] * a[h];
  zr[0] = a0 + vh;
  zi[0] = a0 - vh;
  size_t k0 = 1;
  for (; k0 + 3 < h / 2; k0 += 4) {
    const size_t j0 = h - k0 - 3;
    const V4 xk = load4(a + k0), xnk = load_reversed4(a + n - k0 - 3);
    const V4 xj = load_reversed4(a + j0), xnj = load4(a + h + k0);
    const V4 tck = load4(tc + k0), tsk = load4(ts + k0);
    V4 ar, ai;
    dct3_shift(xk, xnk, tck, tsk, half, ar, ai);
    // The shift at h - k from that at k, as in dct2_post.
    const V4 px = half_root * (xj + xnj), mx = half_root * (xj - xnj);
    const V4 br = tck * px + tsk * mx, bi = tck * mx - tsk * px;
    V4 ur, ui, wr, wi;
    dct3_pair(ar, ai, br, bi, load4(c + k0), load4(s + k0), ur, ui, wr, wi);
    store_mirrored(zr, zi, k0, j0, ur, ui, wr, wi);
  }
  for (size_t k = k0; k <= h / 2; ++k) {
    const size_t j = h - k;
    double ar, ai, br, bi;
    dct3_shift(a[k], a[n - k], tc[k], ts[k], half, ar, ai);
    dct3_shift(a[j], a[n - j], tc[j], ts[j], half, br, bi);
    dct3_pair(ar, ai, br, bi, c[k], s[k], zr[k], zi[k], zr[j], zi[j]);
  }
}

// Scatters v (v[2m] = zr[m], v[2m+1] = zi[m]) to Y[2j] = v[j], Y[2j+1] = v[n-1-j]:
// the inverse of dct2_pre's grouping, group m of the output being
// (zr[m], zi[h-1-m], zi[m], zr[h-1-m]).
VK_CLONES void dct3_post(size_t n, const double* VK_RESTRICT zr, const double* VK_RESTRICT zi, double* VK_RESTRICT a) {
  const size_t h = n / 2;
  // h / 2 = n / 4 is a multiple of 4 from the 64 values the pass starts at.
  for (size_t m = 0; m < h / 2; m += 4) {
    const size_t j0 = h - 4 - m;
    V4 g0 = load4(zr + m), g1 = load_reversed4(zi + j0), g2 = load4(zi + m), g3 = load_reversed4(zr + j0);
    transpose4(g0, g1, g2, g3);
    store4(a + 4 * m, g0);
    store4(a + 4 * m + 4, g1);
    store4(a + 4 * m + 8, g2);
    store4(a + 4 * m + 12, g3);
  }
}

}  // namespace vectkit::internal
