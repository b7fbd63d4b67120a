// The mixed-radix stages (unrolled butterflies for 2 to 13, a generic one for the
// other odd primes up to 31), the factorisation of a length, and the transform
// that runs the stages or, for a prime factor above kLargestRadix, Rader's or
// Bluestein's convolution.
#include "vectkit/transforms/mixed_radix_fft_internal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "vectkit/transforms/bluestein_fft_internal.h"
#include "vectkit/transforms/fft_butterflies_internal.h"
#include "vectkit/transforms/fft_vector_internal.h"
#include "vectkit/transforms/pass_attributes_internal.h"
#include "vectkit/transforms/rader_fft_internal.h"
#include "vectkit/transforms/small_prime_dft_internal.h"
#include "vectkit/transforms/transform_constants_internal.h"

namespace vectkit::internal {

namespace {

// ---------------------------------------------------------------------------
// Butterflies: the P-point DFT with exp(-2 pi i jk / P) on P values held in
// registers, real parts in ar, imaginary parts in ai.

// Radices 2 and 4: the package's butterflies, on a copy of the inputs. T is a
// double or a vector of four lanes, each lane its own transform's point.
template <std::size_t Radix>
struct PowerOfTwoRadix {
  static constexpr std::size_t P = Radix;
  template <class T>
  VK_INLINE void operator()(const T* ar, const T* ai, T* br, T* bi) const {
    VK_UNROLL16 for (std::size_t k = 0; k < P; ++k) {
      br[k] = ar[k];
      bi[k] = ai[k];
    }
    butterfly<P>(br, bi);
  }
};
using Radix2 = PowerOfTwoRadix<2>;
using Radix4 = PowerOfTwoRadix<4>;

// Odd P: the inputs folded in pairs k, P - k, so that each output pair j, P - j
// shares one sum of cosines and one of sines.
template <std::size_t Radix>
struct OddRadix {
  static constexpr std::size_t P = Radix;
  static constexpr std::size_t H = (P - 1) / 2;
  double c[P];  // cos(2 pi r / P)
  double s[P];  // sin(2 pi r / P)

  OddRadix(const double* cos_table, const double* sin_table) {
    std::copy(cos_table, cos_table + P, c);
    std::copy(sin_table, sin_table + P, s);
  }

