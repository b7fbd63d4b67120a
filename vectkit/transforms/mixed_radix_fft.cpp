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

// Radices 2 and 4: the package's butterflies, on a copy of the inputs.
template <std::size_t Radix>
struct PowerOfTwoRadix {
  static constexpr std::size_t P = Radix;
  VK_INLINE void operator()(const double* ar, const double* ai, double* br, double* bi) const {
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

  VK_INLINE void operator()(const double* ar, const double* ai, double* br, double* bi) const {
    double tr[H + 1], ti[H + 1], ur[H + 1], ui[H + 1];
    double sr = ar[0], si = ai[0];
    VK_UNROLL16 for (std::size_t k = 1; k <= H; ++k) {
      tr[k] = ar[k] + ar[P - k];
      ti[k] = ai[k] + ai[P - k];
      ur[k] = ar[k] - ar[P - k];
      ui[k] = ai[k] - ai[P - k];
      sr += tr[k];
      si += ti[k];
    }
    br[0] = sr;
    bi[0] = si;
    // Cosine sums first, sine sums second: each half keeps only its own folded
    // inputs live, which the larger radices need to stay within the registers.
    double er[H + 1], ei[H + 1];
    VK_UNROLL16 for (std::size_t j = 1; j <= H; ++j) {
      er[j] = ar[0];
      ei[j] = ai[0];
      VK_UNROLL16 for (std::size_t k = 1; k <= H; ++k) {
        const std::size_t r = (j * k) % P;
        er[j] += c[r] * tr[k];
        ei[j] += c[r] * ti[k];
      }
    }
    VK_UNROLL16 for (std::size_t j = 1; j <= H; ++j) {
      double orr = 0.0, ori = 0.0;
      VK_UNROLL16 for (std::size_t k = 1; k <= H; ++k) {
        const std::size_t r = (j * k) % P;
        orr += s[r] * ur[k];
        ori += s[r] * ui[k];
      }
      // e -/+ i o
      br[j] = er[j] + ori;
      bi[j] = ei[j] - orr;
      br[P - j] = er[j] - ori;
      bi[P - j] = ei[j] + orr;
    }
  }
};

template <class K>
VK_INLINE void run_stage(const K& bfly, const Stage& st, std::size_t batch, const double* VK_RESTRICT xr,
                         const double* VK_RESTRICT xi, double* VK_RESTRICT yr, double* VK_RESTRICT yi) {
  constexpr std::size_t P = K::P;
  const std::size_t m = st.m, s = st.s * batch;
  const double* twr = st.twr.data();
  const double* twi = st.twi.data();
  if (s == 1) {
    // First stage: p is the only loop, the twiddles vary along it.
    for (std::size_t p = 0; p < m; ++p) {
      double ar[P], ai[P], br[P], bi[P];
      VK_UNROLL16 for (std::size_t k = 0; k < P; ++k) {
        ar[k] = xr[p + m * k];
        ai[k] = xi[p + m * k];
      }
      bfly(ar, ai, br, bi);
      yr[P * p] = br[0];
      yi[P * p] = bi[0];
      VK_UNROLL16 for (std::size_t j = 1; j < P; ++j) {
        const double wr = twr[(j - 1) * m + p], wi = twi[(j - 1) * m + p];
        yr[P * p + j] = br[j] * wr - bi[j] * wi;
        yi[P * p + j] = br[j] * wi + bi[j] * wr;
      }
    }
    return;
  }
  // Later stages: the twiddles are fixed for each p, q runs along contiguous data.
  for (std::size_t p = 0; p < m; ++p) {
    const double* x0r = xr + p * s;
    const double* x0i = xi + p * s;
    double* y0r = yr + P * p * s;
    double* y0i = yi + P * p * s;
    if (p == 0) {
      for (std::size_t q = 0; q < s; ++q) {
        double ar[P], ai[P], br[P], bi[P];
        VK_UNROLL16 for (std::size_t k = 0; k < P; ++k) {
          ar[k] = x0r[q + s * m * k];
          ai[k] = x0i[q + s * m * k];
        }
        bfly(ar, ai, br, bi);
        VK_UNROLL16 for (std::size_t j = 0; j < P; ++j) {
          y0r[q + s * j] = br[j];
          y0i[q + s * j] = bi[j];
        }
      }
      continue;
    }
    double wr[P], wi[P];
    VK_UNROLL16 for (std::size_t j = 1; j < P; ++j) {
      wr[j] = twr[(j - 1) * m + p];
      wi[j] = twi[(j - 1) * m + p];
    }
    for (std::size_t q = 0; q < s; ++q) {
      double ar[P], ai[P], br[P], bi[P];
      VK_UNROLL16 for (std::size_t k = 0; k < P; ++k) {
        ar[k] = x0r[q + s * m * k];
        ai[k] = x0i[q + s * m * k];
      }
      bfly(ar, ai, br, bi);
      y0r[q] = br[0];
      y0i[q] = bi[0];
      VK_UNROLL16 for (std::size_t j = 1; j < P; ++j) {
        y0r[q + s * j] = br[j] * wr[j] - bi[j] * wi[j];
        y0i[q + s * j] = br[j] * wi[j] + bi[j] * wr[j];
      }
    }
  }
}

// The last stage (m = 1, no twiddles) reads and writes the same P places for each
// q, so it can run in place: an odd number of stages then ends in the caller's
// arrays without a copy.
template <class K>
VK_INLINE void run_last_stage_in_place(const K& bfly, const Stage& st, std::size_t batch, double* yr, double* yi) {
  constexpr std::size_t P = K::P;
  const std::size_t s = st.s * batch;
  for (std::size_t q = 0; q < s; ++q) {
    double ar[P], ai[P], br[P], bi[P];
    VK_UNROLL16 for (std::size_t k = 0; k < P; ++k) {
      ar[k] = yr[q + s * k];
      ai[k] = yi[q + s * k];
    }
    bfly(ar, ai, br, bi);
    VK_UNROLL16 for (std::size_t j = 0; j < P; ++j) {
      yr[q + s * j] = br[j];
      yi[q + s * j] = bi[j];
    }
  }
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

// Any odd prime radix up to kLargestRadix, its size known only at run time.
VK_CLONES void run_stage_generic(const Stage& st, std::size_t batch, const double* xr, const double* xi, double* yr,
                                 double* yi) {
  const std::size_t s = st.s * batch;
  for (std::size_t p = 0; p < st.m; ++p) {
    std::size_t q = 0;
    for (; q + 4 <= s; q += 4) generic_group<Lanes4>(st, s, p, q, xr, xi, yr, yi);
    for (; q < s; ++q) generic_group<double>(st, s, p, q, xr, xi, yr, yi);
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
  // From 7 up the unrolled butterflies run out of registers, and four lanes of the
  // generic one do better wherever there are four q to run (measured).
  if (st.radix >= 7 && st.s * batch >= 4) {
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
