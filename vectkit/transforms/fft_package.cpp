// Our FFT: a split-format (separate real and imaginary arrays) Stockham complex
// transform of radix-8 passes (radix 4 at the start and end where the length asks
// for it), and the real DFT and the cosine transforms built on a complex transform
// of half their length plus one O(n) pass before or after it. The shortest lengths
// are written out (up to 64 points complex and 64 values real, in registers on the
// caller's interleaved array; up to 32 values cosine), where the general machinery
// would cost more than the arithmetic.
//
// Everything a length needs (the plan of passes, its twiddles, the real and cosine
// twiddles) lives in a store of this file, one entry per power of two, built on the
// first call of that length and kept for the life of the process; all threads share
// it. Only the scratch the passes write is per thread. The caller's work area only
// carries the marker (ip[0], the length last seen); the caller's table is not used.
// So a call reads and writes nothing of the caller's but ip[0] and its array, and a
// length seen before (in the calling thread, for its scratch) allocates nothing.
//
// In reading order: the plan and its twiddles; butterflies; passes; the store and
// the transform that walks the passes; the real DFT's and the cosine transforms'
// passes; short lengths and the matrices of the batches; the operations, then
// their batch forms for the two-dimensional drivers.
#include "vectkit/transforms/fft_package.h"
#include "vectkit/transforms/fft_package_internal.h"
#include "vectkit/transforms/fft_vector_internal.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "platform/memory_hint.h"
#include "vectkit/transforms/thread_state_internal.h"

