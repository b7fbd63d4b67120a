// Our FFT: a split-format (separate real and imaginary arrays) Stockham radix-4
// complex transform, and the real DFT and the cosine transforms built on a complex
// transform of half their length plus one O(n) pass before or after it.
//
// Layout of the table `w` for a complex transform of P points:
//   [pass twiddles: for each radix-4 pass with m = len/4 > 1, six arrays of m
//    doubles (re, im of W^p, W^2p, W^3p)] [scratch: two split buffers]
// The real DFT adds cos/sin(2 pi k / n) for k <= n/4, the cosine transform also
// cos/sin(pi k / 2n) for k <= n/2, both ahead of the scratch.
// ip[0] holds the length the table was built for; 0 means "not built".
#include <transforms/fft_package.h>
#include <transforms/fft_package_internal.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// ---------------------------------------------------------------------------
// Portable runtime dispatch: the hot functions are compiled twice on x86-64 GCC,
// once for the baseline and once for AVX2/FMA, and the loader picks one. Clang
// and other targets get the baseline only.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(VECTKIT_NO_CLONES)
#define VK_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define VK_CLONES
#endif

#if defined(__GNUC__)
#define VK_INLINE inline __attribute__((always_inline))
#define VK_RESTRICT __restrict
#else
#define VK_INLINE inline
#define VK_RESTRICT
#endif

using std::size_t;

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// ---------------------------------------------------------------------------
// Plan of the complex transform: the passes and the size of their twiddles.

// Doubles of twiddles for a P-point transform (P a power of two).
size_t twiddle_size(size_t points) {
  size_t total = 0;
  for (size_t len = points; len >= 4; len /= 4) {
    const size_t m = len / 4;
    if (m > 1) total += 6 * m;
  }
  return total;
}

// Fills the twiddles for the forward (exp(-i...)) transform. Angles are taken in
// long double so the tables carry no error of their own beyond the final rounding.
void build_twiddles(size_t points, double* tw) {
  for (size_t len = points; len >= 4; len /= 4) {
    const size_t m = len / 4;
    if (m == 1) continue;
    for (size_t r = 1; r <= 3; ++r) {
      double* re = tw + 2 * (r - 1) * m;
      double* im = re + m;
      for (size_t p = 0; p < m; ++p) {
        const long double angle = 2 * kPi * static_cast<long double>(r * p) / static_cast<long double>(len);
        re[p] = static_cast<double>(std::cos(angle));
        im[p] = static_cast<double>(-std::sin(angle));
      }
    }
    tw += 6 * m;
  }
}

// ---------------------------------------------------------------------------
// Passes. One Stockham step maps x to y: with the current sub-length len = 4m and
// stride s (len * s = P), the four inputs q + s(p + r m) become the outputs
// q + s(4p + r), the output r multiplied by W_len^(r p). IS and OS are the element
// strides of input and output: 1 for split arrays, 2 for the real or imaginary
// parts of interleaved complex data, which lets the first pass read the caller's
// array and the last pass write it without separate copies.