  template <class T>
  VK_INLINE void operator()(const T* ar, const T* ai, T* br, T* bi) const {
    T tr[H + 1], ti[H + 1], ur[H + 1], ui[H + 1];
    T sr = ar[0], si = ai[0];
    VK_UNROLL16 for (std::size_t k = 1; k <= H; ++k) {
      tr[k] = ar[k] + ar[P - k];
      ti[k] = ai[k] + ai[P - k];
      ur[k] = ar[k] - ar[P - k];
      ui[k] = ai[k] - ai[P - k];
      sr = sr + tr[k];
      si = si + ti[k];
    }
    br[0] = sr;
    bi[0] = si;
    // Cosine sums first, sine sums second: each half keeps only its own folded
    // inputs live, which the larger radices need to stay within the registers.
    T er[H + 1], ei[H + 1];
    VK_UNROLL16 for (std::size_t j = 1; j <= H; ++j) {
      er[j] = ar[0];
      ei[j] = ai[0];
      VK_UNROLL16 for (std::size_t k = 1; k <= H; ++k) {
        const std::size_t r = (j * k) % P;
        er[j] = er[j] + c[r] * tr[k];
        ei[j] = ei[j] + c[r] * ti[k];
      }
    }
    VK_UNROLL16 for (std::size_t j = 1; j <= H; ++j) {
      T orr = s[(j % P)] * ur[1], ori = s[(j % P)] * ui[1];
      VK_UNROLL16 for (std::size_t k = 2; k <= H; ++k) {
        const std::size_t r = (j * k) % P;
        orr = orr + s[r] * ur[k];
        ori = ori + s[r] * ui[k];
      }
      // e -/+ i o
      br[j] = er[j] + ori;
      bi[j] = ei[j] - orr;
      br[P - j] = er[j] - ori;
      bi[P - j] = ei[j] + orr;
    }
  }
};

// By reference: a 32-byte vector passed by value would change the ABI between
// the baseline and the AVX2 clone.
template <class T>
VK_INLINE void lanes_load(T& v, const double* p) {
  std::memcpy(&v, p, sizeof v);
}

template <class T>
VK_INLINE void lanes_store(double* p, const T& v) {
  std::memcpy(p, &v, sizeof v);
}

// One butterfly of a later stage (or of the last one, in place) for the lanes of
// T: point k at x + step_in k, output j at y + step_out j, times the twiddle
// (wr[j], wi[j]) unless `twiddled` is false (p = 0, where they are all 1). All
// inputs are read before any output is written.
template <class T, class K>
VK_INLINE void strided_butterfly(const K& bfly, const double* xr, const double* xi, std::size_t step_in, double* yr,
                                 double* yi, std::size_t step_out, bool twiddled, const double* wr, const double* wi) {
  constexpr std::size_t P = K::P;
  T ar[P], ai[P], br[P], bi[P];
  VK_UNROLL16 for (std::size_t k = 0; k < P; ++k) {
    lanes_load(ar[k], xr + step_in * k);
    lanes_load(ai[k], xi + step_in * k);
  }
  bfly(ar, ai, br, bi);
  lanes_store(yr, br[0]);
  lanes_store(yi, bi[0]);
  VK_UNROLL16 for (std::size_t j = 1; j < P; ++j) {
    if (twiddled) {
      const T outr = br[j] * wr[j] - bi[j] * wi[j], outi = br[j] * wi[j] + bi[j] * wr[j];
      lanes_store(yr + step_out * j, outr);
      lanes_store(yi + step_out * j, outi);
    } else {
      lanes_store(yr + step_out * j, br[j]);
      lanes_store(yi + step_out * j, bi[j]);
    }
  }
}

// The first stage of a single transform (stride 1): four p at once, the twiddles
// loaded along p. The inputs of consecutive p are contiguous; their outputs lie P
// apart, so each lane's P results are stored on their own.
template <class K>
VK_INLINE void first_stage_four_p(const K& bfly, std::size_t m, std::size_t p, const double* VK_RESTRICT xr,
                                  const double* VK_RESTRICT xi, const double* VK_RESTRICT twr,
                                  const double* VK_RESTRICT twi, double* VK_RESTRICT yr, double* VK_RESTRICT yi) {
  constexpr std::size_t P = K::P;
  V4 ar[P], ai[P], br[P], bi[P];
  VK_UNROLL16 for (std::size_t k = 0; k < P; ++k) {
    lanes_load(ar[k], xr + p + m * k);
    lanes_load(ai[k], xi + p + m * k);
  }
  bfly(ar, ai, br, bi);
  VK_UNROLL16 for (std::size_t j = 1; j < P; ++j) {
    V4 wr, wi;
    lanes_load(wr, twr + (j - 1) * m + p);
    lanes_load(wi, twi + (j - 1) * m + p);
    const V4 outr = br[j] * wr - bi[j] * wi, outi = br[j] * wi + bi[j] * wr;
    br[j] = outr;
    bi[j] = outi;
  }
  // Four j at a time through a transpose, the rest lane by lane.
  std::size_t j = 0;
  VK_UNROLL16 for (; j + 4 <= P; j += 4) {
    V4 r0 = br[j], r1 = br[j + 1], r2 = br[j + 2], r3 = br[j + 3];
    V4 i0 = bi[j], i1 = bi[j + 1], i2 = bi[j + 2], i3 = bi[j + 3];
    transpose4(r0, r1, r2, r3);
    transpose4(i0, i1, i2, i3);
    lanes_store(yr + P * p + j, r0);
    lanes_store(yr + P * (p + 1) + j, r1);
    lanes_store(yr + P * (p + 2) + j, r2);
    lanes_store(yr + P * (p + 3) + j, r3);
    lanes_store(yi + P * p + j, i0);
    lanes_store(yi + P * (p + 1) + j, i1);
    lanes_store(yi + P * (p + 2) + j, i2);
    lanes_store(yi + P * (p + 3) + j, i3);
  }
  VK_UNROLL16 for (; j < P; ++j) {
    VK_UNROLL16 for (std::size_t l = 0; l < 4; ++l) {
      yr[P * (p + l) + j] = br[j][l];
      yi[P * (p + l) + j] = bi[j][l];
    }
  }
}

template <class K>
VK_INLINE void run_stage(const K& bfly, const Stage& st, std::size_t batch, const double* VK_RESTRICT xr,
                         const double* VK_RESTRICT xi, double* VK_RESTRICT yr, double* VK_RESTRICT yi) {
  constexpr std::size_t P = K::P;
  const std::size_t m = st.m, s = st.s * batch;
  const double* twr = st.twr.data();
  const double* twi = st.twi.data();
  if (s == 1) {
    // First stage: p is the only loop, the twiddles vary along it.
    std::size_t p = 0;
    for (; p + 4 <= m; p += 4) first_stage_four_p(bfly, m, p, xr, xi, twr, twi, yr, yi);
    for (; p < m; ++p) {
      double wr[P], wi[P];
      VK_UNROLL16 for (std::size_t j = 1; j < P; ++j) {
        wr[j] = twr[(j - 1) * m + p];
        wi[j] = twi[(j - 1) * m + p];
      }
      strided_butterfly<double>(bfly, xr + p, xi + p, m, yr + P * p, yi + P * p, 1, true, wr, wi);
    }
    return;
  }
  // Later stages: the twiddles are fixed for each p, q runs along contiguous data,
  // four at a time.
  for (std::size_t p = 0; p < m; ++p) {
    const double* x0r = xr + p * s;
    const double* x0i = xi + p * s;
    double* y0r = yr + P * p * s;
    double* y0i = yi + P * p * s;
    double wr[P], wi[P];
    VK_UNROLL16 for (std::size_t j = 1; j < P; ++j) {
      wr[j] = twr[(j - 1) * m + p];
      wi[j] = twi[(j - 1) * m + p];
    }
    const bool twiddled = p != 0;
    std::size_t q = 0;
    for (; q + 4 <= s; q += 4) {
      strided_butterfly<V4>(bfly, x0r + q, x0i + q, s * m, y0r + q, y0i + q, s, twiddled, wr, wi);
    }
    for (; q < s; ++q) {
      strided_butterfly<double>(bfly, x0r + q, x0i + q, s * m, y0r + q, y0i + q, s, twiddled, wr, wi);
    }
  }
}

// The last stage (m = 1, no twiddles) reads and writes the same P places for each
// q, so it can run in place: an odd number of stages then ends in the caller's
// arrays without a copy.
template <class K>
VK_INLINE void run_last_stage_in_place(const K& bfly, const Stage& st, std::size_t batch, double* yr, double* yi) {
  const std::size_t s = st.s * batch;
  std::size_t q = 0;
  for (; q + 4 <= s; q += 4) {
    strided_butterfly<V4>(bfly, yr + q, yi + q, s, yr + q, yi + q, s, false, nullptr, nullptr);
  }
  for (; q < s; ++q) strided_butterfly<double>(bfly, yr + q, yi + q, s, yr + q, yi + q, s, false, nullptr, nullptr);
}

template <class K>
VK_INLINE void run_any_stage(const K& bfly, const Stage& st, std::size_t batch, const double* xr, const double* xi,
                             double* yr, double* yi) {
  if (xr == yr) {
    run_last_stage_in_place(bfly, st, batch, yr, yi);
  } else {
    run_stage(bfly, st, batch, xr, xi, yr, yi);
  }
}

// Four lanes of q at once for the generic radix, whose loops over k and j are not
// unrolled and so are not vectorised by the compiler. Unaligned: q steps by one
// through the batch.
using Lanes4 = V4;

// One group (p, q) of the generic radix, for the lanes of T from q on. All inputs
// are read before the outputs are written, so the last stage may run in place.
template <class T>
VK_INLINE void generic_group(const Stage& st, std::size_t s, std::size_t p, std::size_t q, const double* xr,
                             const double* xi, double* yr, double* yi) {
  const std::size_t P = st.radix, H = (P - 1) / 2, m = st.m, step = s * m;
  const double* c = st.root_c.data();
  const double* sn = st.root_s.data();
  T tr[kLargestRadix], ti[kLargestRadix], ur[kLargestRadix], ui[kLargestRadix];
  T br[kLargestRadix], bi[kLargestRadix];
  const double* x0r = xr + q + s * p;
  const double* x0i = xi + q + s * p;
  T a0r, a0i;
  lanes_load(a0r, x0r);
  lanes_load(a0i, x0i);
  T sr = a0r, si = a0i;
  for (std::size_t k = 1; k <= H; ++k) {
    T a1r, a1i, a2r, a2i;
    lanes_load(a1r, x0r + step * k);
    lanes_load(a1i, x0i + step * k);
    lanes_load(a2r, x0r + step * (P - k));
    lanes_load(a2i, x0i + step * (P - k));
    tr[k] = a1r + a2r;
    ti[k] = a1i + a2i;
    ur[k] = a1r - a2r;
    ui[k] = a1i - a2i;
    sr += tr[k];
    si += ti[k];
  }
  br[0] = sr;
  bi[0] = si;
  for (std::size_t j = 1; j <= H; ++j) {
    T er = a0r, ei = a0i, orr{}, ori{};
    std::size_t r = 0;
    for (std::size_t k = 1; k <= H; ++k) {
      r += j;
      if (r >= P) r -= P;
      er += c[r] * tr[k];
      ei += c[r] * ti[k];
      orr += sn[r] * ur[k];
      ori += sn[r] * ui[k];
    }
    br[j] = er + ori;
    bi[j] = ei - orr;
    br[P - j] = er - ori;
    bi[P - j] = ei + orr;
  }
  double* y0r = yr + q + s * P * p;
  double* y0i = yi + q + s * P * p;
  lanes_store(y0r, br[0]);
  lanes_store(y0i, bi[0]);
  for (std::size_t j = 1; j < P; ++j) {
    const double wr = st.twr[(j - 1) * m + p], wi = st.twi[(j - 1) * m + p];
    // br and bi are written at 1 .. P - 1 above, as j and P - j for j <= H (P is odd).
    const T outr = br[j] * wr - bi[j] * wi, outi = br[j] * wi + bi[j] * wr;  // NOLINT(clang-analyzer-core.*)
    lanes_store(y0r + s * j, outr);
    lanes_store(y0i + s * j, outi);
  }
}

// One group (p, q) of the generic radix alone (no four q to run together): the
// folded sums are a product of the H x H cosine and sine matrices with the folded
// inputs, done four outputs j at a time along the rows of st.cos_jk and st.sin_jk.
// Each output's sum runs over k in the same order as generic_group's.
VK_INLINE void generic_group_by_j(const Stage& st, std::size_t s, std::size_t p, std::size_t q, const double* xr,
                                  const double* xi, double* yr, double* yi) {
  const std::size_t P = st.radix, H = (P - 1) / 2, m = st.m, step = s * m, width = st.jk_width;
  double tr[kLargestRadix], ti[kLargestRadix], ur[kLargestRadix], ui[kLargestRadix];
  // Outputs 1 .. H of the cosine and sine sums, padded to a multiple of four.
  alignas(32) double er[kLargestRadix + 1], ei[kLargestRadix + 1], orr[kLargestRadix + 1], ori[kLargestRadix + 1];
  const double* x0r = xr + q + s * p;
  const double* x0i = xi + q + s * p;
  const double a0r = x0r[0], a0i = x0i[0];
  double sr = a0r, si = a0i;
  for (std::size_t k = 1; k <= H; ++k) {
    const double a1r = x0r[step * k], a1i = x0i[step * k];
    const double a2r = x0r[step * (P - k)], a2i = x0i[step * (P - k)];
    tr[k] = a1r + a2r;
    ti[k] = a1i + a2i;
    ur[k] = a1r - a2r;
    ui[k] = a1i - a2i;
    sr += tr[k];
    si += ti[k];
  }
  for (std::size_t j = 0; j < width; j += 4) {
    V4 ver = splat4(a0r), vei = splat4(a0i), vor = splat4(0.0), voi = splat4(0.0);
    const double* c = st.cos_jk.data() + j;
    const double* sn = st.sin_jk.data() + j;
    for (std::size_t k = 1; k <= H; ++k) {
      const V4 ck = load4(c + (k - 1) * width), sk = load4(sn + (k - 1) * width);
      ver = ver + ck * tr[k];
      vei = vei + ck * ti[k];
      vor = vor + sk * ur[k];
      voi = voi + sk * ui[k];
    }
    store4(er + j, ver);
    store4(ei + j, vei);
    store4(orr + j, vor);
    store4(ori + j, voi);
  }
  double* y0r = yr + q + s * P * p;
  double* y0i = yi + q + s * P * p;
  y0r[0] = sr;
  y0i[0] = si;
  // e -/+ i o for j and P - j (er[j - 1] is output j), then the twiddles.
  for (std::size_t j = 1; j <= H; ++j) {
    // The sums are stored at 0 .. width - 1 above, and width >= H (build_stages).
    // cppcheck-suppress uninitvar
    const double b1r = er[j - 1] + ori[j - 1], b1i = ei[j - 1] - orr[j - 1];  // NOLINT(clang-analyzer-core.*)
    const double b2r = er[j - 1] - ori[j - 1], b2i = ei[j - 1] + orr[j - 1];
    const double w1r = st.twr[(j - 1) * m + p], w1i = st.twi[(j - 1) * m + p];
    const double w2r = st.twr[(P - j - 1) * m + p], w2i = st.twi[(P - j - 1) * m + p];
    y0r[s * j] = b1r * w1r - b1i * w1i;
    y0i[s * j] = b1r * w1i + b1i * w1r;
    y0r[s * (P - j)] = b2r * w2r - b2i * w2i;
    y0i[s * (P - j)] = b2r * w2i + b2i * w2r;
  }
}

// Any odd prime radix up to kLargestRadix, its size known only at run time.
VK_CLONES void run_stage_generic(const Stage& st, std::size_t batch, const double* xr, const double* xi, double* yr,
                                 double* yi) {
  const std::size_t s = st.s * batch;
  for (std::size_t p = 0; p < st.m; ++p) {
    std::size_t q = 0;
    for (; q + 4 <= s; q += 4) generic_group<Lanes4>(st, s, p, q, xr, xi, yr, yi);
    for (; q < s; ++q) generic_group_by_j(st, s, p, q, xr, xi, yr, yi);
  }
}

VK_CLONES void stage2(const Stage& st, std::size_t batch, const double* xr, const double* xi, double* yr, double* yi) {
  run_any_stage(Radix2{}, st, batch, xr, xi, yr, yi);
}
VK_CLONES void stage4(const Stage& st, std::size_t batch, const double* xr, const double* xi, double* yr, double* yi) {
  run_any_stage(Radix4{}, st, batch, xr, xi, yr, yi);
}
template <std::size_t P>
VK_INLINE void stage_odd(const Stage& st, std::size_t batch, const double* xr, const double* xi, double* yr,
                         double* yi) {
  run_any_stage(OddRadix<P>(st.root_c.data(), st.root_s.data()), st, batch, xr, xi, yr, yi);
}
VK_CLONES void stage3(const Stage& st, std::size_t batch, const double* xr, const double* xi, double* yr, double* yi) {
  stage_odd<3>(st, batch, xr, xi, yr, yi);
}
VK_CLONES void stage5(const Stage& st, std::size_t batch, const double* xr, const double* xi, double* yr, double* yi) {
  stage_odd<5>(st, batch, xr, xi, yr, yi);
}
VK_CLONES void stage7(const Stage& st, std::size_t batch, const double* xr, const double* xi, double* yr, double* yi) {
  stage_odd<7>(st, batch, xr, xi, yr, yi);
}
VK_CLONES void stage11(const Stage& st, std::size_t batch, const double* xr, const double* xi, double* yr, double* yi) {
  stage_odd<11>(st, batch, xr, xi, yr, yi);
}
VK_CLONES void stage13(const Stage& st, std::size_t batch, const double* xr, const double* xi, double* yr, double* yi) {
  stage_odd<13>(st, batch, xr, xi, yr, yi);
}

// Radices of n, largest first (the first stage, with its long strided loop, is the
// best place for the costly butterflies; the fours and twos then run on contiguous
// data). Returns false when a prime factor exceeds kLargestRadix.
bool factorize(std::size_t n, std::vector<std::size_t>& radices) {
  std::vector<std::size_t> odd;
  std::size_t fours = 0, twos = 0;
  while (n % 4 == 0) {
    ++fours;
    n /= 4;
  }
  if (n % 2 == 0) {
    ++twos;
    n /= 2;
  }
  for (std::size_t p = 3; p * p <= n; p += 2) {
    while (n % p == 0) {
      odd.push_back(p);
      n /= p;
    }
  }
  if (n > 1) odd.push_back(n);
  if (!odd.empty() && odd.back() > kLargestRadix) return false;
  radices.assign(odd.rbegin(), odd.rend());
  radices.insert(radices.end(), fours, 4);
  radices.insert(radices.end(), twos, 2);
  return true;
}

bool is_prime(std::size_t n) {
  for (std::size_t d = 2; d * d <= n; ++d) {
    if (n % d == 0) return false;
  }
  return n >= 2;
}

}  // namespace

void run_one_stage(const Stage& st, std::size_t batch, const double* xr, const double* xi, double* yr, double* yi) {
  // The unrolled butterflies up to 13 run four lanes faster than the generic one;
  // from 17 up the generic one's loops do better than unrolled code that no longer
  // fits the registers (measured at 1023, whose rows are of 31 points). With fewer
  // than four lanes and no four p to run together, 13's butterflies do better as
  // the generic one's matrix product (5 * 13 and 3 * 13 * 13 measured 5 and 15 %
  // faster; 11's are slower that way, 5 * 11 by 13 %).
  const std::size_t lanes = st.s * batch;
  if (st.radix > kLargestUnrolledRadix || (st.radix == 13 && lanes < 4 && (lanes > 1 || st.m < 4))) {
    run_stage_generic(st, batch, xr, xi, yr, yi);
    return;
  }
  switch (st.radix) {
    case 2:
      stage2(st, batch, xr, xi, yr, yi);
      break;
    case 3:
      stage3(st, batch, xr, xi, yr, yi);
      break;
    case 4:
      stage4(st, batch, xr, xi, yr, yi);
      break;
    case 5:
      stage5(st, batch, xr, xi, yr, yi);
      break;
    case 7:
      stage7(st, batch, xr, xi, yr, yi);
      break;
    case 11:
      stage11(st, batch, xr, xi, yr, yi);
      break;
    case 13:
      stage13(st, batch, xr, xi, yr, yi);
      break;
    default:
      run_stage_generic(st, batch, xr, xi, yr, yi);
      break;
  }
}

// ---------------------------------------------------------------------------
// The transform.

ComplexFft::ComplexFft(std::size_t n, std::size_t max_batch) : n_(n), max_batch_(max_batch) {
  std::vector<std::size_t> radices;
  if (factorize(n, radices)) {
    build_stages(radices);
    return;
  }
  const bool prime = is_prime(n);
  // Up to kHalvedLongest the direct DFT takes the inputs with half its work (those
  // of the DCT of odd lengths) and a convolution the others.
  if (prime && n <= SmallPrimeDft::kHalvedLongest) direct_ = std::make_unique<SmallPrimeDft>(n);
  if (prime && n <= SmallPrimeDft::kLongest) return;
  if (prime && RaderFft::cost(n) <= BluesteinFft::cost(n)) {
    rader_ = std::make_unique<RaderFft>(n);
  } else {
    bluestein_ = std::make_unique<BluesteinFft>(n);
  }
}

ComplexFft::~ComplexFft() = default;

std::size_t ComplexFft::scratch_doubles() const {
  // A convolution's batch is gathered one transform at a time into 2n doubles.
  const std::size_t gathered = max_batch_ > 1 ? 2 * n_ : 0;
  if (stages_.empty()) {
    std::size_t most = direct_ ? direct_->scratch_doubles() : 0;
    if (rader_) most = std::max(most, rader_->scratch_doubles());
    if (bluestein_) most = std::max(most, bluestein_->scratch_doubles());
    return gathered + most;
  }
  return 2 * n_ * max_batch_;
}

bool ComplexFft::staged(std::size_t n) {
  std::vector<std::size_t> radices;
  return factorize(n, radices);
}

void ComplexFft::build_stages(const std::vector<std::size_t>& radices) {
  std::size_t sub = n_, stride = 1;
  for (std::size_t radix : radices) {
    Stage st;
    st.radix = radix;
    st.m = sub / radix;
    st.s = stride;
    st.twr.resize((radix - 1) * st.m);
    st.twi.resize((radix - 1) * st.m);
    for (std::size_t j = 1; j < radix; ++j) {
      for (std::size_t p = 0; p < st.m; ++p) {
        const Root w = unit_root(std::uint64_t{j} * p, sub);
        st.twr[(j - 1) * st.m + p] = w.re;
        st.twi[(j - 1) * st.m + p] = -w.im;
      }
    }
    if (radix % 2 == 1) {
      st.root_c.resize(radix);
      st.root_s.resize(radix);
      for (std::size_t r = 0; r < radix; ++r) {
        const Root w = unit_root(r, radix);
        st.root_c[r] = w.re;
        st.root_s[r] = w.im;
      }
    }
    if (radix >= 13) {
      const std::size_t h = (radix - 1) / 2;
      st.jk_width = (h + 3) / 4 * 4;
      st.cos_jk.assign(h * st.jk_width, 0.0);
      st.sin_jk.assign(h * st.jk_width, 0.0);
      for (std::size_t k = 1; k <= h; ++k) {
        for (std::size_t j = 1; j <= h; ++j) {
          const std::size_t r = j * k % radix;
          st.cos_jk[(k - 1) * st.jk_width + j - 1] = st.root_c[r];
          st.sin_jk[(k - 1) * st.jk_width + j - 1] = st.root_s[r];
        }
      }
    }
    stages_.push_back(std::move(st));
    sub /= radix;
    stride *= radix;
  }
}

void ComplexFft::run_convolution(double* re, double* im, double* scratch) const {
  if (direct_ && direct_->run(re, im, scratch, !rader_ && !bluestein_)) return;
  if (rader_) {
    rader_->run(re, im, scratch);
  } else {
    bluestein_->run(re, im, scratch);
  }
}

void ComplexFft::run_convolutions(double* re, double* im, std::size_t batch, double* scratch) const {
  if (batch == 1) {
    run_convolution(re, im, scratch);
    return;
  }
  double* xr = scratch;
  double* xi = scratch + n_;
  for (std::size_t b = 0; b < batch; ++b) {
    for (std::size_t e = 0; e < n_; ++e) {
      xr[e] = re[e * batch + b];
      xi[e] = im[e * batch + b];
    }
    run_convolution(xr, xi, scratch + 2 * n_);
    for (std::size_t e = 0; e < n_; ++e) {
      re[e * batch + b] = xr[e];
      im[e * batch + b] = xi[e];
    }
  }
}

}  // namespace vectkit::internal
