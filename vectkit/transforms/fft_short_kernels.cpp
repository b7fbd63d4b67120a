// The vector kernels of the shortest lengths: the complex transforms of 8 to 64
// points in vector pairs, and the real and cosine transforms built on them, their
// passes written out with constant twiddles.
#include "vectkit/transforms/fft_short_kernels_internal.h"

#include <cmath>
#include <cstddef>

#include "vectkit/transforms/fft_real_passes_internal.h"
#include "vectkit/transforms/fft_vector_internal.h"
#include "vectkit/transforms/pass_attributes_internal.h"
#include "vectkit/transforms/transform_constants_internal.h"

namespace vectkit::internal {

using std::size_t;

namespace {

// Complex transforms of 8 to 64 points on the caller's interleaved array,
// each vector holding two complex values (re, im, re, im). Vector j holds x[2j]
// and x[2j+1], so one DFT of the N/2 vectors is both half-length DFTs, of the even
// and of the odd inputs; output k of the two is joined by W_N^k, and only that last
// step exchanges 128-bit halves. Written for latency as well as for the count of
// operations, since a caller transforming the same array over and over waits on
// each result; the scale rides on the joining twiddles. The loops over the vectors
// of these kernels run to 32 and are unrolled completely (VK_UNROLL32), for the
// twiddles to become constants.

// Where a sum of two products is contracted into a multiply-add, GCC fuses the
// product written first and adds the other: so the product of swap(z), which waits
// a cycle longer for its operand, is written first, and the multiply-add starts as
// soon as the other product is done.

// z w for the complex value w = (re, im), in both halves.
VK_INLINE V4 times_complex(const V4& z, double re, double im) {
  return swap_pairs(z) * V4{-im, im, -im, im} + z * splat4(re);
}

// u z for u = Sign i, in both halves: swap(z) with one sign of each pair flipped,
// a bitwise operation of one cycle where a multiplication by +-1 takes three.
template <int Sign>
VK_INLINE V4 times_i(const V4& z) {
#if defined(__GNUC__)
  typedef long long Bits __attribute__((vector_size(32)));
  constexpr double u = Sign;
  const V4 flip = u > 0 ? V4{-0.0, 0.0, -0.0, 0.0} : V4{0.0, -0.0, 0.0, -0.0};
  return reinterpret_cast<V4>(reinterpret_cast<Bits>(swap_pairs(z)) ^ reinterpret_cast<Bits>(flip));
#else
  constexpr double u = Sign;
  return swap_pairs(z) * V4{-u, u, -u, u};
#endif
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

// z times sc W_N^lo in the lower half and sc W_N^hi in the upper one, W_N =
// exp(Sign 2 pi i / N); the product of swap(z) first, as in times_complex.
template <size_t N, int Sign>
VK_INLINE V4 times_lanes(const V4& z, const V4& sc, size_t lo, size_t hi) {
  const double cl = cos_pi32(64 / N * lo), sl = Sign * sin_pi32(64 / N * lo);
  const double ch = cos_pi32(64 / N * hi), sh = Sign * sin_pi32(64 / N * hi);
  return swap_pairs(z) * (sc * V4{-sl, sl, -sh, sh}) + z * (sc * V4{cl, cl, ch, ch});
}

// (lo[0] lo[1] hi[2] hi[3]).
VK_INLINE V4 blend_low_high(const V4& lo, const V4& hi) {
#if defined(__GNUC__)
  return __builtin_shufflevector(lo, hi, 0, 1, 6, 7);
#else
  return V4{{lo[0], lo[1], hi[2], hi[3]}};
#endif
}

// The transform of the N/2 vectors v (the input as the array would hold it) up to
// its last step: t[k] = (scale E_k, scale W_N^k O_k).
template <size_t N, int Sign>
VK_INLINE void fft_pairs_joined(const V4* v, V4* t, double scale) {
  constexpr size_t h = N / 2;
  // (scale E_k, scale W_N^k O_k): z w = z re w + swap(z) (-im w, im w) on the odd
  // half; then X_k = E_k + W_N^k O_k, X_{k+N/2} = E_k - W_N^k O_k.
  const V4 sc = splat4(scale);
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
    // W_8^2 O_2 = -+i O_2: the upper half of swap(p - q) dd, the lower of (p - q) sc.
    const V4 pq = p - q;
    t[2] = blend_low_high(pq * sc, swap_pairs(pq) * join_d<N, Sign>(sc, 2));
    t[1] = (sd * d1 + d * c1) + (se * (k * c1) - e * (k * d1));
    t[3] = (sd * d3 + d * c3) - (se * (k * c3) - e * (k * d3));
  } else if constexpr (N <= 32) {
    // The last join of the half-length DFT, y[k] = E_k +- W_h^k O_k (k < h/2), and
    // the final twiddle, t[k] = y[k] (1, W_N^k), multiplied out: t[k] = E_k (1, W_N^k)
    // +- O_k (W_h^k, W_N^k W_h^k), two multiplications side by side where the chain
    // had one after the other (16 points: 12.2 ns before, 11.3 after).
    constexpr size_t q = h / 2;
    V4 e[q], o[q];
    dft_vectors<q, Sign>(v, 2, e);
    dft_vectors<q, Sign>(v + 1, 2, o);
    VK_UNROLL32
    for (size_t k = 0; k < q; ++k) {
      const V4 ez = k == 0 ? sc * e[k] : times_lanes<N, Sign>(e[k], sc, 0, k);
      const V4 ew = times_lanes<N, Sign>(e[k], sc, 0, k + q);
      t[k] = ez + times_lanes<N, Sign>(o[k], sc, 2 * k, 3 * k);
      t[k + q] = ew - times_lanes<N, Sign>(o[k], sc, 2 * k, 3 * k + q);
    }
  } else {
    V4 y[h];
    dft_vectors<h, Sign>(v, 1, y);
    // At 64 points the joins stay one after the other: multiplied out, with twice
    // the vectors live, they measured 10 % slower.
    VK_UNROLL32
    for (size_t k = 0; k < h; ++k)
      t[k] = k == 0 ? sc * y[k] : y[k] * join_c<N>(sc, k) + swap_pairs(y[k]) * join_d<N, Sign>(sc, k);
  }
}

// The whole transform into out, as the array would hold the result.
template <size_t N, int Sign>
VK_INLINE void fft_pairs_to(const V4* v, V4* out, double scale) {
  constexpr size_t h = N / 2;
  V4 t[h];
  fft_pairs_joined<N, Sign>(v, t, scale);
  VK_UNROLL32
  for (size_t m = 0; m < h / 2; ++m) {
    const V4 lo = low_halves(t[2 * m], t[2 * m + 1]), hi = high_halves(t[2 * m], t[2 * m + 1]);
    out[m] = lo + hi;
    out[m + h / 2] = lo - hi;
  }
}

// The same, stored to a as each result is formed: through an array of results, at
// 64 points with twice the vectors live, it measured 9-12 % slower.
template <size_t N, int Sign>
VK_INLINE void fft_pairs(const V4* v, double* a, double scale) {
  constexpr size_t h = N / 2;
  V4 t[h];
  fft_pairs_joined<N, Sign>(v, t, scale);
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

// The dispatched entry points, one per pass shape. Short strides are made

}  // namespace

namespace {

// The kernel of N points with its scale. cfft's 1/sqrt(N), by far the most common
// scale, runs as a constant, with which the twiddles of the joins are constants
// too; any other runs as given, its products with the twiddles formed per call.
template <size_t N>
VK_INLINE void short_fft(int sign, double* a, double scale) {
  const double unitary = 1.0 / std::sqrt(static_cast<double>(N));  // as cfft works it out
  if (scale == unitary) {
    sign < 0 ? fft_pairs<N, -1>(a, unitary) : fft_pairs<N, +1>(a, unitary);
  } else {
    sign < 0 ? fft_pairs<N, -1>(a, scale) : fft_pairs<N, +1>(a, scale);
  }
}

}  // namespace

VK_CLONES void short_fft8(int sign, double* a, double scale) { short_fft<8>(sign, a, scale); }

VK_CLONES void short_fft16(int sign, double* a, double scale) { short_fft<16>(sign, a, scale); }

VK_CLONES void short_fft32(int sign, double* a, double scale) { short_fft<32>(sign, a, scale); }

VK_CLONES void short_fft64(int sign, double* a, double scale) { short_fft<64>(sign, a, scale); }

// ---------------------------------------------------------------------------
namespace {

// real_post_pair and real_pre_pair with their factor of a half (times the scale)
// taken into the twiddle (hc, hs) = half (c, s), which is formed before the data
// arrive, instead of into the data: a multiplication fewer between the complex
// transform and the result. The factor is a power of two for every caller (2/n
// times a half forward, a half inverse), so moving it changes no product.
VK_INLINE void post_pair_halved(double pr, double pi, double mr, double mi, double hc, double hs, double half,
                                double& xr, double& xi, double& yr, double& yi) {
  const double er = half * (pr + mr), ei = half * (pi - mi);
  const double or_ = pi + mi, oi = mr - pr;
  const double tr = hc * or_ - hs * oi, ti = hc * oi + hs * or_;
  xr = er + tr;
  xi = ei + ti;
  yr = er - tr;
  yi = ti - ei;
}

VK_INLINE void pre_pair_halved(double xr, double xi, double yr, double yi, double hc, double hs, double& zr, double& zi,
                               double& wr, double& wi) {
  const double sr = 0.5 * (xr + yr), si = 0.5 * (xi - yi);
  const double dr = xr - yr, di = xi + yi;
  const double pr = hc * dr + hs * di, pi = hc * di - hs * dr;  // P = conj(W^k) D / 2
  zr = sr - pi;
  zi = si + pr;
  wr = sr + pi;
  wi = pr - si;
}

// (lo[0] lo[1] hi[2] hi[3]) as a select on a constant mask, which GCC makes a
// blend (1 cycle here) where it makes the shuffle of blend_low_high an exchange of
// halves (3). In the 8-point kernel's join the select measured slower, here faster.
VK_INLINE V4 select_low_high(const V4& lo, const V4& hi) {
#if defined(__GNUC__)
  typedef long long Bits __attribute__((vector_size(32)));
  const Bits low = {-1, -1, 0, 0};
  return low ? lo : hi;
#else
  return V4{{lo[0], lo[1], hi[2], hi[3]}};
#endif
}

// z with the sign of each imaginary part flipped (the conjugate, in both halves).
VK_INLINE V4 conj_pairs(const V4& z) {
#if defined(__GNUC__)
  typedef long long Bits __attribute__((vector_size(32)));
  return reinterpret_cast<V4>(reinterpret_cast<Bits>(z) ^ reinterpret_cast<Bits>(V4{0.0, -0.0, 0.0, -0.0}));
#else
  return z * V4{{1, -1, 1, -1}};
#endif
}

// One pair of post_pair_halved in vector form, output Lo (lower half) and Hi (upper
// half) of the 16-value real DFT against 8 - Lo and 8 - Hi: with P = Z_k and M =
// Z_{8-k}, E = half (P + conj M), D = M - conj P, T = swap(D) hc + D (-hs, hs),
// X_k = E + T, X_{8-k} = conj(E - T).
template <size_t Lo, size_t Hi>
VK_INLINE void post16_pair(const V4& p, const V4& m, double half, V4& xk, V4& xj) {
  const double cl = half * cos_pi32(4 * Lo), sl = half * sin_pi32(4 * Lo);
  const double ch = half * cos_pi32(4 * Hi), sh = half * sin_pi32(4 * Hi);
  const V4 e = m * V4{half, -half, half, -half} + p * splat4(half);
  const V4 d = p * V4{-1, 1, -1, 1} + m;
  const V4 t = swap_pairs(d) * V4{cl, cl, ch, ch} + d * V4{-sl, sl, -sh, sh};
  xk = e + t;
  xj = conj_pairs(e - t);
}

// The forward post-pass of the 16-value real DFT on the half-length transform's
// vectors y (Z0 Z1, Z2 Z3, Z4 Z5, Z6 Z7), into the result's vectors in place.
// Output k needs Z_k and Z_{8-k}; with (Z6, Z5) selected from the last two
// vectors, pairs k = 2, 3 and k = 1 (the upper half of y[0] against y[3]) line up
// in the halves of the vectors as they stand, so the pass runs on whole vectors
// with blends and no exchange of halves; the lower halves of the k = 1 pair are
// not used.
VK_INLINE void real_post16(V4* y, double scale) {
  const double half = 0.5 * scale;
  V4 xa, ja, xb, jb;
  post16_pair<2, 3>(y[1], select_low_high(y[3], y[2]), half, xa, ja);
  post16_pair<1, 1>(y[0], y[3], half, xb, jb);
  // X0 = scale (Z0r + Z0i, Z0r - Z0i), X4 = scale Z4.
  const V4 x0 = y[0] * V4{scale, -scale, scale, -scale} + swap_pairs(y[0]) * splat4(scale);
  y[0] = select_low_high(x0, xb);
  y[2] = select_low_high(y[2] * splat4(scale), ja);
  y[3] = select_low_high(ja, jb);
  y[1] = xa;
}

// pre_pair_halved in the same vector form, for inputs Lo and Hi against 8 - Lo and
// 8 - Hi: with P = X_k and M = X_{8-k}, S = (P + conj M) / 2, D = P - conj M, Q =
// swap(D) hc + D (-hs, hs), Z_k = S - conj Q, Z_{8-k} = Q + conj S.
template <size_t Lo, size_t Hi>
VK_INLINE void pre16_pair(const V4& p, const V4& m, V4& zk, V4& zj) {
  const double cl = 0.5 * cos_pi32(4 * Lo), sl = 0.5 * sin_pi32(4 * Lo);
  const double ch = 0.5 * cos_pi32(4 * Hi), sh = 0.5 * sin_pi32(4 * Hi);
  const V4 half = splat4(0.5);
  const V4 s = m * V4{0.5, -0.5, 0.5, -0.5} + p * half;
  const V4 d = m * V4{-1, 1, -1, 1} + p;
  const V4 q = swap_pairs(d) * V4{cl, cl, ch, ch} + d * V4{-sl, sl, -sh, sh};
  zk = s - conj_pairs(q);
  zj = q + conj_pairs(s);
}

// The inverse pre-pass of the 16-value real DFT from the array's vectors x into
// the half-length transform's input v, with the pairs lined up as in real_post16.
// Z0 = ((x0 + x1) / 2, (x0 - x1) / 2), Z4 = X4.
VK_INLINE void real_pre16(const V4* x, V4* v) {
  V4 za, ja, zb, jb;
  pre16_pair<2, 3>(x[1], select_low_high(x[3], x[2]), za, ja);
  pre16_pair<1, 1>(x[0], x[3], zb, jb);
  const V4 z0 = x[0] * V4{0.5, -0.5, 0.5, -0.5} + swap_pairs(x[0]) * splat4(0.5);
  v[0] = select_low_high(z0, zb);
  v[1] = za;
  v[2] = select_low_high(x[2], ja);
  v[3] = select_low_high(ja, jb);
}

// Real DFTs of 16, 32 and 64 values: the half-length complex transform in place on
// the caller's array by the vector-pair kernel, and the post- or pre-pass of the
// general path written out with its twiddles as constants, without the store and
// the pass machinery, whose cost at these lengths exceeds the arithmetic. Each k
// reads its own two slots, k and h - k, before it writes them, so in place is safe.
// At 16 values both passes run on the vectors in registers (real_post16,
// real_pre16); at 32 and 64 they stay scalar.
template <size_t N>
VK_INLINE void real_dft_pairs(int sign, double* a, double scale) {
  constexpr size_t h = N / 2;
  constexpr size_t step = 64 / N;  // 2 pi / N in steps of pi / 32
  if constexpr (N == 16) {
    V4 v[4], y[4];
    VK_UNROLL8
    for (size_t j = 0; j < 4; ++j) v[j] = load4(a + 4 * j);
    if (sign > 0) {
      fft_pairs_to<h, +1>(v, y, 1.0);
      real_post16(y, scale);
      VK_UNROLL8
      for (size_t j = 0; j < 4; ++j) store4(a + 4 * j, y[j]);
    } else {
      real_pre16(v, y);
      fft_pairs<h, -1>(y, a, scale);
    }
    return;
  }
  if (sign > 0) {
    fft_pairs<h, +1>(a, 1.0);
    const double half = 0.5 * scale;
    const double z0r = a[0], z0i = a[1];
    a[0] = scale * (z0r + z0i);
    a[1] = scale * (z0r - z0i);
    VK_UNROLL32
    for (size_t k = 1; k < h / 2; ++k) {
      const size_t j = h - k;
      post_pair_halved(a[2 * k], a[2 * k + 1], a[2 * j], a[2 * j + 1], half * cos_pi32(step * k),
                       half * sin_pi32(step * k), half, a[2 * k], a[2 * k + 1], a[2 * j], a[2 * j + 1]);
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
      pre_pair_halved(a[2 * k], a[2 * k + 1], a[2 * j], a[2 * j + 1], 0.5 * cos_pi32(step * k),
                      0.5 * sin_pi32(step * k), z[2 * k], z[2 * k + 1], z[2 * j], z[2 * j + 1]);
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

}  // namespace

namespace {

// The real DFT of N values with its scale: rfft's, 2/N forward and 1 inverse, run
// as constants, as in short_fft; any other as given.
template <size_t N>
VK_INLINE void real_dft_fixed(int sign, double* a, double scale) {
  if (sign > 0 && scale == 2.0 / N) {
    real_dft_pairs<N>(+1, a, 2.0 / N);
  } else if (sign < 0 && scale == 1.0) {
    real_dft_pairs<N>(-1, a, 1.0);
  } else {
    real_dft_pairs<N>(sign, a, scale);
  }
}

}  // namespace

VK_CLONES void real_dft_short(size_t n, int sign, double* a, double scale) {
  if (n == 16) {
    real_dft_fixed<16>(sign, a, scale);
  } else if (n == 32) {
    real_dft_fixed<32>(sign, a, scale);
  } else {
    real_dft_fixed<64>(sign, a, scale);
  }
}

// ---------------------------------------------------------------------------
namespace {

// The cosine transforms of 16 and 32 values: the general path's passes around the
// complex transform of half the length, written out with their twiddles as
// constants, the gathered input handed to the vector-pair kernel in registers,
// without the store and the pass machinery, whose cost at these lengths exceeds the
// arithmetic. The shifts of 32 values need steps of pi / 64. The route is written
// for up to 64 values, but 64 on the 32-point kernel measured slower than the
// general path in the inverse direction (103 against 92 ns) and no faster forward,
// so 64 keeps the general path.

template <size_t N>
VK_INLINE void cosine_pairs(int sign, double* a, double scale0, double scale) {
  constexpr size_t n = N, h = N / 2, q = N / 4;
  auto c = [](size_t k) { return cos_pi64(128 / n * k); };  // W^k, 2 pi k / n
  auto s = [](size_t k) { return sin_pi64(128 / n * k); };
  auto tc = [](size_t k) { return cos_pi64(32 / n * k); };  // T^k, pi k / 2n
  auto ts = [](size_t k) { return sin_pi64(32 / n * k); };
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

}  // namespace

VK_CLONES void cosine16(int sign, double* a, double scale0, double scale) { cosine_pairs<16>(sign, a, scale0, scale); }

VK_CLONES void cosine32(int sign, double* a, double scale0, double scale) { cosine_pairs<32>(sign, a, scale0, scale); }

}  // namespace vectkit::internal