template <size_t IS, size_t OS>
VK_INLINE void radix4_body(size_t m, size_t s, const double* VK_RESTRICT xr, const double* VK_RESTRICT xi,
                           double* VK_RESTRICT yr, double* VK_RESTRICT yi, const double* VK_RESTRICT tw) {
  const double* w1r = tw;
  const double* w1i = tw + m;
  const double* w2r = tw + 2 * m;
  const double* w2i = tw + 3 * m;
  const double* w3r = tw + 4 * m;
  const double* w3i = tw + 5 * m;
  const size_t sm = s * m;
  for (size_t p = 0; p < m; ++p) {
    const double c1 = w1r[p], s1 = w1i[p];
    const double c2 = w2r[p], s2 = w2i[p];
    const double c3 = w3r[p], s3 = w3i[p];
    const double* ar = xr + IS * s * p;
    const double* ai = xi + IS * s * p;
    double* or_ = yr + OS * 4 * s * p;
    double* oi = yi + OS * 4 * s * p;
    for (size_t q = 0; q < s; ++q) {
      const size_t i0 = IS * q, i1 = IS * (q + sm), i2 = IS * (q + 2 * sm), i3 = IS * (q + 3 * sm);
      const double t0r = ar[i0] + ar[i2], t0i = ai[i0] + ai[i2];
      const double t1r = ar[i0] - ar[i2], t1i = ai[i0] - ai[i2];
      const double t2r = ar[i1] + ar[i3], t2i = ai[i1] + ai[i3];
      const double t3r = ar[i1] - ar[i3], t3i = ai[i1] - ai[i3];
      // X1 = t1 - i t3, X2 = t0 - t2, X3 = t1 + i t3 (forward sign).
      const double x1r = t1r + t3i, x1i = t1i - t3r;
      const double x2r = t0r - t2r, x2i = t0i - t2i;
      const double x3r = t1r - t3i, x3i = t1i + t3r;
      const size_t o0 = OS * q, o1 = OS * (q + s), o2 = OS * (q + 2 * s), o3 = OS * (q + 3 * s);
      or_[o0] = t0r + t2r;
      oi[o0] = t0i + t2i;
      or_[o1] = c1 * x1r - s1 * x1i;
      oi[o1] = c1 * x1i + s1 * x1r;
      or_[o2] = c2 * x2r - s2 * x2i;
      oi[o2] = c2 * x2i + s2 * x2r;
      or_[o3] = c3 * x3r - s3 * x3i;
      oi[o3] = c3 * x3i + s3 * x3r;
    }
  }
}

// The last radix-4 pass (len = 4): every twiddle is 1; the result is scaled.
template <size_t OS>
VK_INLINE void radix4_last_body(size_t s, const double* VK_RESTRICT xr, const double* VK_RESTRICT xi,
                                double* VK_RESTRICT yr, double* VK_RESTRICT yi, double scale) {
  for (size_t q = 0; q < s; ++q) {
    const double t0r = xr[q] + xr[q + 2 * s], t0i = xi[q] + xi[q + 2 * s];
    const double t1r = xr[q] - xr[q + 2 * s], t1i = xi[q] - xi[q + 2 * s];
    const double t2r = xr[q + s] + xr[q + 3 * s], t2i = xi[q + s] + xi[q + 3 * s];
    const double t3r = xr[q + s] - xr[q + 3 * s], t3i = xi[q + s] - xi[q + 3 * s];
    yr[OS * q] = scale * (t0r + t2r);
    yi[OS * q] = scale * (t0i + t2i);
    yr[OS * (q + s)] = scale * (t1r + t3i);
    yi[OS * (q + s)] = scale * (t1i - t3r);
    yr[OS * (q + 2 * s)] = scale * (t0r - t2r);
    yi[OS * (q + 2 * s)] = scale * (t0i - t2i);
    yr[OS * (q + 3 * s)] = scale * (t1r - t3i);
    yi[OS * (q + 3 * s)] = scale * (t1i + t3r);
  }
}

// The radix-2 pass that ends a transform of 2^odd points (len = 2), scaled.
template <size_t OS>
VK_INLINE void radix2_last_body(size_t s, const double* VK_RESTRICT xr, const double* VK_RESTRICT xi,
                                double* VK_RESTRICT yr, double* VK_RESTRICT yi, double scale) {
  for (size_t q = 0; q < s; ++q) {
    const double ar = xr[q], ai = xi[q], br = xr[q + s], bi = xi[q + s];
    yr[OS * q] = scale * (ar + br);
    yi[OS * q] = scale * (ai + bi);
    yr[OS * (q + s)] = scale * (ar - br);
    yi[OS * (q + s)] = scale * (ai - bi);
  }
}