namespace vectkit {

namespace {

using std::size_t;
using namespace vectkit::internal;

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// ---------------------------------------------------------------------------
// Plan of the complex transform: radix-8 passes, ending in radix 4 (4, 4 when the
// exponent leaves 1 over) so that every pass after the first has a stride of at
// least 4 for the vector lanes. 2, 4 and 8 points are one pass.

constexpr int kMaxPasses = 16;

// Radices in pass order; returns their count.
int plan_radices(size_t points, int radix[kMaxPasses]) {
  int bits = 0;
  while ((size_t{1} << bits) < points) ++bits;
  int count = 0;
  if (bits <= 3) {
    if (bits > 0) radix[count++] = 1 << bits;
    return count;
  }
  int eights = bits / 3;
  int fours = 0;
  if (bits % 3 == 1) {
    eights -= 1;
    fours = 2;
  } else if (bits % 3 == 2) {
    fours = 1;
  }
  if (fours > 0) radix[count++] = 4;
  for (int i = 0; i < eights; ++i) radix[count++] = 8;
  for (int i = 1; i < fours; ++i) radix[count++] = 4;
  return count;
}

// Doubles of twiddles for a P-point transform: 2 (R - 1) m for each pass but the
// last (whose twiddles are all 1), with m = len / R.
size_t twiddle_size(size_t points, const int radix[], int passes) {
  size_t total = 0;
  size_t len = points;
  for (int i = 0; i + 1 < passes; ++i) {
    const size_t r = static_cast<size_t>(radix[i]);
    total += 2 * (r - 1) * (len / r);
    len /= r;
  }
  return total;
}

// Fills the twiddles for the forward (exp(-i...)) transform: per pass, re and im of
// W_len^(j p) for j = 1 .. R-1 and p < m, stored in the order the pass reads them.
// The first pass takes four p at a time into the vector lanes: per block of four p,
// for each j, four re then four im, from 64 points on in the lane order 0 2 1 3 of
// pass_lanes_p (two_pass, for 32 points, reads them in order). A later pass
// broadcasts one p at a time: per p, for each j, re then im. Either way a pass reads
// its twiddles as one sequential stream. Angles are taken in long double so the
// tables carry no error of their own beyond the final rounding.
void build_twiddles(size_t points, const int radix[], int passes, double* tw) {
  size_t len = points;
  for (int i = 0; i + 1 < passes; ++i) {
    const size_t r = static_cast<size_t>(radix[i]);
    const size_t m = len / r;
    for (size_t p = 0; p < m; ++p) {
      for (size_t j = 1; j < r; ++j) {
        const long double angle = 2 * kPi * static_cast<long double>(j * p) / static_cast<long double>(len);
        const size_t lane = points >= 64 && (p % 4 == 1 || p % 4 == 2) ? 3 - p % 4 : p % 4;
        const size_t at = i == 0 ? 2 * (r - 1) * (p - p % 4) + 8 * (j - 1) + lane : 2 * (r - 1) * p + 2 * (j - 1);
        const size_t im_step = i == 0 ? 4 : 1;
        tw[at] = static_cast<double>(std::cos(angle));
        tw[at + im_step] = static_cast<double>(-std::sin(angle));
      }
    }
    tw += 2 * (r - 1) * m;
    len /= r;
  }
}

// ---------------------------------------------------------------------------
// Butterflies: the forward DFT of R values in place, on scalars or vector lanes.

template <class T>
VK_INLINE void butterfly2(T* re, T* im) {
  const T ar = re[0], ai = im[0];
  re[0] = ar + re[1];
  im[0] = ai + im[1];
  re[1] = ar - re[1];
  im[1] = ai - im[1];
}

template <class T>
VK_INLINE void butterfly4(T& r0, T& i0, T& r1, T& i1, T& r2, T& i2, T& r3, T& i3) {
  const T t0r = r0 + r2, t0i = i0 + i2;
  const T t1r = r0 - r2, t1i = i0 - i2;
  const T t2r = r1 + r3, t2i = i1 + i3;
  const T t3r = r1 - r3, t3i = i1 - i3;
  r0 = t0r + t2r;
  i0 = t0i + t2i;
  r2 = t0r - t2r;
  i2 = t0i - t2i;
  // X1 = t1 - i t3, X3 = t1 + i t3.
  r1 = t1r + t3i;
  i1 = t1i - t3r;
  r3 = t1r - t3i;
  i3 = t1i + t3r;
}

template <class T>
VK_INLINE void butterfly4(T* re, T* im) {
  butterfly4(re[0], im[0], re[1], im[1], re[2], im[2], re[3], im[3]);
}

// Two 4-point DFTs of the even and odd inputs joined by W8^k = exp(-i pi k / 4).
template <class T>
VK_INLINE void butterfly8(T* re, T* im) {
  constexpr double h = 0.70710678118654752440;  // sqrt(1/2)
  T er[4] = {re[0], re[2], re[4], re[6]}, ei[4] = {im[0], im[2], im[4], im[6]};
  T orr[4] = {re[1], re[3], re[5], re[7]}, oi[4] = {im[1], im[3], im[5], im[7]};
  butterfly4(er, ei);
  butterfly4(orr, oi);
  // O1 *= (1 - i) h, O2 *= -i, O3 *= -(1 + i) h.
  const T o1r = h * (orr[1] + oi[1]), o1i = h * (oi[1] - orr[1]);
  const T o2r = oi[2], o2i = -orr[2];
  const T o3r = h * (oi[3] - orr[3]), o3i = -h * (oi[3] + orr[3]);
  re[0] = er[0] + orr[0];
  im[0] = ei[0] + oi[0];
  re[4] = er[0] - orr[0];
  im[4] = ei[0] - oi[0];
  re[1] = er[1] + o1r;
  im[1] = ei[1] + o1i;
  re[5] = er[1] - o1r;
  im[5] = ei[1] - o1i;
  re[2] = er[2] + o2r;
  im[2] = ei[2] + o2i;
  re[6] = er[2] - o2r;
  im[6] = ei[2] - o2i;
  re[3] = er[3] + o3r;
  im[3] = ei[3] + o3i;
  re[7] = er[3] - o3r;
  im[7] = ei[3] - o3i;
}

template <size_t R, class T>
VK_INLINE void butterfly(T* re, T* im) {
  if constexpr (R == 8) {
    butterfly8(re, im);
  } else if constexpr (R == 4) {
    butterfly4(re, im);
  } else {
    butterfly2(re, im);
  }
}

template <class T, class W>
VK_INLINE void twiddle(T& re, T& im, const W& wr, const W& wi) {
  const T r = re * wr - im * wi;
  im = re * wi + im * wr;
  re = r;
}

// ---------------------------------------------------------------------------
// Passes. One Stockham step maps x to y: with the current sub-length len = R m and
// stride s (len * s = P), the R inputs q + s(p + j m) become the outputs
// q + s(R p + j), output j multiplied by W_len^(j p).
//
// Complex data is split (real and imaginary arrays) between passes. The first pass
// may read, and the last pass write, the caller's interleaved array instead; an
// interleaved array can be "swapped" (imaginary part first), which is how the
// inverse transform runs through the forward passes.
// The first pass may also gather the cosine transform's reordered input itself
// (kGather, see load_gathered).
enum Layout { kSplit, kInterleaved, kSwapped, kGather };

// Loads 4 complex values at element e of a stream.
template <Layout L>
VK_INLINE void load_c4(const double* re, const double* im, size_t e, V4& r, V4& i) {
  if constexpr (L == kSplit) {
    r = load4(re + e);
    i = load4(im + e);
  } else {
    const V4 a = load4(re + 2 * e), b = load4(re + 2 * e + 4);
    if constexpr (L == kInterleaved) {
      unzip4(a, b, r, i);
    } else {
      unzip4(a, b, i, r);
    }
  }
}

template <Layout L>
VK_INLINE void store_c4(double* re, double* im, size_t e, const V4& r, const V4& i) {
  if constexpr (L == kSplit) {
    store4(re + e, r);
    store4(im + e, i);
  } else {
    V4 lo, hi;
    if constexpr (L == kInterleaved) {
      zip4(r, i, lo, hi);
    } else {
      zip4(i, r, lo, hi);
    }
    store4(re + 2 * e, lo);
    store4(re + 2 * e + 4, hi);
  }
}

// Vectors in the lane order 0 2 1 3, which is how 4 complex values of an interleaved
// stream separate into re and im, and join again, without crossing the halves of
// the vectors (which unzip4 and zip4 must do). The first pass takes its interleaved
// input so, and leaves its outputs so for an interleaved output (see pass_lanes_p).
//
// (a0 a1 a2 a3), (b0 b1 b2 b3) -> (a0 b0 a2 b2), (a1 b1 a3 b3); its own inverse.
VK_INLINE void pair_lanes(const V4& a, const V4& b, V4& lo, V4& hi) {
  lo = pair_even(a, b);
  hi = pair_odd(a, b);
}

// Elements e, e + 2, e + 1, e + 3 of an interleaved stream (addressed by its first
// double, x) into the lanes of r and i.
template <Layout L>
VK_INLINE void load_c4_0213(const double* x, size_t e, V4& r, V4& i) {
  static_assert(L != kSplit, "split loads take the lanes in order");
  L == kInterleaved ? pair_lanes(load4(x + 2 * e), load4(x + 2 * e + 4), r, i)
                    : pair_lanes(load4(x + 2 * e), load4(x + 2 * e + 4), i, r);
}

// Stores lanes holding elements e, e + 2, e + 1, e + 3 into an interleaved stream.
template <Layout L>
VK_INLINE void store_c4_0213(double* y, size_t e, const V4& r, const V4& i) {
  static_assert(L != kSplit, "split stores take the lanes in order");
  V4 lo, hi;
  L == kInterleaved ? pair_lanes(r, i, lo, hi) : pair_lanes(i, r, lo, hi);
  store4(y + 2 * e, lo);
  store4(y + 2 * e + 4, hi);
}

// Loads four values of the DCT-II's half-length input z straight from its n = 2h
// values a (a to end = a + n), in the grouping dct2_pre describes: z[e .. e+3] of
// the lower half, z[e] = a[4e] + i a[4e+2], or (`upper`) z[h/2 + e .. h/2 + e+3],
// z[h/2 + e] = end[-4e-1] + i end[-4e-3]. Each 32-byte group gives two values to
// this block and two to its mirror, so only the 16-byte halves used are loaded; the
// mirror block loads the others when its turn comes. The lanes take the values in
// the order e, e + 2, e + 1, e + 3, as load_c4_0213 does, at no cost here: it is
// which halves pair up. e must be a multiple of 4 below h/2. Only the first pass of
// a plan of three or more passes reads so.
VK_INLINE void load_gathered(const double* a, const double* end, size_t e, bool upper, V4& r, V4& i) {
  if (!upper) {
    const double* g = a + 4 * e;  // groups of e .. e+3 at g, g + 4, g + 8, g + 12
    r = pair_even(load2x2(g, g + 4), load2x2(g + 8, g + 12));
    i = pair_even(load2x2(g + 2, g + 6), load2x2(g + 10, g + 14));
  } else {
    const double* g = end - 4 * e - 4;  // group of e; that of e + l at g - 4 l
    r = pair_odd(load2x2(g + 2, g - 2), load2x2(g - 6, g - 10));
    i = pair_odd(load2x2(g, g - 4), load2x2(g - 8, g - 12));
  }
}

// A pass after the first (s >= 4, a multiple of 4): the lanes run along q, the
// twiddles are broadcast. A middle pass twiddles its outputs; the last one (m == 1)
// has no twiddles, and multiplies by `scale` if it is told to. Which of the three it
// is is a template parameter, so that no test of it stays inside the loops.
enum Step { kMiddle, kLast, kLastScaled };

// The scaling of a last pass's outputs: a no-op unless S is kLastScaled.
template <Step S>
VK_INLINE void scale_last(V4& re, V4& im, double scale) {
  if constexpr (S == kLastScaled) {
    re = scale * re;
    im = scale * im;
  }
}

// From 4096 points on, scratch between two passes is cut into segments of P / R
// doubles (R the radix of the pass that reads it), each followed by kSegmentPad
// unused doubles. A pass reads its R inputs one segment apart; at those lengths
// unpadded segments start at the same offset modulo 4 KiB, and the loads of a
// butterfly then compete for one set of the L1 cache. (Below, the padding measured
// slower.) The first pass reads, and the last writes, unpadded arrays.
constexpr size_t kSegmentPad = 8;
constexpr size_t kPadFrom = 4096;

// Offset of scratch element e written for a reader whose segments are 2^shift long,
// in padded scratch (Pad) or not. Padding is a template parameter of the passes so
// that the shorter lengths, which go without, pay nothing for it.
template <bool Pad>
VK_INLINE size_t padded(size_t e, unsigned shift) {
  if constexpr (Pad) {
    return e + (e >> shift) * kSegmentPad;
  } else {
    return e;
  }
}

// The pointer itself, which the compiler may no longer assume to be the same: loads
// through it are neither merged with earlier loads of the same address nor hoisted
// out of the loop that calls this.
template <class T>
VK_INLINE T* unproven(T* p) {
#if defined(__GNUC__)
  asm volatile("" : "+r"(p));
#endif
  return p;
}

// The radix-8 butterfly of a middle pass with lanes along q, twiddled and stored,
// in two halves of four outputs: the even ones from the sums x_j + x_{j+4},
// then the odd ones from the differences times W8^j. The second half loads its
// inputs again (they are in L1) instead of keeping them: all sixteen vectors of a
// whole butterfly fill the register file, and the twiddles and temporaries then
// spill. Each twiddle is broadcast from the table where it is used.
template <bool Pad>
VK_INLINE void butterfly8_q(const double* ar, const double* ai, size_t sm, const double* t, double* yr, double* yi,
                            size_t out0, size_t s, unsigned out_shift) {
  constexpr double h = 0.70710678118654752440;  // sqrt(1/2)
  VK_UNROLL8
  for (size_t half = 0; half < 2; ++half) {
    const double* br = half == 0 ? ar : unproven(ar);
    const double* bi = half == 0 ? ai : unproven(ai);
    V4 ur[4], ui[4];
    VK_UNROLL8
    for (size_t j = 0; j < 4; ++j) {
      const V4 xr = load4(br + j * sm), xi = load4(bi + j * sm);
      const V4 zr = load4(br + (j + 4) * sm), zi = load4(bi + (j + 4) * sm);
      ur[j] = half == 0 ? xr + zr : xr - zr;
      ui[j] = half == 0 ? xi + zi : xi - zi;
    }
    if (half == 1) {
      // W8^1 = (1 - i) h, W8^2 = -i, W8^3 = -(1 + i) h.
      const V4 r1 = h * (ur[1] + ui[1]), i1 = h * (ui[1] - ur[1]);
      const V4 r2 = ui[2], i2 = -ur[2];
      const V4 r3 = h * (ui[3] - ur[3]), i3 = -h * (ui[3] + ur[3]);
      ur[1] = r1;
      ui[1] = i1;
      ur[2] = r2;
      ui[2] = i2;
      ur[3] = r3;
      ui[3] = i3;
    }
    butterfly4(ur, ui);
    VK_UNROLL8
    for (size_t k = 0; k < 4; ++k) {
      const size_t j = 2 * k + half;  // output index
      if (j > 0) twiddle(ur[k], ui[k], splat4(t[2 * j - 2]), splat4(t[2 * j - 1]));
      const size_t e = padded<Pad>(out0 + j * s, out_shift);  // within one segment of the next pass
      store4(yr + e, ur[k]);
      store4(yi + e, ui[k]);
    }
  }
}

template <size_t R, Layout Out, Step S, bool Pad>
VK_INLINE void pass_lanes_q(size_t m, size_t s, const double* VK_RESTRICT xr, const double* VK_RESTRICT xi,
                            double* VK_RESTRICT yr, double* VK_RESTRICT yi, const double* VK_RESTRICT tw, double scale,
                            unsigned out_shift) {
  const size_t sm = s * m + (Pad ? kSegmentPad : 0);  // from one input segment to the next
  // Radix-8 middle passes go through butterfly8_q, except at s = 4 (one vector per
  // twiddle set), which measured no faster that way; nor did the last pass.
  if constexpr (R == 8 && S == kMiddle) {
    if (s != 4) {
      for (size_t p = 0; p < m; ++p) {
        const double* ar = xr + s * p;
        const double* ai = xi + s * p;
        const size_t out0 = R * s * p;
        for (size_t q = 0; q < s; q += 4) {
          const double* t = unproven(tw) + 2 * (R - 1) * p;
          butterfly8_q<Pad>(ar + q, ai + q, sm, t, yr, yi, out0 + q, s, out_shift);
        }
      }
      return;
    }
  }
  for (size_t p = 0; p < m; ++p) {
    double wr[R] = {}, wi[R] = {};
    if constexpr (S == kMiddle) {
      const double* t = tw + 2 * (R - 1) * p;
      VK_UNROLL8
      for (size_t j = 1; j < R; ++j) {
        wr[j] = t[2 * j - 2];
        wi[j] = t[2 * j - 1];
      }
    }
    const double* ar = xr + s * p;
    const double* ai = xi + s * p;
    const size_t out0 = R * s * p;
    for (size_t q = 0; q < s; q += 4) {
      V4 re[R], im[R];
      VK_UNROLL8
      for (size_t j = 0; j < R; ++j) {
        re[j] = load4(ar + q + j * sm);
        im[j] = load4(ai + q + j * sm);
      }
      butterfly<R>(re, im);
      if constexpr (S == kMiddle) {
        VK_UNROLL8
        for (size_t j = 1; j < R; ++j) twiddle(re[j], im[j], wr[j], wi[j]);
      } else {
        VK_UNROLL8
        for (size_t j = 0; j < R; ++j) scale_last<S>(re[j], im[j], scale);
      }
      VK_UNROLL8
      for (size_t j = 0; j < R; ++j) {
        const size_t e = out0 + j * s;  // its s outputs lie in one segment of the next pass
        if constexpr (S != kMiddle && Out != kSplit) {
          store_c4_0213<Out>(yr, e + q, re[j], im[j]);
        } else {
          store_c4<Out>(yr, yi, (S == kMiddle ? padded<Pad>(e, out_shift) : e) + q, re[j], im[j]);
        }
      }
    }
  }
}

// The first pass (s = 1, m >= 4 a multiple of 4, and at least one pass follows):
// the lanes run along p, so the outputs R p + j of four butterflies are transposed
// into place. With Perm, outputs j and j + 1 trade places for j = 1 mod 4 (each four
// stored in the order 0 2 1 3). The later passes run along q in lanes that never
// mix, so their output vectors come out in that order too, which is the order in
// which the last pass interleaves re and im cheaply (store_c4_0213); hence Perm
// when, and only when, the transform's output is interleaved.
//
// An interleaved or gathered input is read with its lanes along p in the order
// 0 2 1 3 (load_c4_0213, load_gathered), as are the twiddles in the table; a split
// input reads the lanes in order, and the twiddles are put back in order for it.
template <size_t R, Layout In, bool Pad, bool Perm>
VK_INLINE void pass_lanes_p(size_t m, const double* VK_RESTRICT xr, const double* VK_RESTRICT xi,
                            double* VK_RESTRICT yr, double* VK_RESTRICT yi, const double* VK_RESTRICT tw,
                            unsigned out_shift) {
  static_assert(R == 4 || R == 8, "the first pass is radix 4 or 8");
  constexpr bool kInOrder = In == kSplit;  // lanes along p in order
  for (size_t p = 0; p < m; p += 4) {
    V4 re[R], im[R];
    VK_UNROLL8
    for (size_t j = 0; j < R; ++j) {
      if constexpr (In == kGather) {
        // Element p + j m; the upper half starts at j = R/2.
        load_gathered(xr, xi, 2 * j < R ? p + j * m : p + (j - R / 2) * m, 2 * j >= R, re[j], im[j]);
      } else if constexpr (In == kSplit) {
        load_c4<In>(xr, xi, p + j * m, re[j], im[j]);
      } else {
        load_c4_0213<In>(xr, p + j * m, re[j], im[j]);
      }
    }
    butterfly<R>(re, im);
    const double* t = tw + 2 * (R - 1) * p;  // this block of four p
    VK_UNROLL8
    for (size_t j = 1; j < R; ++j) {
      const V4 wr = load4(t + 8 * (j - 1)), wi = load4(t + 8 * (j - 1) + 4);
      if constexpr (kInOrder) {
        twiddle(re[j], im[j], lanes0213(wr), lanes0213(wi));
      } else {
        twiddle(re[j], im[j], wr, wi);
      }
    }
    VK_UNROLL8
    for (size_t g = 0; g < R; g += 4) {
      constexpr size_t c1 = Perm ? 2 : 1, c2 = Perm ? 1 : 2;  // columns of outputs g + 1, g + 2
      transpose4(re[g], re[g + c1], re[g + c2], re[g + 3]);
      transpose4(im[g], im[g + c1], im[g + c2], im[g + 3]);
      VK_UNROLL8
      for (size_t l = 0; l < 4; ++l) {
        const size_t row = l == 1 ? c1 : l == 2 ? c2 : l;            // where transpose4 left lane l
        const size_t pl = kInOrder || l == 0 || l == 3 ? l : 3 - l;  // lane l holds p + pl
        const size_t e = padded<Pad>(R * (p + pl) + g, out_shift);
        store4(yr + e, re[g + row]);
        store4(yi + e, im[g + row]);
      }
    }
  }
}

// A whole transform of R = 2, 4 or 8 points in one pass, on scalars; in place is
// safe since every input is read before any output is written.
template <size_t R>
void single_pass(const double* xr, const double* xi, size_t is, double* yr, double* yi, size_t os, double scale) {
  double re[R], im[R];
  VK_UNROLL8
  for (size_t j = 0; j < R; ++j) {
    re[j] = xr[is * j];
    im[j] = xi[is * j];
  }
  butterfly<R>(re, im);
  VK_UNROLL8
  for (size_t j = 0; j < R; ++j) {
    yr[os * j] = scale * re[j];
    yi[os * j] = scale * im[j];
  }
}

// cos(pi k / 128) and sin(pi k / 128) for any k >= 0, from the first quadrant, and
// the same in steps of pi / 32.
constexpr double kCosPi128[65] = {
    1.00000000000000000000,
    0.99969881869620422011,
    0.99879545620517239271,
    0.99729045667869021613,
    0.99518472667219688624,
    0.99247953459870999815,
    0.98917650996478097345,
    0.98527764238894124477,
    0.98078528040323044912,
    0.97570213003852854446,
    0.97003125319454399260,
    0.96377606579543986668,
    0.95694033573220886493,
    0.94952818059303666719,
    0.94154406518302077841,
    0.93299279883473888771,
    0.92387953251128675612,
    0.91420975570353065463,
    0.90398929312344333158,
    0.89322430119551532034,
    0.88192126434835502971,
    0.87008699110871141865,
    0.85772861000027206990,
    0.84485356524970707326,
    0.83146961230254523707,
    0.81758481315158369650,
    0.80320753148064490980,
    0.78834642762660626200,
    0.77301045336273696081,
    0.75720884650648454757,
    0.74095112535495909117,
    0.72424708295146692094,
    0.70710678118654752440,
    0.68954054473706692461,
    0.67155895484701840062,
    0.65317284295377676408,
    0.63439328416364549821,
    0.61523159058062684548,
    0.59569930449243334346,
    0.57580819141784530074,
    0.55557023301960222474,
    0.53499761988709721066,
    0.51410274419322172659,
    0.49289819222978403687,
    0.47139673682599764855,
    0.44961132965460660004,
    0.42755509343028209432,
    0.40524131400498987090,
    0.38268343236508977172,
    0.35989503653498814877,
    0.33688985339222005068,
    0.31368174039889147665,
    0.29028467725446236763,
    0.26671275747489838632,
    0.24298017990326388994,
    0.21910124015686979722,
    0.19509032201612826784,
    0.17096188876030122636,
    0.14673047445536175165,
    0.12241067519921619849,
    0.09801714032956060199,
    0.07356456359966742352,
    0.04906767432741801425,
    0.02454122852291228803,
    0.0,
};
constexpr double cos_pi128(size_t k) {
  k %= 256;
  if (k > 128) k = 256 - k;
  return k <= 64 ? kCosPi128[k] : -kCosPi128[128 - k];
}
constexpr double sin_pi128(size_t k) { return cos_pi128(k + 192); }
constexpr double cos_pi32(size_t k) { return cos_pi128(4 * k); }
constexpr double sin_pi32(size_t k) { return sin_pi128(4 * k); }

// Complex transforms of 8 to 64 points on the caller's interleaved array,
// each vector holding two complex values (re, im, re, im). Vector j holds x[2j]
// and x[2j+1], so one DFT of the N/2 vectors is both half-length DFTs, of the even
// and of the odd inputs; output k of the two is joined by W_N^k, and only that last
// step exchanges 128-bit halves. Written for latency as well as for the count of
// operations, since a caller transforming the same array over and over waits on
// each result; the scale rides on the joining twiddles. The loops over the vectors
// of these kernels run to 32 and are unrolled completely (VK_UNROLL32), for the
// twiddles to become constants.

// z w for the complex value w = (re, im), in both halves.
VK_INLINE V4 times_complex(const V4& z, double re, double im) {
  return z * splat4(re) + swap_pairs(z) * V4{-im, im, -im, im};
}

// u z for u = Sign i, in both halves.
template <int Sign>
VK_INLINE V4 times_i(const V4& z) {
  constexpr double u = Sign;
  return swap_pairs(z) * V4{-u, u, -u, u};
}

// DFT of M = 4 .. 32 vectors c[j stride] in both halves at once, exponent
// Sign 2 pi i / M, into y[0 .. M-1] in order.
template <size_t M, int Sign>
VK_INLINE void dft_vectors(const V4* c, size_t stride, V4* y) {
  if constexpr (M == 4) {
    const V4 p = c[0] + c[2 * stride], q = c[stride] + c[3 * stride], d = c[0] - c[2 * stride];
    const V4 r = times_i<Sign>(c[stride] - c[3 * stride]);
    y[0] = p + q;
    y[2] = p - q;
    y[1] = d + r;
    y[3] = d - r;
  } else {
    // Even and odd vectors, joined by W_M^k, which is 64 / M steps of pi / 32.
    constexpr size_t h = M / 2;
    V4 e[h], o[h];
    dft_vectors<h, Sign>(c, 2 * stride, e);
    dft_vectors<h, Sign>(c + stride, 2 * stride, o);
    VK_UNROLL32
    for (size_t k = 0; k < h; ++k) {
      const size_t step = 64 / M * k;
      V4 w = o[k];
      if (k == h / 2) {
        w = times_i<Sign>(w);
      } else if (k != 0) {
        w = times_complex(w, cos_pi32(step), Sign * sin_pi32(step));
      }
      y[k] = e[k] + w;
      y[k + h] = e[k] - w;
    }
  }
}

// The factors c and dd of z (1, W_N^k) = z c + swap(z) dd, times sc.
template <size_t N>
VK_INLINE V4 join_c(const V4& sc, size_t k) {
  const double re = cos_pi32(64 / N * k);
  return sc * V4{1, 1, re, re};
}
template <size_t N, int Sign>
VK_INLINE V4 join_d(const V4& sc, size_t k) {
  const double im = Sign * sin_pi32(64 / N * k);
  return sc * V4{0, 0, -im, im};
}

// The transform of the N/2 vectors v (the input as the array would hold it),
// stored to a.
template <size_t N, int Sign>
VK_INLINE void fft_pairs(const V4* v, double* a, double scale) {
  constexpr size_t h = N / 2;
  // (scale E_k, scale W_N^k O_k): z w = z re w + swap(z) (-im w, im w) on the odd
  // half; then X_k = E_k + W_N^k O_k, X_{k+N/2} = E_k - W_N^k O_k.
  const V4 sc = splat4(scale);
  V4 t[h];
  if constexpr (N == 8) {
    // The odd outputs of the 4-point DFTs, z = d +- u e with d = v0 - v2 and
    // e = v1 - v3, are twiddled as z c + swap(z) dd = (d c + swap(d) dd) +-
    // (swap(e) k c - e k dd), where u e = swap(e) k and swap(u e) = -e k: four
    // products side by side instead of a chain through z and swap(z).
    constexpr double u = Sign;
    const V4 k{-u, u, -u, u};
    const V4 p = v[0] + v[2], q = v[1] + v[3], d = v[0] - v[2], e = v[1] - v[3];
    const V4 sd = swap_pairs(d), se = swap_pairs(e);
    const V4 c1 = join_c<N>(sc, 1), d1 = join_d<N, Sign>(sc, 1), c3 = join_c<N>(sc, 3), d3 = join_d<N, Sign>(sc, 3);
    t[0] = sc * (p + q);
    t[2] = (p - q) * join_c<N>(sc, 2) + swap_pairs(p - q) * join_d<N, Sign>(sc, 2);
    t[1] = (d * c1 + sd * d1) + (se * (k * c1) - e * (k * d1));
    t[3] = (d * c3 + sd * d3) - (se * (k * c3) - e * (k * d3));
  } else {
    V4 y[h];
    dft_vectors<h, Sign>(v, 1, y);
    VK_UNROLL32
    for (size_t k = 0; k < h; ++k)
      t[k] = k == 0 ? sc * y[k] : y[k] * join_c<N>(sc, k) + swap_pairs(y[k]) * join_d<N, Sign>(sc, k);
  }
  VK_UNROLL32
  for (size_t m = 0; m < h / 2; ++m) {
    const V4 lo = low_halves(t[2 * m], t[2 * m + 1]), hi = high_halves(t[2 * m], t[2 * m + 1]);
    store4(a + 4 * m, lo + hi);
    store4(a + N + 4 * m, lo - hi);
  }
}

template <size_t N, int Sign>
VK_INLINE void fft_pairs(double* a, double scale) {
  V4 v[N / 2];
  VK_UNROLL32
  for (size_t j = 0; j < N / 2; ++j) v[j] = load4(a + 4 * j);
  fft_pairs<N, Sign>(v, a, scale);
}

VK_CLONES void fft8_interleaved(int sign, double* a, double scale) {
  sign < 0 ? fft_pairs<8, -1>(a, scale) : fft_pairs<8, +1>(a, scale);
}

VK_CLONES void fft16_interleaved(int sign, double* a, double scale) {
  sign < 0 ? fft_pairs<16, -1>(a, scale) : fft_pairs<16, +1>(a, scale);
}

VK_CLONES void fft32_interleaved(int sign, double* a, double scale) {
  sign < 0 ? fft_pairs<32, -1>(a, scale) : fft_pairs<32, +1>(a, scale);
}

VK_CLONES void fft64_interleaved(int sign, double* a, double scale) {
  sign < 0 ? fft_pairs<64, -1>(a, scale) : fft_pairs<64, +1>(a, scale);
}

// The dispatched entry points, one per pass shape. Short strides are made
// constants so the inner loop unrolls into whole vectors.
template <size_t R, bool Perm>
VK_INLINE void first_pass(Layout in, size_t m, const double* xr, const double* xi, double* yr, double* yi,
                          const double* tw, size_t pad, unsigned out_shift) {
  if (pad != 0) {
    if (in == kInterleaved) {
      pass_lanes_p<R, kInterleaved, true, Perm>(m, xr, xi, yr, yi, tw, out_shift);
    } else if (in == kSwapped) {
      pass_lanes_p<R, kSwapped, true, Perm>(m, xr, xi, yr, yi, tw, out_shift);
    } else if (in == kGather) {
      pass_lanes_p<R, kGather, true, Perm>(m, xr, xi, yr, yi, tw, out_shift);
    } else {
      pass_lanes_p<R, kSplit, true, Perm>(m, xr, xi, yr, yi, tw, out_shift);
    }
  } else if (in == kInterleaved) {
    pass_lanes_p<R, kInterleaved, false, Perm>(m, xr, xi, yr, yi, tw, out_shift);
  } else if (in == kSwapped) {
    pass_lanes_p<R, kSwapped, false, Perm>(m, xr, xi, yr, yi, tw, out_shift);
  } else if (in == kGather) {
    pass_lanes_p<R, kGather, false, Perm>(m, xr, xi, yr, yi, tw, out_shift);
  } else {
    pass_lanes_p<R, kSplit, false, Perm>(m, xr, xi, yr, yi, tw, out_shift);
  }
}

// `perm`: the transform's output is interleaved (see pass_lanes_p).
VK_CLONES void first_pass8(Layout in, size_t m, const double* xr, const double* xi, double* yr, double* yi,
                           const double* tw, size_t pad, unsigned out_shift, bool perm) {
  perm ? first_pass<8, true>(in, m, xr, xi, yr, yi, tw, pad, out_shift)
       : first_pass<8, false>(in, m, xr, xi, yr, yi, tw, pad, out_shift);
}

VK_CLONES void first_pass4(Layout in, size_t m, const double* xr, const double* xi, double* yr, double* yi,
                           const double* tw, size_t pad, unsigned out_shift, bool perm) {
  perm ? first_pass<4, true>(in, m, xr, xi, yr, yi, tw, pad, out_shift)
       : first_pass<4, false>(in, m, xr, xi, yr, yi, tw, pad, out_shift);
}

VK_CLONES void middle_pass8(size_t m, size_t s, const double* xr, const double* xi, double* yr, double* yi,
                            const double* tw, size_t pad, unsigned out_shift) {
  if (pad != 0) {
    if (s == 4) {
      pass_lanes_q<8, kSplit, kMiddle, true>(m, 4, xr, xi, yr, yi, tw, 1.0, out_shift);
    } else if (s == 8) {
      pass_lanes_q<8, kSplit, kMiddle, true>(m, 8, xr, xi, yr, yi, tw, 1.0, out_shift);
    } else {
      pass_lanes_q<8, kSplit, kMiddle, true>(m, s, xr, xi, yr, yi, tw, 1.0, out_shift);
    }
  } else if (s == 4) {
    pass_lanes_q<8, kSplit, kMiddle, false>(m, 4, xr, xi, yr, yi, tw, 1.0, out_shift);
  } else if (s == 8) {
    pass_lanes_q<8, kSplit, kMiddle, false>(m, 8, xr, xi, yr, yi, tw, 1.0, out_shift);
  } else {
    pass_lanes_q<8, kSplit, kMiddle, false>(m, s, xr, xi, yr, yi, tw, 1.0, out_shift);
  }
}

template <size_t R, Step S, bool Pad>
VK_INLINE void last_pass(Layout out, size_t s, const double* xr, const double* xi, double* yr, double* yi,
                         double scale) {
  if (out == kInterleaved) {
    pass_lanes_q<R, kInterleaved, S, Pad>(1, s, xr, xi, yr, yi, nullptr, scale, 0);
  } else if (out == kSwapped) {
    pass_lanes_q<R, kSwapped, S, Pad>(1, s, xr, xi, yr, yi, nullptr, scale, 0);
  } else {
    pass_lanes_q<R, kSplit, S, Pad>(1, s, xr, xi, yr, yi, nullptr, scale, 0);
  }
}

template <size_t R>
VK_INLINE void last_pass(Layout out, size_t s, const double* xr, const double* xi, double* yr, double* yi, double scale,
                         size_t pad) {
  if (scale == 1.0) {
    pad != 0 ? last_pass<R, kLast, true>(out, s, xr, xi, yr, yi, scale)
             : last_pass<R, kLast, false>(out, s, xr, xi, yr, yi, scale);
  } else {
    pad != 0 ? last_pass<R, kLastScaled, true>(out, s, xr, xi, yr, yi, scale)
             : last_pass<R, kLastScaled, false>(out, s, xr, xi, yr, yi, scale);
  }
}

VK_CLONES void last_pass8(Layout out, size_t s, const double* xr, const double* xi, double* yr, double* yi,
                          double scale, size_t pad) {
  last_pass<8>(out, s, xr, xi, yr, yi, scale, pad);
}

VK_CLONES void last_pass4(Layout out, size_t s, const double* xr, const double* xi, double* yr, double* yi,
                          double scale, size_t pad) {
  last_pass<4>(out, s, xr, xi, yr, yi, scale, pad);
}

// The last two passes in one sweep: a radix-8 middle pass of stride s (m = R2) and
// the last pass of radix R2 after it. For each block of four q the middle pass
// writes its 8 R2 outputs, which are the last pass's inputs for the same q, to a
// tile of 4 KiB at most on the stack rather than to scratch; so the data travels
// through the L2 cache once for the two passes instead of twice. Middle output
// q + s (8 p + j) is tile vector 8 p + j, and the last pass's butterfly j of this q
// reads tile vectors 8 k + j and writes elements q + s j + 8 s k.
//
// It pays only from kFuseFrom to kFuseTo points. Below, scratch stays in L1 anyway
// and the tile only adds traffic (128 to 512 points measured 15-35 % slower). Above,
// the inputs of one block of q, a stride s of 2 KiB or more apart, fall into so few
// sets of the L1 cache that they evict one another (8192 to 65536 measured 10-18 %
// slower).
constexpr size_t kFuseFrom = 1024;
constexpr size_t kFuseTo = 4096;

// Padding changes only the distance between input segments here, so unlike the
// single passes it is a value, not a template parameter.
template <size_t R2, Layout Out, Step S>
VK_INLINE void last_two_passes(size_t s, const double* VK_RESTRICT xr, const double* VK_RESTRICT xi,
                               double* VK_RESTRICT yr, double* VK_RESTRICT yi, const double* VK_RESTRICT tw,
                               double scale, size_t pad) {
  constexpr size_t m = R2;
  const size_t sm = s * m + pad;                // from one input segment to the next
  const size_t s2 = 8 * s;                      // stride of the last pass
  alignas(32) double zr[32 * R2], zi[32 * R2];  // 8 R2 vectors each
  for (size_t q = 0; q < s; q += 4) {
    VK_UNROLL8
    for (size_t p = 0; p < m; ++p) {
      butterfly8_q<false>(xr + q + s * p, xi + q + s * p, sm, unproven(tw) + 14 * p, zr, zi, 32 * p, 4, 0);
    }
    VK_UNROLL8
    for (size_t j = 0; j < 8; ++j) {
      V4 re[R2], im[R2];
      VK_UNROLL8
      for (size_t k = 0; k < R2; ++k) {
        re[k] = load4(zr + 4 * (8 * k + j));
        im[k] = load4(zi + 4 * (8 * k + j));
      }
      butterfly<R2>(re, im);
      VK_UNROLL8
      for (size_t k = 0; k < R2; ++k) {
        scale_last<S>(re[k], im[k], scale);
        const size_t e = q + s * j + s2 * k;
        if constexpr (Out != kSplit) {
          store_c4_0213<Out>(yr, e, re[k], im[k]);
        } else {
          store_c4<Out>(yr, yi, e, re[k], im[k]);
        }
      }
    }
  }
}

template <size_t R2, Step S>
VK_INLINE void last_two_passes(Layout out, size_t s, const double* xr, const double* xi, double* yr, double* yi,
                               const double* tw, double scale, size_t pad) {
  if (out == kInterleaved) {
    last_two_passes<R2, kInterleaved, S>(s, xr, xi, yr, yi, tw, scale, pad);
  } else if (out == kSwapped) {
    last_two_passes<R2, kSwapped, S>(s, xr, xi, yr, yi, tw, scale, pad);
  } else {
    last_two_passes<R2, kSplit, S>(s, xr, xi, yr, yi, tw, scale, pad);
  }
}

template <size_t R2>
VK_INLINE void last_two_passes(Layout out, size_t s, const double* xr, const double* xi, double* yr, double* yi,
                               const double* tw, double scale, size_t pad) {
  if (scale == 1.0) {
    last_two_passes<R2, kLast>(out, s, xr, xi, yr, yi, tw, scale, pad);
  } else {
    last_two_passes<R2, kLastScaled>(out, s, xr, xi, yr, yi, tw, scale, pad);
  }
}

VK_CLONES void last_passes88(Layout out, size_t s, const double* xr, const double* xi, double* yr, double* yi,
                             const double* tw, double scale, size_t pad) {
  last_two_passes<8>(out, s, xr, xi, yr, yi, tw, scale, pad);
}

VK_CLONES void last_passes84(Layout out, size_t s, const double* xr, const double* xi, double* yr, double* yi,
                             const double* tw, double scale, size_t pad) {
  last_two_passes<4>(out, s, xr, xi, yr, yi, tw, scale, pad);
}

// 64 points: both radix-8 passes in one call, through the scratch z, with the layouts
// and the scaling chosen once for the two.
template <Layout In, Layout Out>
VK_INLINE void fft64(const double* xr, const double* xi, double* zr, double* zi, double* yr, double* yi,
                     const double* tw, double scale) {
  pass_lanes_p<8, In, false, Out != kSplit>(8, xr, xi, zr, zi, tw, 0);
  if (scale == 1.0) {
    pass_lanes_q<8, Out, kLast, false>(1, 8, zr, zi, yr, yi, nullptr, scale, 0);
  } else {
    pass_lanes_q<8, Out, kLastScaled, false>(1, 8, zr, zi, yr, yi, nullptr, scale, 0);
  }
}

template <Layout In>
VK_INLINE void fft64(Layout out, const double* xr, const double* xi, double* zr, double* zi, double* yr, double* yi,
                     const double* tw, double scale) {
  if (out == kInterleaved) {
    fft64<In, kInterleaved>(xr, xi, zr, zi, yr, yi, tw, scale);
  } else if (out == kSwapped) {
    fft64<In, kSwapped>(xr, xi, zr, zi, yr, yi, tw, scale);
  } else {
    fft64<In, kSplit>(xr, xi, zr, zi, yr, yi, tw, scale);
  }
}

VK_CLONES void fft64(Layout in, Layout out, const double* xr, const double* xi, double* zr, double* zi, double* yr,
                     double* yi, const double* tw, double scale) {
  if (in == kInterleaved) {
    fft64<kInterleaved>(out, xr, xi, zr, zi, yr, yi, tw, scale);
  } else if (in == kSwapped) {
    fft64<kSwapped>(out, xr, xi, zr, zi, yr, yi, tw, scale);
  } else {
    fft64<kSplit>(out, xr, xi, zr, zi, yr, yi, tw, scale);
  }
}

// The last pass of the cosine transform's inverse (from 64 points, s >= 8), which
// writes its result straight to the n = 2P values a in the grouping dct3_post
// describes: the group of element e < P/2 holds e and its mirror P-1-e, which the
// butterfly of the mirrored block s-4-q computes. So the blocks q and s-4-q run
// together and their outputs are transposed into groups. The transform runs
// swapped (see fft_forward), so the pass's real parts are zi and its imaginary
// parts zr. Unscaled.
template <size_t R, bool Pad>
VK_INLINE void scatter_pass(size_t s, const double* VK_RESTRICT xr, const double* VK_RESTRICT xi,
                            double* VK_RESTRICT a) {
  const size_t sm = s + (Pad ? kSegmentPad : 0);  // from one input segment to the next
  for (size_t q = 0; q < s / 2; q += 4) {
    const size_t qm = s - 4 - q;    // the mirrored block
    V4 ui[R], ur[R], wi[R], wr[R];  // zi and zr of block q (u) and of block qm (w)
    VK_UNROLL8
    for (size_t j = 0; j < R; ++j) {
      ui[j] = load4(xr + q + j * sm);
      ur[j] = load4(xi + q + j * sm);
      wi[j] = load4(xr + qm + j * sm);
      wr[j] = load4(xi + qm + j * sm);
    }
    butterfly<R>(ui, ur);
    butterfly<R>(wi, wr);
    VK_UNROLL8
    for (size_t j = 0; j < R / 2; ++j) {
      // Elements j s + q + l (lower half) with mirrors (R-1-j) s + qm + 3 - l, and
      // the same with the two blocks exchanged.
      V4 g0 = ur[j], g1 = reverse4(wi[R - 1 - j]), g2 = ui[j], g3 = reverse4(wr[R - 1 - j]);
      transpose4(g0, g1, g2, g3);
      double* at = a + 4 * (j * s + q);
      store4(at, g0);
      store4(at + 4, g1);
      store4(at + 8, g2);
      store4(at + 12, g3);
      V4 h0 = wr[j], h1 = reverse4(ui[R - 1 - j]), h2 = wi[j], h3 = reverse4(ur[R - 1 - j]);
      transpose4(h0, h1, h2, h3);
      at = a + 4 * (j * s + qm);
      store4(at, h0);
      store4(at + 4, h1);
      store4(at + 8, h2);
      store4(at + 12, h3);
    }
  }
}

VK_CLONES void scatter_pass8(size_t s, const double* xr, const double* xi, double* a, size_t pad) {
  pad != 0 ? scatter_pass<8, true>(s, xr, xi, a) : scatter_pass<8, false>(s, xr, xi, a);
}

VK_CLONES void scatter_pass4(size_t s, const double* xr, const double* xi, double* a, size_t pad) {
  pad != 0 ? scatter_pass<4, true>(s, xr, xi, a) : scatter_pass<4, false>(s, xr, xi, a);
}

// The transform of 32 points (the cosine transform of 64 values runs it on split
// scratch), whose two passes (radix 4, then radix 8) run in registers: the first pass's outputs are transposed into the
// second pass's inputs without going through memory. The first pass's twiddles are those of the two-pass plan, read as
// first_pass reads them. Every input is loaded before any output is stored, so `in` may be `out` (the caller's array,
// in place).
template <size_t R2, Layout In, Layout Out, Step S>
VK_INLINE void two_pass(const double* xr, const double* xi, double* yr, double* yi, const double* tw, double scale) {
  constexpr size_t m = R2;  // first pass: element p + m j, lanes along p in blocks of four
  V4 zr[R2], zi[R2];        // second pass inputs p, lanes along q

  VK_UNROLL8
  for (size_t b = 0; b < m / 4; ++b) {
    V4 r[4], i[4];
    VK_UNROLL8
    for (size_t j = 0; j < 4; ++j) load_c4<In>(xr, xi, 4 * b + m * j, r[j], i[j]);
    butterfly4(r, i);
    const double* t = tw + 24 * b;
    VK_UNROLL8
    for (size_t j = 1; j < 4; ++j) twiddle(r[j], i[j], load4(t + 8 * (j - 1)), load4(t + 8 * (j - 1) + 4));
    // Lanes p, vectors j become vectors p, lanes j: the second pass's inputs.
    transpose4(r[0], r[1], r[2], r[3]);
    transpose4(i[0], i[1], i[2], i[3]);
    VK_UNROLL8
    for (size_t l = 0; l < 4; ++l) {
      zr[4 * b + l] = r[l];
      zi[4 * b + l] = i[l];
    }
  }
  butterfly<R2>(zr, zi);
  VK_UNROLL8
  for (size_t k = 0; k < R2; ++k) {
    scale_last<S>(zr[k], zi[k], scale);
    store_c4<Out>(yr, yi, 4 * k, zr[k], zi[k]);
  }
}

template <size_t R2, Layout In, Layout Out>
VK_INLINE void two_pass(const double* xr, const double* xi, double* yr, double* yi, const double* tw, double scale) {
  if (scale == 1.0) {
    two_pass<R2, In, Out, kLast>(xr, xi, yr, yi, tw, scale);
  } else {
    two_pass<R2, In, Out, kLastScaled>(xr, xi, yr, yi, tw, scale);
  }
}

template <size_t R2, Layout In>
VK_INLINE void two_pass(Layout out, const double* xr, const double* xi, double* yr, double* yi, const double* tw,
                        double scale) {
  if (out == kInterleaved) {
    two_pass<R2, In, kInterleaved>(xr, xi, yr, yi, tw, scale);
  } else if (out == kSwapped) {
    two_pass<R2, In, kSwapped>(xr, xi, yr, yi, tw, scale);
  } else {
    two_pass<R2, In, kSplit>(xr, xi, yr, yi, tw, scale);
  }
}

template <size_t R2>
VK_INLINE void two_pass(Layout in, Layout out, const double* xr, const double* xi, double* yr, double* yi,
                        const double* tw, double scale) {
  if (in == kInterleaved) {
    two_pass<R2, kInterleaved>(out, xr, xi, yr, yi, tw, scale);
  } else if (in == kSwapped) {
    two_pass<R2, kSwapped>(out, xr, xi, yr, yi, tw, scale);
  } else {
    two_pass<R2, kSplit>(out, xr, xi, yr, yi, tw, scale);
  }
}

VK_CLONES void fft32(Layout in, Layout out, const double* xr, const double* xi, double* yr, double* yi,
                     const double* tw, double scale) {
  two_pass<8>(in, out, xr, xi, yr, yi, tw, scale);
}

// Complex data as the passes see it: real and imaginary parts with an element
// stride (1 split, 2 interleaved; an interleaved stream with re = im + 1 is swapped;
// 0 the cosine transform's input from re to im, gathered by the first pass, or its
// output, scattered by the last).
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

// The layout of a stream and the pointer its passes address it by.
Layout layout_of(const double* re, const double* im, size_t stride) {
  if (stride == 0) return kGather;  // re = a, im = a + n of the cosine transform's input
  if (stride == 1) return kSplit;
  return re < im ? kInterleaved : kSwapped;
}

// Interleaved streams are addressed by their first double, split ones by re.
template <class T>
VK_INLINE T* base_of(Layout layout, T* re, T* im) {
  return layout == kSplit ? re : std::min(re, im);
}

// ---------------------------------------------------------------------------
// The per-length store. One entry per power of two of complex points P, holding
// the complex transform of P points and what the real DFT and the cosine transform
// of 2P values add to it. Entries are built on first use and never released.
//
// Threads: an entry, and each table added to it later, is built under one mutex and
// then published through an atomic pointer (release), which the lookups read
// (acquire) without a lock. A published table never changes.

std::mutex store_mutex;  // held while anything of the store is built

// The memory of the entries' tables and scratch. A transform walks a few hundred
// KiB of them in strides; on 4 KiB pages that overflows the TLB, and each miss
// costs a page walk (two, nested, in a virtual machine). So the arrays are carved,
// in the order they are built, out of blocks of 2 MiB aligned to 2 MiB that the
// kernel is asked to back with huge pages. Measured on a virtual machine, with the
// hint taken: 10-20 % faster at most lengths from 1024 values up.
//
// Each array starts on a cache line. One of half a block or more gets a block (or
// blocks) of its own; a smaller one that does not fit in the rest of the current
// block starts a new one, so a block is left with less than half of it unused.
// Never released. Called with store_mutex held.
constexpr size_t kTableBlock = size_t{2} << 20;

double* table_doubles(size_t count) {
  static double* free_at = nullptr;                 // the unused rest of the current block
  static size_t free_count = 0;                     // its length in doubles
  const size_t doubles = (count + 7) & ~size_t{7};  // whole cache lines
  if (doubles > free_count) {
    const size_t bytes = doubles * sizeof(double);
    const size_t size = (bytes + kTableBlock - 1) / kTableBlock * kTableBlock;
    void* block = std::aligned_alloc(kTableBlock, size);
    if (block == nullptr) throw std::bad_alloc();
    hint_large_block(block, size);
    double* const start = static_cast<double*>(block);
    if (bytes >= kTableBlock / 2) return start;
    free_at = start;
    free_count = size / sizeof(double);
  }
  double* const array = free_at;
  free_at += doubles;
  free_count -= doubles;
  return array;
}

struct Plan {
  size_t points;                        // complex points P
  int passes;                           // number of passes
  int radix[kMaxPasses];                // their radices, in pass order
  double* tw;                           // pass twiddles (layout above build_twiddles)
  size_t step;                          // distance of the four scratch arrays (scratch_for)
  std::atomic<const double*> real_tw;   // cos/sin(2 pi k / 2P), k <= P/2; null until a real DFT asks
  std::atomic<const double*> shift_tw;  // cos/sin(pi k / 4P), k <= P; null until a cosine transform asks
};

// Indexed by log2 P. Lengths reach the package as an int count of doubles, so
// P < 2^30. An entry is published in `store` once it is complete.
constexpr int kMaxOrder = 31;
Plan entries[kMaxOrder];
std::atomic<const Plan*> store[kMaxOrder];

// The calling thread's scratch of the passes: [buffer][re/im], P doubles each and
// the padding, for the longest length the thread has run.
constinit thread_local ThreadScratch pass_scratch = {nullptr, 0};

struct Buffers {
  double* buf[2][2];
};

int order_of(size_t points) { return std::countr_zero(points); }

// The four scratch arrays are spaced a few cache lines more than their length
// apart. Without that, for long transforms they start at the same offset modulo the
// 4 KiB of an L1 way, and the streams of a pass (up to 8 reads and 8 writes per
// array) all compete for one cache set.
constexpr size_t kScratchPad = 24;

// Builds the complex part of the entry for P >= 2 points, unless another thread
// has meanwhile. Kept out of line, so that the lookup of a built entry below stays
// a load and a test in its callers.
VK_COLD const Plan& build_plan(size_t points) {
  const std::lock_guard<std::mutex> hold(store_mutex);
  const int order = order_of(points);
  if (const Plan* built = store[order].load(std::memory_order_acquire)) return *built;
  Plan& p = entries[order];
  p.passes = plan_radices(points, p.radix);
  p.tw = table_doubles(twiddle_size(points, p.radix, p.passes));
  build_twiddles(points, p.radix, p.passes, p.tw);
  p.step = points + (points >= kPadFrom ? 8 * kSegmentPad : 0) + kScratchPad;
  p.points = points;
  store[order].store(&p, std::memory_order_release);
  return p;
}

// The complex part of the entry for P >= 2 points, built if it is not yet.
VK_INLINE const Plan& plan_for(size_t points) {
  const Plan* p = store[order_of(points)].load(std::memory_order_acquire);
  return p != nullptr ? *p : build_plan(points);
}

// The calling thread's scratch buffers for the entry's length.
VK_INLINE Buffers scratch_for(const Plan& p) {
  const size_t step = p.step;
  double* s = scratch_of(pass_scratch, 4 * step);
  return {{{s, s + step}, {s + 2 * step, s + 3 * step}}};
}

// Forward transform of P >= 32 points from `in` to `out`, result times `scale` (the
// operations run the shorter lengths through their own kernels).
// bufs[b] = {re, im} are the two scratch buffers; `in` may be bufs[0] itself, any
// other input must not overlap them. With out == nullptr the result stays in a
// scratch buffer, whose index is returned; otherwise -1 is returned.
// The inverse sign is had by exchanging re and im in `in`, `out` and `bufs`, since
// DFT+(x) = swap(DFT-(swap(x))).
int fft_forward(const Plan& plan, const Stream& in, const Sink* out, double scale, double* const bufs[2][2]) {
  const size_t points = plan.points;
  const int passes = plan.passes;
  const int* radix = plan.radix;
  const double* tw = plan.tw;
  int next = in.re == bufs[0][0] ? 1 : 0;  // scratch buffer the next pass writes
  const Layout in_layout = layout_of(in.re, in.im, in.stride);
  const double* in_base = base_of(in_layout, in.re, in.im);
  // Without a sink, the result is left split in scratch.
  const Layout out_layout = out != nullptr ? layout_of(out->re, out->im, out->stride) : kSplit;
  double* const out_base = out != nullptr ? base_of(out_layout, out->re, out->im) : nullptr;
  if (points == 32) {
    double* yr = out != nullptr ? out_base : bufs[next][0];
    double* yi = out != nullptr ? out->im : bufs[next][1];
    fft32(in_layout, out_layout, in_base, in.im, yr, yi, tw, scale);
    return out != nullptr ? -1 : next;
  }
  const size_t pad = points >= kPadFrom ? kSegmentPad : 0;
  if (points == 64) {
    double* yr = out != nullptr ? out_base : bufs[next ^ 1][0];
    double* yi = out != nullptr ? out->im : bufs[next ^ 1][1];
    fft64(in_layout, out_layout, in_base, in.im, bufs[next][0], bufs[next][1], yr, yi, tw, scale);
    return out != nullptr ? -1 : next ^ 1;
  }
  int last_buf = -1;
  size_t s = 1;
  size_t len = points;
  const double* src_re = nullptr;
  const double* src_im = nullptr;
  // Only an interleaved output takes the first pass's permuted order; a split or
  // scattered one (kGather) reads its lanes in order.
  const bool perm = out_layout == kInterleaved || out_layout == kSwapped;
  // In this range the middle pass before the last and the last run in one sweep
  // (last_two_passes), except into a scattered output.
  const bool fuse = points >= kFuseFrom && points <= kFuseTo && passes >= 3 && out_layout != kGather;
  const int final_sweep = fuse ? passes - 2 : passes - 1;
  for (int pass = 0; pass < passes; ++pass) {
    const size_t r = static_cast<size_t>(radix[pass]);
    const size_t m = len / r;
    double* dst_re = bufs[next][0];
    double* dst_im = bufs[next][1];
    if (pass == final_sweep) {
      if (out != nullptr) {
        dst_re = out_base;
        dst_im = out->im;
      } else {
        last_buf = next;
      }
    }
    if (fuse && pass == final_sweep) {
      radix[pass + 1] == 8 ? last_passes88(out_layout, s, src_re, src_im, dst_re, dst_im, tw, scale, pad)
                           : last_passes84(out_layout, s, src_re, src_im, dst_re, dst_im, tw, scale, pad);
      break;
    }
    // Segments of the scratch this pass writes: P / (radix of the next pass).
    const unsigned out_shift =
        pass + 1 < passes ? static_cast<unsigned>(std::countr_zero(points / static_cast<size_t>(radix[pass + 1]))) : 0;
    if (pass == 0) {
      if (r == 8) {
        first_pass8(in_layout, m, in_base, in.im, dst_re, dst_im, tw, pad, out_shift, perm);
      } else {
        first_pass4(in_layout, m, in_base, in.im, dst_re, dst_im, tw, pad, out_shift, perm);
      }
    } else if (pass + 1 < passes) {
      // Radix 4 comes only first and last, so every middle pass is radix 8.
      middle_pass8(m, s, src_re, src_im, dst_re, dst_im, tw, pad, out_shift);
    } else if (out_layout == kGather) {
      r == 8 ? scatter_pass8(s, src_re, src_im, dst_re, pad) : scatter_pass4(s, src_re, src_im, dst_re, pad);
    } else if (r == 8) {
      last_pass8(out_layout, s, src_re, src_im, dst_re, dst_im, scale, pad);
    } else {
      last_pass4(out_layout, s, src_re, src_im, dst_re, dst_im, scale, pad);
    }
    tw += 2 * (r - 1) * m;
    len = m;
    s *= r;
    src_re = dst_re;
    src_im = dst_im;
    next ^= 1;
  }
  return last_buf;
}

// The split result of a transform left in scratch.
struct SplitResult {
  const double* re;
  const double* im;
};

// Runs the P-point transform with the given sign from `in` (interleaved, gathered
// or b.buf[0]) to `out`, through the scratch b; with out == nullptr the result
// stays in scratch, and the returned pair points at it (otherwise both are null).
SplitResult run_complex(const Plan& p, const Buffers& b, int sign, const Stream& in, const Sink* out, double scale) {
  int at = -1;
  if (sign < 0) {
    at = fft_forward(p, in, out, scale, b.buf);
  } else {
    double* const swapped[2][2] = {{b.buf[0][1], b.buf[0][0]}, {b.buf[1][1], b.buf[1][0]}};
    const Stream sin = {in.im, in.re, in.stride};
    Sink sout;
    if (out != nullptr) sout = {out->im, out->re, out->stride};
    at = fft_forward(p, sin, out != nullptr ? &sout : nullptr, scale, swapped);
  }
  if (out != nullptr) return {nullptr, nullptr};
  return {b.buf[at][0], b.buf[at][1]};  // the scratch buffer fft_forward left it in
}

// cos/sin(2 pi k / n) for 0 <= k <= n/4: the half-length twiddles of the real DFT,
// cos first, then sin.
double* build_real_twiddles(size_t n) {
  const size_t count = n / 4 + 1;
  double* t = table_doubles(2 * count);
  for (size_t k = 0; k < count; ++k) {
    const long double angle = 2 * kPi * static_cast<long double>(k) / static_cast<long double>(n);
    t[k] = static_cast<double>(std::cos(angle));
    t[count + k] = static_cast<double>(std::sin(angle));
  }
  return t;
}

// cos/sin(pi k / 2n) for 0 <= k <= n/2: the quarter-sample shifts of the DCT.
double* build_shift_twiddles(size_t n) {
  const size_t count = n / 2 + 1;
  double* t = table_doubles(2 * count);
  for (size_t k = 0; k < count; ++k) {
    const long double angle = kPi * static_cast<long double>(k) / static_cast<long double>(2 * n);
    t[k] = static_cast<double>(std::cos(angle));
    t[count + k] = static_cast<double>(std::sin(angle));
  }
  return t;
}

// The entry of a real DFT or a cosine transform of n = 2P values with its tables.
struct RealPlan {
  const Plan& plan;
  const double* real_tw;
  const double* shift_tw;  // null for a real DFT
};

// Adds the real DFT's (and with_shift, the cosine transform's) tables to the entry
// of n = 2P values, where another thread has not yet.
VK_COLD void build_real_tables(Plan& p, size_t n, bool with_shift) {
  const std::lock_guard<std::mutex> hold(store_mutex);
  if (p.real_tw.load(std::memory_order_acquire) == nullptr)
    p.real_tw.store(build_real_twiddles(n), std::memory_order_release);
  if (with_shift && p.shift_tw.load(std::memory_order_acquire) == nullptr)
    p.shift_tw.store(build_shift_twiddles(n), std::memory_order_release);
}

// The entry for a real DFT (with_shift false) or a cosine transform (true) of
// n = 2P >= 4 values.
VK_INLINE RealPlan real_plan_for(size_t n, bool with_shift) {
  const Plan& p = plan_for(n / 2);
  const double* real_tw = p.real_tw.load(std::memory_order_acquire);
  const double* shift_tw = with_shift ? p.shift_tw.load(std::memory_order_acquire) : nullptr;
  if (real_tw == nullptr || (with_shift && shift_tw == nullptr)) {
    // The entry is one of `entries`, written only under the mutex.
    build_real_tables(entries[order_of(n / 2)], n, with_shift);
    real_tw = p.real_tw.load(std::memory_order_acquire);
    if (with_shift) shift_tw = p.shift_tw.load(std::memory_order_acquire);
  }
  return {p, real_tw, shift_tw};
}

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

// Stores a block of four k, (ur, ui) at k0, and its mirror, (wr, wi) at j0 in
// reverse order.
VK_INLINE void store_mirrored(double* zr, double* zi, size_t k0, size_t j0, const V4& ur, const V4& ui, const V4& wr,
                              const V4& wi) {
  store4(zr + k0, ur);
  store4(zi + k0, ui);
  store4(zr + j0, reverse4(wr));
  store4(zi + j0, reverse4(wi));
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

// Real DFTs of 4 and 8 values written out: at these lengths the half-length
// transform and its post-pass cost less as straight-line code than as calls.
void real_dft4(int sign, double* a, double scale) {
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

void real_dft8(int sign, double* a, double scale) {
  constexpr double h = 0.70710678118654752440;  // cos(pi/4)
  if (sign > 0) {
    const double t0 = a[0] + a[4], t1 = a[0] - a[4], t2 = a[2] + a[6], t3 = a[2] - a[6];
    const double t4 = a[1] + a[5], t5 = a[1] - a[5], t6 = a[3] + a[7], t7 = a[3] - a[7];
    const double u = h * (t5 - t7), v = h * (t5 + t7);
    a[0] = scale * (t0 + t2 + t4 + t6);
    a[1] = scale * (t0 + t2 - t4 - t6);
    a[2] = scale * (t1 + u);
    a[3] = scale * (t3 + v);
    a[4] = scale * (t0 - t2);
    a[5] = scale * (t4 - t6);
    a[6] = scale * (t1 - u);
    a[7] = scale * (v - t3);
  } else {
    const double r0 = a[0], r4 = a[1], r1 = a[2], i1 = a[3], r2 = a[4], i2 = a[5], r3 = a[6], i3 = a[7];
    const double e = 0.5 * (r0 + r4), o = 0.5 * (r0 - r4);  // the even and odd j share these
    const double p = r1 + r3, q = i1 - i3;
    const double f = h * (r1 - r3), g = h * (i1 + i3);
    a[0] = scale * (e + r2 + p);
    a[4] = scale * (e + r2 - p);
    a[2] = scale * (e - r2 + q);
    a[6] = scale * (e - r2 - q);
    a[1] = scale * (o + i2 + f + g);
    a[3] = scale * (o - i2 - f + g);
    a[5] = scale * (o + i2 - f - g);
    a[7] = scale * (o - i2 + f - g);
  }
}

// Real DFTs of 16, 32 and 64 values: the half-length complex transform in place on
// the caller's array by the vector-pair kernel, and the post- or pre-pass of the
// general path written out with its twiddles as constants, without the store and
// the pass machinery, whose cost at these lengths exceeds the arithmetic. Each k
// reads its own two slots, k and h - k, before it writes them, so in place is safe.
template <size_t N>
VK_INLINE void real_dft_pairs(int sign, double* a, double scale) {
  constexpr size_t h = N / 2;
  constexpr size_t step = 64 / N;  // 2 pi / N in steps of pi / 32
  if (sign > 0) {
    fft_pairs<h, +1>(a, 1.0);
    const double half = 0.5 * scale;
    const double z0r = a[0], z0i = a[1];
    a[0] = scale * (z0r + z0i);
    a[1] = scale * (z0r - z0i);
    VK_UNROLL32
    for (size_t k = 1; k < h / 2; ++k) {
      const size_t j = h - k;
      real_post_pair(a[2 * k], a[2 * k + 1], a[2 * j], a[2 * j + 1], cos_pi32(step * k), sin_pi32(step * k), half,
                     a[2 * k], a[2 * k + 1], a[2 * j], a[2 * j + 1]);
    }
    // X[h/2] = Z[h/2].
    a[h] *= scale;
    a[h + 1] *= scale;
  } else {
    // The pre-pass hands Zin to the kernel in registers: stored as doubles and
    // loaded back as vectors, each load would span several stores, which the
    // processor cannot forward, and wait for them to reach the cache.
    double z[N];
    z[0] = 0.5 * (a[0] + a[1]);
    z[1] = 0.5 * (a[0] - a[1]);
    VK_UNROLL32
    for (size_t k = 1; k < h / 2; ++k) {
      const size_t j = h - k;
      real_pre_pair(a[2 * k], a[2 * k + 1], a[2 * j], a[2 * j + 1], cos_pi32(step * k), sin_pi32(step * k), z[2 * k],
                    z[2 * k + 1], z[2 * j], z[2 * j + 1]);
    }
    z[h] = a[h];  // Zin[h/2] = X[h/2]
    z[h + 1] = a[h + 1];
    V4 v[h / 2];
    VK_UNROLL32
    for (size_t m = 0; m < h / 2; ++m) {
      v[m] = make4(z[4 * m], z[4 * m + 1], z[4 * m + 2], z[4 * m + 3]);
    }
    fft_pairs<h, -1>(v, a, scale);
  }
}

VK_CLONES void real_dft_short(size_t n, int sign, double* a, double scale) {
  if (n == 16) {
    real_dft_pairs<16>(sign, a, scale);
  } else if (n == 32) {
    real_dft_pairs<32>(sign, a, scale);
  } else {
    real_dft_pairs<64>(sign, a, scale);
  }
}

// ---------------------------------------------------------------------------
// Cosine transforms (Makhoul's reordering). DCT-II: v[j] = a[2j], v[n-1-j] = a[2j+1];
// V = DFT-_n(v) through the half-length transform; Y[k] = Re(T^k V[k]) and
// Y[n-k] = -Im(T^k V[k]) with T = exp(-i pi / 2n). DCT-III runs the same steps
// backwards on the Hermitian V'[k] = T^-k (a[k] - i a[n-k]) / 2, V'[0] = a[0].

// Gathers v into the split halves z[m] = v[2m] + i v[2m+1] (n >= 4). Group m of
// four inputs, a[4m .. 4m+3], is (zr[m], zi[h-1-m], zi[m], zr[h-1-m]): four groups
// transposed give four values of each, two of them in mirrored order.
VK_CLONES void dct2_pre(size_t n, const double* VK_RESTRICT a, double* VK_RESTRICT zr, double* VK_RESTRICT zi) {
  const size_t h = n / 2;
  size_t m = 0;
  for (; m + 4 <= h / 2; m += 4) {
    V4 g0 = load4(a + 4 * m), g1 = load4(a + 4 * m + 4), g2 = load4(a + 4 * m + 8), g3 = load4(a + 4 * m + 12);
    transpose4(g0, g1, g2, g3);
    const size_t j0 = h - 4 - m;  // lowest mirror index of the block
    store4(zr + m, g0);
    store4(zi + m, g2);
    store4(zi + j0, reverse4(g1));
    store4(zr + j0, reverse4(g3));
  }
  for (; m < h / 2; ++m) {
    zr[m] = a[4 * m];
    zi[h - 1 - m] = a[4 * m + 1];
    zi[m] = a[4 * m + 2];
    zr[h - 1 - m] = a[4 * m + 3];
  }
}

// Y from V: with W = exp(-2 pi i / n), V[k] = E + W^k O and V[h-k] = conj(E - W^k O)
// from the half-length result Z; then Y[k] = Re(T^k V[k]), Y[n-k] = -Im(T^k V[k]).
// Four k at a time with their mirrors h - k while the two blocks stay apart, as in
// real_forward_post.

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
  constexpr double root = 0.70710678118654752440;  // sqrt(1/2)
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
  const double half_root = 0.70710678118654752440 * half;  // half times sqrt(1/2)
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
  size_t m = 0;
  for (; m + 4 <= h / 2; m += 4) {
    const size_t j0 = h - 4 - m;
    V4 g0 = load4(zr + m), g1 = load_reversed4(zi + j0), g2 = load4(zi + m), g3 = load_reversed4(zr + j0);
    transpose4(g0, g1, g2, g3);
    store4(a + 4 * m, g0);
    store4(a + 4 * m + 4, g1);
    store4(a + 4 * m + 8, g2);
    store4(a + 4 * m + 12, g3);
  }
  for (; m < h / 2; ++m) {
    a[4 * m] = zr[m];
    a[4 * m + 1] = zi[h - 1 - m];
    a[4 * m + 2] = zi[m];
    a[4 * m + 3] = zr[h - 1 - m];
  }
}

// ---------------------------------------------------------------------------
// Cosine transforms of 4 and 8 values written out, split into the even outputs (a
// transform of half the length of x[j] + x[n-1-j]) and the odd ones (a small matrix
// on x[j] - x[n-1-j]); the DCT-III runs the same steps backwards.

constexpr double kCos1_8 = 0.92387953251128675613;   // cos(pi / 8)
constexpr double kCos3_8 = 0.38268343236508977173;   // cos(3 pi / 8)
constexpr double kCos1_16 = 0.98078528040323044913;  // cos(pi / 16)
constexpr double kCos3_16 = 0.83146961230254523708;  // cos(3 pi / 16)
constexpr double kCos5_16 = 0.55557023301960222474;  // cos(5 pi / 16)
constexpr double kCos7_16 = 0.19509032201612826785;  // cos(7 pi / 16)

void cosine4(int sign, double* a, double scale0, double scale) {
  constexpr double h = 0.70710678118654752440;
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

void cosine8(int sign, double* a, double scale0, double scale) {
  constexpr double h = 0.70710678118654752440;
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

// The cosine transforms of 16 and 32 values: the general path's passes around the
// complex transform of half the length, written out with their twiddles as
// constants, the gathered input handed to the vector-pair kernel in registers,
// without the store and the pass machinery, whose cost at these lengths exceeds the
// arithmetic. The shifts of 32 values need steps of pi / 128. The route is written
// for up to 64 values, but 64 on the 32-point kernel measured slower than the
// general path in the inverse direction (103 against 92 ns) and no faster forward,
// so 64 keeps the general path.

template <size_t N>
VK_INLINE void cosine_pairs(int sign, double* a, double scale0, double scale) {
  constexpr size_t n = N, h = N / 2, q = N / 4;
  auto c = [](size_t k) { return cos_pi128(256 / n * k); };
  auto s = [](size_t k) { return sin_pi128(256 / n * k); };
  auto tc = [](size_t k) { return cos_pi128(64 / n * k); };
  auto ts = [](size_t k) { return sin_pi128(64 / n * k); };
  double z[n];
  if (sign < 0) {
    // v[j] = a[2j] and v[n-1-j] = a[2j+1]: the even lanes of each eight values go
    // to the front of v, the odd ones reversed to the back.
    V4 v[q];
    VK_UNROLL16
    for (size_t r = 0; r < q / 2; ++r) {
      V4 even, odd;
      unzip4(load4(a + 8 * r), load4(a + 8 * r + 4), even, odd);
      v[r] = even;
      v[q - 1 - r] = reverse4(odd);
    }
    fft_pairs<h, -1>(v, z, 1.0);
    const double half = 0.5 * scale;
    a[0] = scale0 * (z[0] + z[1]);
    a[h] = scale * tc(h) * (z[0] - z[1]);
    VK_UNROLL16
    for (size_t k = 1; k <= h / 2; ++k) {
      const size_t j = h - k;
      double vr, vi, ur, ui;
      dct2_pair(z[2 * k], z[2 * k + 1], z[2 * j], z[2 * j + 1], c(k), s(k), half, vr, vi, ur, ui);
      dct2_shift(vr, vi, tc(k), ts(k), a[k], a[n - k]);
      dct2_shift(ur, ui, tc(j), ts(j), a[j], a[n - j]);
    }
  } else {
    const double half = 0.5 * scale;
    const double a0 = scale0 * a[0], vh = scale * tc(h) * a[h];
    z[0] = a0 + vh;
    z[1] = a0 - vh;
    VK_UNROLL16
    for (size_t k = 1; k <= h / 2; ++k) {
      const size_t j = h - k;
      double ar, ai, br, bi;
      dct3_shift(a[k], a[n - k], tc(k), ts(k), half, ar, ai);
      dct3_shift(a[j], a[n - j], tc(j), ts(j), half, br, bi);
      dct3_pair(ar, ai, br, bi, c(k), s(k), z[2 * k], z[2 * k + 1], z[2 * j], z[2 * j + 1]);
    }
    V4 v[q];
    VK_UNROLL16
    for (size_t m = 0; m < q; ++m) v[m] = load4(z + 4 * m);
    fft_pairs<h, +1>(v, z, 1.0);
    // a[4m .. 4m+3] = (zr[m], zi[h-1-m], zi[m], zr[h-1-m]).
    VK_UNROLL16
    for (size_t m = 0; m < h / 2; ++m) {
      a[4 * m] = z[2 * m];
      a[4 * m + 1] = z[2 * (h - 1 - m) + 1];
      a[4 * m + 2] = z[2 * m + 1];
      a[4 * m + 3] = z[2 * (h - 1 - m)];
    }
  }
}

VK_CLONES void cosine16(int sign, double* a, double scale0, double scale) { cosine_pairs<16>(sign, a, scale0, scale); }

VK_CLONES void cosine32(int sign, double* a, double scale0, double scale) { cosine_pairs<32>(sign, a, scale0, scale); }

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
long double cos_of_fraction(size_t i, size_t period) {
  return std::cos(2 * kPi * static_cast<long double>(i % period) / static_cast<long double>(period));
}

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
// Published like the store's entries: built under store_mutex, the odd kind first,
// so that a published even kind has its partner too.
std::atomic<const double*> matrix_store[5][kMatrixKinds];

VK_COLD void build_matrix_pair(std::atomic<const double*>* pair, MatrixKind even, size_t n) {
  const std::lock_guard<std::mutex> hold(store_mutex);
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
// The three operations, in their scaled forms; the public ones scale by 1. Each
// marks the work area with its length; the store is looked up on every call (a
// shift and a test), so a cleared marker costs nothing more than a mark.

constexpr double kHalfRoot = 0.70710678118654752440;  // cos(pi / 4)

void vectkit::internal::complex_dft_scaled(int n2, int sign, double* a, int* ip, double*, double scale) {
  ip[0] = n2;
  const size_t points = static_cast<size_t>(n2) / 2;
  // Up to 64 points the transform is written out and runs on the caller's array:
  // 2 and 4 points as one butterfly (the inverse sign by exchanging re and im, as
  // in run_complex), 8 to 64 in vector pairs; one point is its own transform.
  switch (points) {
    case 1:
      a[0] *= scale;
      a[1] *= scale;
      return;
    case 2:
      sign < 0 ? single_pass<2>(a, a + 1, 2, a, a + 1, 2, scale) : single_pass<2>(a + 1, a, 2, a + 1, a, 2, scale);
      return;
    case 4:
      sign < 0 ? single_pass<4>(a, a + 1, 2, a, a + 1, 2, scale) : single_pass<4>(a + 1, a, 2, a + 1, a, 2, scale);
      return;
    case 8:
      fft8_interleaved(sign, a, scale);
      return;
    case 16:
      fft16_interleaved(sign, a, scale);
      return;
    case 32:
      fft32_interleaved(sign, a, scale);
      return;
    case 64:
      fft64_interleaved(sign, a, scale);
      return;
    default:
      break;
  }
  const Plan& p = plan_for(points);
  const Sink out = {a, a + 1, 2};
  run_complex(p, scratch_for(p), sign, Stream{a, a + 1, 2}, &out, scale);
}

void vectkit::internal::real_dft_scaled(int n, int sign, double* a, int* ip, double*, double scale) {
  ip[0] = n;
  const size_t len = static_cast<size_t>(n);
  if (len == 2) {
    const double x0 = a[0], x1 = a[1];
    const double f = sign > 0 ? scale : 0.5 * scale;
    a[0] = f * (x0 + x1);
    a[1] = f * (x0 - x1);
    return;
  }
  if (len == 4) {
    real_dft4(sign, a, scale);
    return;
  }
  if (len == 8) {
    real_dft8(sign, a, scale);
    return;
  }
  if (len <= 64) {
    real_dft_short(len, sign, a, scale);
    return;
  }
  const RealPlan r = real_plan_for(len, false);
  const Buffers b = scratch_for(r.plan);
  if (sign > 0) {
    const SplitResult z = run_complex(r.plan, b, +1, Stream{a, a + 1, 2}, nullptr, 1.0);
    real_forward_post(len, z.re, z.im, r.real_tw, a, scale);
  } else {
    real_inverse_pre(len, a, r.real_tw, b.buf[0][0], b.buf[0][1]);
    const Sink out = {a, a + 1, 2};
    run_complex(r.plan, b, -1, Stream{b.buf[0][0], b.buf[0][1], 1}, &out, scale);
  }
}

void vectkit::internal::cosine_transform_scaled(int n, int sign, double* a, int* ip, double*, double scale0,
                                                double scale) {
  ip[0] = n;
  const size_t len = static_cast<size_t>(n);
  if (len == 2) {
    // Too short for the reordering; cos(pi/4) is the only non-trivial factor.
    if (sign < 0) {
      const double x0 = a[0], x1 = a[1];
      a[0] = scale0 * (x0 + x1);
      a[1] = scale * kHalfRoot * (x0 - x1);
    } else {
      const double x0 = scale0 * a[0], x1 = scale * a[1];
      a[0] = x0 + kHalfRoot * x1;
      a[1] = x0 - kHalfRoot * x1;
    }
    return;
  }
  if (len == 4) {
    cosine4(sign, a, scale0, scale);
    return;
  }
  if (len == 8) {
    cosine8(sign, a, scale0, scale);
    return;
  }
  if (len == 16) {
    cosine16(sign, a, scale0, scale);
    return;
  }
  if (len == 32) {
    cosine32(sign, a, scale0, scale);
    return;
  }
  const RealPlan r = real_plan_for(len, true);
  const Plan& p = r.plan;
  const Buffers b = scratch_for(p);
  const Stream gathered = {b.buf[0][0], b.buf[0][1], 1};
  if (sign < 0) {
    // From 2048 values on the first pass gathers a itself, one sweep of the data
    // fewer. Below, where everything stays in L1, its four 16-byte loads per vector
    // (against one whole one) measured slower than the separate gather.
    SplitResult z;
    if (len >= 2048) {
      z = run_complex(p, b, -1, Stream{a, a + len, 0}, nullptr, 1.0);
    } else {
      dct2_pre(len, a, b.buf[0][0], b.buf[0][1]);
      z = run_complex(p, b, -1, gathered, nullptr, 1.0);
    }
    dct2_post(len, z.re, z.im, r.real_tw, r.shift_tw, a, scale0, scale);
  } else {
    dct3_pre(len, a, r.real_tw, r.shift_tw, b.buf[0][0], b.buf[0][1], scale0, scale);
    // The last pass scatters to a itself from 1024 values on (equal below, down
    // to 128, as measured; the shorter lengths keep the separate pass).
    if (len >= 1024) {
      const Sink scattered = {a, a + len, 0};
      run_complex(p, b, +1, gathered, &scattered, 1.0);
    } else {
      const SplitResult z = run_complex(p, b, +1, gathered, nullptr, 1.0);
      dct3_post(len, z.re, z.im, a);
    }
  }
}

void complex_dft(int n2, int sign, double* a, int* ip, double* w) { complex_dft_scaled(n2, sign, a, ip, w, 1.0); }

void real_dft(int n, int sign, double* a, int* ip, double* w) { real_dft_scaled(n, sign, a, ip, w, 1.0); }

void cosine_transform(int n, int sign, double* a, int* ip, double* w) {
  cosine_transform_scaled(n, sign, a, ip, w, 1.0, 1.0);
}

// ---------------------------------------------------------------------------
// Batches for the two-dimensional drivers: short lengths four at a time through
// the matrices, the rest (and any remainder) one by one through the operations.

void vectkit::internal::real_dft_batch(int n, int sign, double* a, std::size_t count, std::size_t dist,
                                       std::size_t stride, int* ip, double* w, double scale, double* line) {
  const size_t len = static_cast<size_t>(n);
  size_t done = 0;
  if (len <= kMaxMatrixLength && count >= 4) {
    const double* t = matrix_for(sign > 0 ? kRealForwardMatrix : kRealInverseMatrix, len);
    done = matrix_batch_any(len, t, a, count, dist, stride, 1.0, 1.0, scale, scale);
  }
  vectkit::internal::each_transform([&](double* x) { real_dft_scaled(n, sign, x, ip, w, scale); }, len, a, done, count,
                                    dist, stride, line);
}

void vectkit::internal::cosine_transform_batch(int n, int sign, double* a, std::size_t count, std::size_t dist,
                                               std::size_t stride, int* ip, double* w, double scale0, double scale,
                                               double* line) {
  const size_t len = static_cast<size_t>(n);
  size_t done = 0;
  if (len <= kMaxMatrixLength && count >= 4) {
    done = sign < 0
               ? matrix_batch_any(len, matrix_for(kDct2Matrix, len), a, count, dist, stride, 1.0, 1.0, scale0, scale)
               : matrix_batch_any(len, matrix_for(kDct3Matrix, len), a, count, dist, stride, scale0, scale, 1.0, 1.0);
  }
  vectkit::internal::each_transform([&](double* x) { cosine_transform_scaled(n, sign, x, ip, w, scale0, scale); }, len,
                                    a, done, count, dist, stride, line);
}

}  // namespace vectkit