// The dispatched entry points, one per pass shape. The first pass has stride 1, so
// its loop runs across butterflies; short strides are made constants so the inner
// loop unrolls into whole vectors instead of a vector loop that runs once.
VK_CLONES void radix4_first(size_t m, const double* VK_RESTRICT xr, const double* VK_RESTRICT xi, size_t in_stride,
                            double* VK_RESTRICT yr, double* VK_RESTRICT yi, const double* VK_RESTRICT tw) {
  if (in_stride == 2) {
    radix4_body<2, 1>(m, 1, xr, xi, yr, yi, tw);
  } else {
    radix4_body<1, 1>(m, 1, xr, xi, yr, yi, tw);
  }
}

VK_CLONES void radix4_pass(size_t m, size_t s, const double* VK_RESTRICT xr, const double* VK_RESTRICT xi,
                           double* VK_RESTRICT yr, double* VK_RESTRICT yi, const double* VK_RESTRICT tw) {
  if (s == 4) {
    radix4_body<1, 1>(m, 4, xr, xi, yr, yi, tw);
  } else if (s == 16) {
    radix4_body<1, 1>(m, 16, xr, xi, yr, yi, tw);
  } else {
    radix4_body<1, 1>(m, s, xr, xi, yr, yi, tw);
  }
}

VK_CLONES void radix4_last(size_t s, const double* VK_RESTRICT xr, const double* VK_RESTRICT xi, double* VK_RESTRICT yr,
                           double* VK_RESTRICT yi, size_t out_stride, double scale) {
  if (out_stride == 2) {
    radix4_last_body<2>(s, xr, xi, yr, yi, scale);
  } else {
    radix4_last_body<1>(s, xr, xi, yr, yi, scale);
  }
}

VK_CLONES void radix2_last(size_t s, const double* VK_RESTRICT xr, const double* VK_RESTRICT xi, double* VK_RESTRICT yr,
                           double* VK_RESTRICT yi, size_t out_stride, double scale) {
  if (out_stride == 2) {
    radix2_last_body<2>(s, xr, xi, yr, yi, scale);
  } else {
    radix2_last_body<1>(s, xr, xi, yr, yi, scale);
  }
}

VK_CLONES void deinterleave(size_t points, const double* VK_RESTRICT re_in, const double* VK_RESTRICT im_in,
                            double* VK_RESTRICT re, double* VK_RESTRICT im) {
  for (size_t j = 0; j < points; ++j) {
    re[j] = re_in[2 * j];
    im[j] = im_in[2 * j];
  }
}

// Complex data as the passes see it: real and imaginary parts with an element
// stride (1 split, 2 interleaved).
struct Stream {
  const double* re;
  const double* im;
  size_t stride;
};
struct Sink {
  double* re;
  double* im;
  size_t stride;
};

int pass_count(size_t points) {
  int count = 0;
  size_t len = points;
  for (; len >= 4; len /= 4) ++count;
  return len == 2 ? count + 1 : count;
}

// Forward transform of P >= 2 points from `in` to `out`, result times `scale`.
// bufs[b] = {re, im} are the two scratch buffers; `in` may be bufs[0] itself, any
// other input must not overlap them. With out == nullptr the result stays in a
// scratch buffer, whose index is returned; otherwise -1 is returned.
// The inverse sign is had by exchanging re and im in `in`, `out` and `bufs`, since
// DFT+(x) = swap(DFT-(swap(x))).
int fft_forward(size_t points, Stream in, const Sink* out, double scale, double* const bufs[2][2], const double* tw) {
  const int passes = pass_count(points);
  int next = in.re == bufs[0][0] ? 1 : 0;  // scratch buffer the next pass writes
  if (passes == 1 && next == 0) {
    // A single pass would read and write the caller's array: go through scratch.
    deinterleave(points, in.re, in.im, bufs[0][0], bufs[0][1]);
    in = {bufs[0][0], bufs[0][1], 1};
    next = 1;
  }
  Stream src = in;
  int last_buf = -1;
  size_t s = 1;
  size_t len = points;
  for (int pass = 0; pass < passes; ++pass) {
    const bool last = pass == passes - 1;
    Sink dst = {bufs[next][0], bufs[next][1], 1};
    if (last && out != nullptr) {
      dst = *out;
    } else if (last) {
      last_buf = next;
    }
    if (len == 2) {
      radix2_last(s, src.re, src.im, dst.re, dst.im, dst.stride, scale);
    } else if (len == 4) {
      radix4_last(s, src.re, src.im, dst.re, dst.im, dst.stride, scale);
    } else if (s == 1) {
      radix4_first(len / 4, src.re, src.im, src.stride, dst.re, dst.im, tw);
    } else {
      radix4_pass(len / 4, s, src.re, src.im, dst.re, dst.im, tw);
    }
    if (len > 4) tw += 6 * (len / 4);
    len = len == 2 ? 1 : len / 4;
    s *= 4;
    src = {dst.re, dst.im, 1};
    next ^= 1;
  }
  return last_buf;
}

// ---------------------------------------------------------------------------
// Table access shared by the three operations.

// A complex transform's view of its part of the table.
struct Half {
  size_t points;      // complex points of the inner transform
  const double* tw;   // its pass twiddles
  double* buf[2][2];  // [buffer][re/im] scratch of `points` doubles each
};

// The four scratch arrays are spaced a few cache lines more than their length
// apart. Without that, for long transforms they start at the same offset modulo the
// 4 KiB of an L1 way, and a pass's 16 streams (4 reads and 4 writes per array) all
// compete for one cache set.
constexpr size_t kScratchPad = 24;

size_t scratch_size(size_t points) { return 4 * (points + kScratchPad); }

Half half_view(size_t points, double* w, size_t extra) {
  Half h;
  h.points = points;
  h.tw = w;
  double* scratch = w + twiddle_size(points) + extra;
  const size_t step = points + kScratchPad;
  h.buf[0][0] = scratch;
  h.buf[0][1] = scratch + step;
  h.buf[1][0] = scratch + 2 * step;
  h.buf[1][1] = scratch + 3 * step;
  return h;
}

// Runs the inner transform with the given sign from `in` (interleaved or bufs[0])
// to the interleaved `out`, or, with out == nullptr, into scratch, returning there
// the split result through `re`, `im`.
void run_half(const Half& h, int sign, Stream in, Sink* out, double scale, const double** re, const double** im) {
  if (sign < 0) {
    const int at = fft_forward(h.points, in, out, scale, h.buf, h.tw);
    if (at >= 0) {
      *re = h.buf[at][0];
      *im = h.buf[at][1];
    }
  } else {
    double* const swapped[2][2] = {{h.buf[0][1], h.buf[0][0]}, {h.buf[1][1], h.buf[1][0]}};
    const Stream sin = {in.im, in.re, in.stride};
    Sink sout;
    if (out != nullptr) sout = {out->im, out->re, out->stride};
    const int at = fft_forward(h.points, sin, out != nullptr ? &sout : nullptr, scale, swapped, h.tw);
    if (at >= 0) {
      *re = h.buf[at][0];
      *im = h.buf[at][1];
    }
  }
}

// cos/sin(2 pi k / n) for 0 <= k <= n/4: the half-length twiddles of the real DFT.
size_t real_twiddle_size(size_t n) { return 2 * (n / 4 + 1); }

void build_real_twiddles(size_t n, double* t) {
  const size_t count = n / 4 + 1;
  for (size_t k = 0; k < count; ++k) {
    const long double angle = 2 * kPi * static_cast<long double>(k) / static_cast<long double>(n);
    t[k] = static_cast<double>(std::cos(angle));
    t[count + k] = static_cast<double>(std::sin(angle));
  }
}

// cos/sin(pi k / 2n) for 0 <= k <= n/2: the quarter-sample shifts of the DCT.
size_t shift_twiddle_size(size_t n) { return 2 * (n / 2 + 1); }

void build_shift_twiddles(size_t n, double* t) {
  const size_t count = n / 2 + 1;
  for (size_t k = 0; k < count; ++k) {
    const long double angle = kPi * static_cast<long double>(k) / static_cast<long double>(2 * n);
    t[k] = static_cast<double>(std::cos(angle));
    t[count + k] = static_cast<double>(std::sin(angle));
  }
}

// ---------------------------------------------------------------------------
// Real DFT. With h = n/2 and z[j] = a[2j] + i a[2j+1], Z = DFT_h(z) gives the even
// and odd halves E[k] = (Z[k] + conj Z[h-k]) / 2, O[k] = (Z[k] - conj Z[h-k]) / 2i,
// and X[k] = E[k] + W^k O[k], X[h-k] = conj(E[k] - W^k O[k]) with W = exp(+2 pi i/n).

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
  for (size_t k = 1; k <= h / 2; ++k) {
    const double pr = zr[k], pi = zi[k], mr = zr[h - k], mi = zi[h - k];
    const double er = half * (pr + mr), ei = half * (pi - mi);
    const double or_ = half * (pi + mi), oi = -half * (pr - mr);
    const double tr = c[k] * or_ - s[k] * oi, ti = c[k] * oi + s[k] * or_;
    a[2 * k] = er + tr;
    a[2 * k + 1] = ei + ti;
    a[2 * (h - k)] = er - tr;
    a[2 * (h - k) + 1] = ti - ei;
  }
}

// Inverse pre-pass: packed a to Zin (zr, zi), so that DFT-_h(Zin) interleaved is the
// result. Zin[k] = (S + i conj(W^k) D) / 2 with S = X[k] + conj X[h-k],
// D = X[k] - conj X[h-k].
VK_CLONES void real_inverse_pre(size_t n, const double* VK_RESTRICT a, const double* VK_RESTRICT cs,
                                double* VK_RESTRICT zr, double* VK_RESTRICT zi) {
  const size_t h = n / 2;
  const size_t count = n / 4 + 1;
  const double* c = cs;
  const double* s = cs + count;
  zr[0] = 0.5 * (a[0] + a[1]);
  zi[0] = 0.5 * (a[0] - a[1]);
  for (size_t k = 1; k <= h / 2; ++k) {
    const double xr = a[2 * k], xi = a[2 * k + 1];
    const double yr = a[2 * (h - k)], yi = a[2 * (h - k) + 1];
    const double sr = xr + yr, si = xi - yi;
    const double dr = xr - yr, di = xi + yi;
    // P = conj(W^k) D
    const double pr = c[k] * dr + s[k] * di, pi = c[k] * di - s[k] * dr;
    zr[k] = 0.5 * (sr - pi);
    zi[k] = 0.5 * (si + pr);
    zr[h - k] = 0.5 * (sr + pi);
    zi[h - k] = 0.5 * (pr - si);
  }
}

// ---------------------------------------------------------------------------
// Cosine transforms (Makhoul's reordering). DCT-II: v[j] = a[2j], v[n-1-j] = a[2j+1];
// V = DFT-_n(v) through the half-length transform; Y[k] = Re(T^k V[k]) and
// Y[n-k] = -Im(T^k V[k]) with T = exp(-i pi / 2n). DCT-III runs the same steps
// backwards on the Hermitian V'[k] = T^-k (a[k] - i a[n-k]) / 2, V'[0] = a[0].

// Gathers v into the split halves z[m] = v[2m] + i v[2m+1] (n >= 4).
VK_CLONES void dct2_pre(size_t n, const double* VK_RESTRICT a, double* VK_RESTRICT zr, double* VK_RESTRICT zi) {
  const size_t h = n / 2;
  for (size_t m = 0; m < h / 2; ++m) {
    zr[m] = a[4 * m];
    zi[m] = a[4 * m + 2];
  }
  for (size_t m = h / 2; m < h; ++m) {
    zr[m] = a[2 * n - 4 * m - 1];
    zi[m] = a[2 * n - 4 * m - 3];
  }
}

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
  a[0] = scale0 * (zr[0] + zi[0]);
  a[h] = scale * tc[h] * (zr[0] - zi[0]);
  for (size_t k = 1; k <= h / 2; ++k) {
    const double pr = zr[k], pi = zi[k], mr = zr[h - k], mi = zi[h - k];
    const double er = half * (pr + mr), ei = half * (pi - mi);
    const double or_ = half * (pi + mi), oi = -half * (pr - mr);
    // W^k O with W = exp(-2 pi i / n).
    const double tr = c[k] * or_ + s[k] * oi, ti = c[k] * oi - s[k] * or_;
    // V[k] = E + W^k O; V[h-k] = conj(E - W^k O).
    const double vr = er + tr, vi = ei + ti;
    const double ur = er - tr, ui = ti - ei;
    // Y = Re / -Im of exp(-i pi k / 2n) V.
    const double ar = tc[k] * vr + ts[k] * vi, ai = tc[k] * vi - ts[k] * vr;
    const size_t j = h - k;
    const double br = tc[j] * ur + ts[j] * ui, bi = tc[j] * ui - ts[j] * ur;
    a[k] = ar;
    a[n - k] = -ai;
    a[j] = br;
    a[n - j] = -bi;
  }
}

// Builds Zin for the half-length inverse transform from the DCT-III input a.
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
  const double a0 = scale0 * a[0];
  const double vh = scale * tc[h] * a[h];
  zr[0] = a0 + vh;
  zi[0] = a0 - vh;
  for (size_t k = 1; k <= h / 2; ++k) {
    const size_t j = h - k;
    // A = V'[k] = exp(i pi k / 2n) (a[k] - i a[n-k]) / 2, B = V'[h-k] likewise.
    const double ar = half * (tc[k] * a[k] + ts[k] * a[n - k]);
    const double ai = half * (ts[k] * a[k] - tc[k] * a[n - k]);
    const double br = half * (tc[j] * a[j] + ts[j] * a[n - j]);
    const double bi = half * (ts[j] * a[j] - tc[j] * a[n - j]);
    // S = A + conj B, D = A - conj B, P = W^k D with W = exp(+2 pi i / n).
    const double sr = ar + br, si = ai - bi;
    const double dr = ar - br, di = ai + bi;
    const double pr = c[k] * dr - s[k] * di, pi = c[k] * di + s[k] * dr;
    zr[k] = sr - pi;
    zi[k] = si + pr;
    zr[j] = sr + pi;
    zi[j] = pr - si;
  }
}

// Scatters v (v[2m] = zr[m], v[2m+1] = zi[m]) to Y[2j] = v[j], Y[2j+1] = v[n-1-j].
VK_CLONES void dct3_post(size_t n, const double* VK_RESTRICT zr, const double* VK_RESTRICT zi, double* VK_RESTRICT a) {
  const size_t h = n / 2;
  for (size_t m = 0; m < h / 2; ++m) {
    a[4 * m] = zr[m];
    a[4 * m + 2] = zi[m];
  }
  for (size_t m = h / 2; m < h; ++m) {
    a[2 * n - 4 * m - 1] = zr[m];
    a[2 * n - 4 * m - 3] = zi[m];
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Sizes.

std::size_t complex_dft_work_size(int) { return 1; }
std::size_t real_dft_work_size(int) { return 1; }
std::size_t cosine_transform_work_size(int) { return 1; }

std::size_t complex_dft_table_size(int n2) {
  const size_t points = static_cast<size_t>(n2) / 2;
  return twiddle_size(points) + scratch_size(points);
}

std::size_t real_dft_table_size(int n) {
  const size_t h = static_cast<size_t>(n) / 2;
  return twiddle_size(h) + real_twiddle_size(static_cast<size_t>(n)) + scratch_size(h);
}

std::size_t cosine_transform_table_size(int n) {
  const size_t h = static_cast<size_t>(n) / 2;
  return twiddle_size(h) + real_twiddle_size(static_cast<size_t>(n)) + shift_twiddle_size(static_cast<size_t>(n)) +
         scratch_size(h);
}

// ---------------------------------------------------------------------------
// The three operations, in their scaled forms; the public ones scale by 1.

void complex_dft_scaled(int n2, int sign, double* a, int* ip, double* w, double scale) {
  const size_t points = static_cast<size_t>(n2) / 2;
  if (ip[0] != n2) {
    build_twiddles(points, w);
    ip[0] = n2;
  }
  if (points < 2) {  // one point is its own transform
    a[0] *= scale;
    a[1] *= scale;
    return;
  }
  const Half h = half_view(points, w, 0);
  Sink out = {a, a + 1, 2};
  run_half(h, sign, Stream{a, a + 1, 2}, &out, scale, nullptr, nullptr);
}

void real_dft_scaled(int n, int sign, double* a, int* ip, double* w, double scale) {
  const size_t len = static_cast<size_t>(n);
  const size_t h = len / 2;
  double* cs = w + twiddle_size(h);
  if (ip[0] != n) {
    build_twiddles(h, w);
    build_real_twiddles(len, cs);
    ip[0] = n;
  }
  if (len == 2) {
    const double x0 = a[0], x1 = a[1];
    const double f = sign > 0 ? scale : 0.5 * scale;
    a[0] = f * (x0 + x1);
    a[1] = f * (x0 - x1);
    return;
  }
  const Half half = half_view(h, w, real_twiddle_size(len));
  if (sign > 0) {
    const double* re = nullptr;
    const double* im = nullptr;
    run_half(half, +1, Stream{a, a + 1, 2}, nullptr, 1.0, &re, &im);
    real_forward_post(len, re, im, cs, a, scale);
  } else {
    real_inverse_pre(len, a, cs, half.buf[0][0], half.buf[0][1]);
    Sink out = {a, a + 1, 2};
    run_half(half, -1, Stream{half.buf[0][0], half.buf[0][1], 1}, &out, scale, nullptr, nullptr);
  }
}

void cosine_transform_scaled(int n, int sign, double* a, int* ip, double* w, double scale0, double scale) {
  const size_t len = static_cast<size_t>(n);
  const size_t h = len / 2;
  double* rc = w + twiddle_size(h);
  double* sc = rc + real_twiddle_size(len);
  if (ip[0] != n) {
    build_twiddles(h, w);
    build_real_twiddles(len, rc);
    build_shift_twiddles(len, sc);
    ip[0] = n;
  }
  if (len == 2) {
    // Too short for the reordering; cos(pi/4) is the only non-trivial factor.
    if (sign < 0) {
      const double x0 = a[0], x1 = a[1];
      a[0] = scale0 * (x0 + x1);
      a[1] = scale * sc[1] * (x0 - x1);
    } else {
      const double x0 = scale0 * a[0], x1 = scale * a[1];
      a[0] = x0 + sc[1] * x1;
      a[1] = x0 - sc[1] * x1;
    }
    return;
  }
  const Half half = half_view(h, w, real_twiddle_size(len) + shift_twiddle_size(len));
  const Stream gathered = {half.buf[0][0], half.buf[0][1], 1};
  const double* re = nullptr;
  const double* im = nullptr;
  if (sign < 0) {
    dct2_pre(len, a, half.buf[0][0], half.buf[0][1]);
    run_half(half, -1, gathered, nullptr, 1.0, &re, &im);
    dct2_post(len, re, im, rc, sc, a, scale0, scale);
  } else {
    dct3_pre(len, a, rc, sc, half.buf[0][0], half.buf[0][1], scale0, scale);
    run_half(half, +1, gathered, nullptr, 1.0, &re, &im);
    dct3_post(len, re, im, a);
  }
}

void complex_dft(int n2, int sign, double* a, int* ip, double* w) { complex_dft_scaled(n2, sign, a, ip, w, 1.0); }

void real_dft(int n, int sign, double* a, int* ip, double* w) { real_dft_scaled(n, sign, a, ip, w, 1.0); }

void cosine_transform(int n, int sign, double* a, int* ip, double* w) {
  cosine_transform_scaled(n, sign, a, ip, w, 1.0, 1.0);
}
