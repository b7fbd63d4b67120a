#include "vectkit/transforms/any_length_dct_internal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "vectkit/transforms/pass_attributes_internal.h"
#include "vectkit/transforms/thread_state_internal.h"

namespace vectkit {

namespace {

// dct_direct's rounded sqrt(0.5); the results must agree with files it wrote.
constexpr double kHalfRoot = 0.7071067812;

constexpr long double kTwoPi = 6.283185307179586476925286766559005768L;

// Largest prime taken as a radix of its own; a length with a larger prime factor
// goes through Bluestein's convolution, whose cost does not grow with the prime.
constexpr std::size_t kLargestRadix = 31;

// Plans kept at once; the least recently used one makes room for a new length.
constexpr std::size_t kStoredPlans = 8;

// cos and sin of 2 pi r / period, with r reduced exactly before the angle is formed.
struct Root {
  double re;
  double im;
};

Root unit_root(std::uint64_t r, std::uint64_t period) {
  r %= period;
  const long double t = kTwoPi * static_cast<long double>(r) / static_cast<long double>(period);
  return {static_cast<double>(std::cos(t)), static_cast<double>(std::sin(t))};
}

// ---------------------------------------------------------------------------
// Butterflies: the P-point DFT with exp(-2 pi i jk / P) on P values held in
// registers, real parts in ar, imaginary parts in ai.

struct Radix2 {
  static constexpr std::size_t P = 2;
  VK_INLINE void operator()(const double* ar, const double* ai, double* br, double* bi) const {
    br[0] = ar[0] + ar[1];
    bi[0] = ai[0] + ai[1];
    br[1] = ar[0] - ar[1];
    bi[1] = ai[0] - ai[1];
  }
};

struct Radix4 {
  static constexpr std::size_t P = 4;
  VK_INLINE void operator()(const double* ar, const double* ai, double* br, double* bi) const {
    const double t0r = ar[0] + ar[2], t0i = ai[0] + ai[2];
    const double t1r = ar[0] - ar[2], t1i = ai[0] - ai[2];
    const double t2r = ar[1] + ar[3], t2i = ai[1] + ai[3];
    const double t3r = ar[1] - ar[3], t3i = ai[1] - ai[3];
    br[0] = t0r + t2r;
    bi[0] = t0i + t2i;
    br[2] = t0r - t2r;
    bi[2] = t0i - t2i;
    // t1 -/+ i t3
    br[1] = t1r + t3i;
    bi[1] = t1i - t3r;
    br[3] = t1r - t3i;
    bi[3] = t1i + t3r;
  }
};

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

// ---------------------------------------------------------------------------
// One Stockham stage of radix P over the current sub-length N' = P m with stride s
// (the product of the radices before it):
//   y[q + s (P p + j)] = w^(j p) sum_k x[q + s (p + m k)] exp(-2 pi i jk / P),
// w = exp(-2 pi i / N'), 0 <= p < m, 0 <= q < s. The output comes out in natural
// order after the last stage, with no reordering pass. A batch of B transforms
// stored element by element (value b of element e at e B + b) is the same
// recurrence with every stride times B, and its inner loop runs over the batch.

struct Stage {
  std::size_t radix;           // P
  std::size_t m;               // N' / P
  std::size_t s;               // stride: product of the earlier radices
  std::vector<double> twr;     // cos(2 pi j p / N') at (j - 1) m + p, 1 <= j < P
  std::vector<double> twi;     // -sin(2 pi j p / N'), same place
  std::vector<double> root_c;  // cos(2 pi r / P), r < P (odd radices)
  std::vector<double> root_s;  // sin(2 pi r / P)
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
typedef double Lanes4 __attribute__((vector_size(32), aligned(8)));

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

// Smallest 2^a 3^b 5^c at or above n: the length of Bluestein's convolution.
std::size_t smooth_at_least(std::size_t n) {
  std::size_t best = 1;
  while (best < n) best *= 2;
  for (std::size_t p5 = 1; p5 < best; p5 *= 5) {
    for (std::size_t p35 = p5; p35 < best; p35 *= 3) {
      std::size_t v = p35;
      while (v < n) v *= 2;
      best = std::min(best, v);
    }
  }
  return best;
}

// ---------------------------------------------------------------------------
// Forward complex DFT of N points, exp(-2 pi i jk / N), unscaled, on split arrays
// (real parts in one array, imaginary parts in another). Run with the two arrays
// exchanged it computes the inverse DFT (exp(+2 pi i jk / N)) with its results
// exchanged the same way, which is how the DCT-III uses it.

class ComplexFft {
 public:
  // Batches of up to max_batch transforms are possible when batches() says so.
  explicit ComplexFft(std::size_t n, std::size_t max_batch = 1) : n_(n), max_batch_(max_batch) {
    std::vector<std::size_t> radices;
    if (factorize(n, radices)) {
      build_stages(radices);
    } else {
      build_bluestein();
    }
  }

  // Doubles of scratch a run needs: the stages' second buffer, or the convolution's
  // data and the inner FFT's scratch.
  std::size_t scratch_doubles() const { return inner_ ? 2 * m_ + inner_->scratch_doubles() : 2 * n_ * max_batch_; }

  // Mixed radix only: Bluestein's path runs one transform at a time.
  static bool batches(std::size_t n) {
    std::vector<std::size_t> radices;
    return factorize(n, radices);
  }

  // re, im: n values each, replaced by their DFT; `scratch` holds scratch_doubles().
  void run(double* re, double* im, double* scratch) const {
    if (inner_) {
      run_bluestein(re, im, scratch);
      return;
    }
    run_batch(re, im, 1, scratch);
  }

  // `batch` transforms stored element by element (value b of element e at
  // e * batch + b), batch at most the constructor's max_batch; mixed radix only.
  void run_batch(double* re, double* im, std::size_t batch, double* scratch) const {
    double* xr = re;
    double* xi = im;
    double* yr = scratch;
    double* yi = scratch + n_ * max_batch_;
    // With an odd number of stages the last one runs in place, so the result
    // always ends in re, im.
    const std::size_t out_of_place = stages_.size() - stages_.size() % 2;
    for (std::size_t i = 0; i < stages_.size(); ++i) {
      if (i < out_of_place) {
        run_one_stage(stages_[i], batch, xr, xi, yr, yi);
        std::swap(xr, yr);
        std::swap(xi, yi);
      } else {
        run_one_stage(stages_[i], batch, xr, xi, xr, xi);
      }
    }
  }

 private:
  void build_stages(const std::vector<std::size_t>& radices) {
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

  // X[k] = c[k] sum_j (x[j] c[j]) conj(c[k - j]) with the chirp c[j] = exp(-i pi j^2 / N):
  // a cyclic convolution of length M >= 2N - 1 done by an FFT of M points.
  void build_bluestein() {
    const std::size_t m = smooth_at_least(2 * n_ - 1);
    m_ = m;
    inner_ = std::make_unique<ComplexFft>(m);
    chirp_r_.resize(n_);
    chirp_i_.resize(n_);
    const std::uint64_t period = 2 * std::uint64_t{n_};
    for (std::size_t j = 0; j < n_; ++j) {
      // j^2 mod 2N exactly, so the angle pi j^2 / N keeps its precision for large j.
      const Root w = unit_root((std::uint64_t{j} * j) % period, period);
      chirp_r_[j] = w.re;
      chirp_i_[j] = -w.im;
    }
    // The filter conj(c[|d|]) at d mod M, transformed once; 1/M of the inverse
    // transform is folded into it.
    filter_r_.assign(m, 0.0);
    filter_i_.assign(m, 0.0);
    const double scale = 1.0 / static_cast<double>(m);
    for (std::size_t d = 0; d < n_; ++d) {
      filter_r_[d] = chirp_r_[d] * scale;
      filter_i_[d] = -chirp_i_[d] * scale;
      if (d != 0) {
        filter_r_[m - d] = filter_r_[d];
        filter_i_[m - d] = filter_i_[d];
      }
    }
    std::vector<double> scratch(inner_->scratch_doubles());
    inner_->run(filter_r_.data(), filter_i_.data(), scratch.data());
  }

  void run_bluestein(double* re, double* im, double* scratch) const {
    const std::size_t m = m_;
    double* ar = scratch;
    double* ai = scratch + m;
    double* inner_scratch = scratch + 2 * m;
    for (std::size_t j = 0; j < n_; ++j) {
      ar[j] = re[j] * chirp_r_[j] - im[j] * chirp_i_[j];
      ai[j] = re[j] * chirp_i_[j] + im[j] * chirp_r_[j];
    }
    std::fill(ar + n_, ar + m, 0.0);
    std::fill(ai + n_, ai + m, 0.0);
    inner_->run(ar, ai, inner_scratch);
    for (std::size_t k = 0; k < m; ++k) {
      const double vr = ar[k] * filter_r_[k] - ai[k] * filter_i_[k];
      const double vi = ar[k] * filter_i_[k] + ai[k] * filter_r_[k];
      ar[k] = vr;
      ai[k] = vi;
    }
    inner_->run(ai, ar, inner_scratch);  // inverse DFT: arrays exchanged
    for (std::size_t k = 0; k < n_; ++k) {
      re[k] = ar[k] * chirp_r_[k] - ai[k] * chirp_i_[k];
      im[k] = ar[k] * chirp_i_[k] + ai[k] * chirp_r_[k];
    }
  }

  std::size_t n_;                      // points
  std::size_t max_batch_;              // the most transforms of one run_batch
  std::size_t m_ = 0;                  // Bluestein's M, 0 for mixed radix
  std::vector<Stage> stages_;          // mixed-radix stages, empty under Bluestein
  std::unique_ptr<ComplexFft> inner_;  // Bluestein's M-point FFT, null otherwise
  std::vector<double> chirp_r_;        // exp(-i pi j^2 / N), j < N
  std::vector<double> chirp_i_;
  std::vector<double> filter_r_;  // DFT of the conjugate chirp, times 1/M
  std::vector<double> filter_i_;
};

// ---------------------------------------------------------------------------
// Real DFT of odd length n = n1 n2 on an n1 x n2 array. With n1 and n2 coprime,
// Good and Thomas's mapping: input j = (n2 j1 + n1 j2) mod n, output k the one with
// k mod n1 = k1 and k mod n2 = k2, and the DFT is the two-dimensional DFT of the
// array, with no twiddles. For a prime power, Cooley and Tukey's: j = n1 j2 + j1,
// k = k2 + n2 k1, with the twiddle exp(-2 pi i j1 k2 / n) between the rows and
// the columns. Either way the rows are real, so they go through the row FFT two at
// a time (one as real, one as imaginary part), and of the Hermitian result only
// the columns k2 <= (n2 - 1)/2 are transformed: about half the work of an n-point
// complex FFT of real data.

// Coprime n1 n2 = n with n1 as close to sqrt(n) as the prime powers of n allow;
// false for a prime power (or a prime), which has no such split.
bool coprime_split(std::size_t n, std::size_t& n1, std::size_t& n2) {
  std::vector<std::size_t> powers;
  std::size_t rest = n;
  for (std::size_t p = 2; p * p <= rest; ++p) {
    if (rest % p != 0) continue;
    std::size_t q = 1;
    while (rest % p == 0) {
      q *= p;
      rest /= p;
    }
    powers.push_back(q);
  }
  if (rest > 1) powers.push_back(rest);
  if (powers.size() < 2) return false;
  std::size_t best = n;
  for (std::size_t mask = 1; mask + 1 < (std::size_t{1} << powers.size()); ++mask) {
    std::size_t d = 1;
    for (std::size_t i = 0; i < powers.size(); ++i) {
      if (mask & (std::size_t{1} << i)) d *= powers[i];
    }
    if (std::max(d, n / d) < std::max(best, n / best)) best = d;
  }
  // The factor with the larger prime is the row length: its costly radix then runs
  // over the row pairs (measured faster at 63, 1023 and 4095).
  auto largest_prime = [](std::size_t v) {
    std::size_t p = 2, largest = 1;
    for (; p * p <= v; ++p) {
      while (v % p == 0) {
        largest = p;
        v /= p;
      }
    }
    return v > 1 ? v : largest;
  };
  n2 = largest_prime(best) > largest_prime(n / best) ? best : n / best;
  n1 = n / n2;
  return true;
}

// p^a p^b = n for a prime power p^k, k >= 2, with a = k / 2; false otherwise.
bool prime_power_split(std::size_t n, std::size_t& n1, std::size_t& n2) {
  std::size_t p = 2;
  while (p * p <= n && n % p != 0) ++p;
  if (p * p > n) return false;  // n is prime
  std::size_t k = 0, rest = n;
  while (rest % p == 0) {
    rest /= p;
    ++k;
  }
  if (rest != 1) return false;
  n1 = 1;
  for (std::size_t i = 0; i < k / 2; ++i) n1 *= p;
  n2 = n / n1;
  return true;
}

class OddRealDft {
 public:
  // Whether n can go this way: two coprime factors, both without Bluestein.
  // Sets `coprime` to false for a prime power, which goes the Cooley-Tukey way.
  static bool fits(std::size_t n, std::size_t& n1, std::size_t& n2, bool& coprime) {
    if (n % 2 == 0) return false;
    coprime = coprime_split(n, n1, n2);
    if (!coprime && !prime_power_split(n, n1, n2)) return false;
    return ComplexFft::batches(n1) && ComplexFft::batches(n2);
  }

  // place[i]: where v[i] is in the caller's array (read going forward, written
  // going back).
  OddRealDft(std::size_t n1, std::size_t n2, bool coprime, const std::vector<std::uint32_t>& place)
      : n2_(n2),
        pairs_((n1 + 1) / 2),
        kept_((n2 - 1) / 2 + 1),
        half_((n1 * n2 + 1) / 2),
        rows_(n2, pairs_),
        cols_(n1, kept_),
        row_size_(n2 * pairs_),
        col_size_(n1 * kept_),
        place_a_(n2 * pairs_),
        place_b_(n2 * pairs_),
        out_cell_(half_),
        out_sign_(half_),
        in_k_(n1 * kept_),
        in_sign_(n1 * kept_) {
    const std::size_t n = n1 * n2;
    auto input = [&](std::size_t j1, std::size_t j2) {
      return place[coprime ? (n2 * j1 + n1 * j2) % n : n1 * j2 + j1];
    };
    for (std::size_t j2 = 0; j2 < n2; ++j2) {
      for (std::size_t r = 0; r < pairs_; ++r) {
        place_a_[j2 * pairs_ + r] = input(2 * r, j2);
        place_b_[j2 * pairs_ + r] = 2 * r + 1 < n1 ? input(2 * r + 1, j2) : 0;
      }
    }
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t k1 = coprime ? k % n1 : k / n2, k2 = k % n2;
      if (k2 < kept_) {
        const std::size_t cell = k1 * kept_ + k2;
        in_k_[cell] = static_cast<std::uint32_t>(2 * k < n ? k : n - k);
        in_sign_[cell] = 2 * k < n ? 1.0 : -1.0;
      }
      if (2 * k < n) {
        const bool direct = k2 < kept_;
        // conj X[n - k]: n - k is at ((n1 - k1) mod n1, n2 - k2) by the remainders,
        // at (n1 - 1 - k1, n2 - k2) in the Cooley-Tukey order k = k2 + n2 k1.
        const std::size_t mirror = coprime ? (n1 - k1) % n1 : n1 - 1 - k1;
        out_cell_[k] = static_cast<std::uint32_t>(direct ? k1 * kept_ + k2 : mirror * kept_ + (n2 - k2));
        out_sign_[k] = direct ? 1.0 : -1.0;
      }
    }
    if (!coprime) {
      // Cooley-Tukey's twiddle exp(-2 pi i j1 k2 / n) between rows and columns.
      tw_r_.resize(n1 * kept_);
      tw_i_.resize(n1 * kept_);
      for (std::size_t j1 = 0; j1 < n1; ++j1) {
        for (std::size_t k2 = 0; k2 < kept_; ++k2) {
          const Root w = unit_root(std::uint64_t{j1} * k2, n);
          tw_r_[j1 * kept_ + k2] = w.re;
          tw_i_[j1 * kept_ + k2] = -w.im;
        }
      }
    }
  }

  // Doubles of scratch forward and inverse need: the rows, the columns, the
  // spectrum and the FFTs' own.
  std::size_t scratch_doubles() const {
    return 2 * (row_size_ + col_size_ + half_) + std::max(rows_.scratch_doubles(), cols_.scratch_doubles());
  }

  // V[k] for 0 <= k <= (n-1)/2, in the scratch: the result of forward, the input
  // of inverse.
  double* spectrum_re(double* scratch) const { return scratch + 2 * (row_size_ + col_size_); }
  double* spectrum_im(double* scratch) const { return spectrum_re(scratch) + half_; }

  // V = DFT(v), v read from x.
  void forward(const double* x, double* scratch) const {
    double* row_r = scratch;
    double* row_i = row_r + row_size_;
    double* col_r = row_i + row_size_;
    double* col_i = col_r + col_size_;
    double* spec_r = col_i + col_size_;
    double* spec_i = spec_r + half_;
    double* fft_scratch = spec_i + half_;
    const std::size_t last = pairs_ - 1;  // n1 is odd: the last row has no partner
    for (std::size_t e = 0; e < n2_ * pairs_; ++e) row_r[e] = x[place_a_[e]];
    for (std::size_t j2 = 0; j2 < n2_; ++j2) {
      const std::size_t base = j2 * pairs_;
      for (std::size_t r = 0; r < last; ++r) row_i[base + r] = x[place_b_[base + r]];
      row_i[base + last] = 0.0;
    }
    rows_.run_batch(row_r, row_i, pairs_, fft_scratch);
    for (std::size_t k2 = 0; k2 < kept_; ++k2) {
      // Z = A + i B with A, B the spectra of the two real rows:
      // A = (Z[k] + conj Z[-k]) / 2, B = (Z[k] - conj Z[-k]) / 2i.
      const double* zr = &row_r[k2 * pairs_];
      const double* zi = &row_i[k2 * pairs_];
      const std::size_t mk = k2 == 0 ? 0 : n2_ - k2;
      const double* wr = &row_r[mk * pairs_];
      const double* wi = &row_i[mk * pairs_];
      for (std::size_t r = 0; r < last; ++r) {
        const double ar = zr[r], ai = zi[r], br = wr[r], bi = -wi[r];
        col_r[2 * r * kept_ + k2] = 0.5 * (ar + br);
        col_i[2 * r * kept_ + k2] = 0.5 * (ai + bi);
        col_r[(2 * r + 1) * kept_ + k2] = 0.5 * (ai - bi);
        col_i[(2 * r + 1) * kept_ + k2] = -0.5 * (ar - br);
      }
      col_r[2 * last * kept_ + k2] = zr[last];
      col_i[2 * last * kept_ + k2] = zi[last];
    }
    twiddle(1.0, col_r, col_i);
    cols_.run_batch(col_r, col_i, kept_, fft_scratch);
    for (std::size_t k = 0; k < half_; ++k) {
      spec_r[k] = col_r[out_cell_[k]];
      spec_i[k] = out_sign_[k] * col_i[out_cell_[k]];
    }
  }

  // v = inverse DFT (unscaled) of the Hermitian V in spec_r/spec_i, written to x.
  void inverse(double* x, double* scratch) const {
    double* row_r = scratch;
    double* row_i = row_r + row_size_;
    double* col_r = row_i + row_size_;
    double* col_i = col_r + col_size_;
    const double* spec_r = col_i + col_size_;
    const double* spec_i = spec_r + half_;
    double* fft_scratch = col_i + col_size_ + 2 * half_;
    for (std::size_t c = 0; c < in_k_.size(); ++c) {
      col_r[c] = spec_r[in_k_[c]];
      col_i[c] = in_sign_[c] * spec_i[in_k_[c]];
    }
    // Inverse transforms: the forward FFT with real and imaginary arrays exchanged.
    cols_.run_batch(col_i, col_r, kept_, fft_scratch);
    twiddle(-1.0, col_r, col_i);
    const std::size_t last = pairs_ - 1;
    for (std::size_t k2 = 0; k2 < n2_; ++k2) {
      // Z = A + i B over the whole row, A and B extended by A[-k] = conj A[k].
      const bool upper = k2 >= kept_;
      const std::size_t at = upper ? n2_ - k2 : k2;
      const double sign = upper ? -1.0 : 1.0;
      double* zr = &row_r[k2 * pairs_];
      double* zi = &row_i[k2 * pairs_];
      for (std::size_t r = 0; r < last; ++r) {
        const double ar = col_r[2 * r * kept_ + at], ai = sign * col_i[2 * r * kept_ + at];
        const double br = col_r[(2 * r + 1) * kept_ + at], bi = sign * col_i[(2 * r + 1) * kept_ + at];
        zr[r] = ar - bi;
        zi[r] = ai + br;
      }
      zr[last] = col_r[2 * last * kept_ + at];
      zi[last] = sign * col_i[2 * last * kept_ + at];
    }
    rows_.run_batch(row_i, row_r, pairs_, fft_scratch);
    for (std::size_t e = 0; e < n2_ * pairs_; ++e) x[place_a_[e]] = row_r[e];
    for (std::size_t j2 = 0; j2 < n2_; ++j2) {
      const std::size_t base = j2 * pairs_;
      for (std::size_t r = 0; r < last; ++r) x[place_b_[base + r]] = row_i[base + r];
    }
  }

 private:
  // Multiplies the kept columns by the Cooley-Tukey twiddles (sign 1) or their
  // conjugates (sign -1); nothing for the prime-factor order.
  void twiddle(double sign, double* col_r, double* col_i) const {
    const double* wr = tw_r_.data();
    const double* wi = tw_i_.data();
    for (std::size_t c = 0; c < tw_r_.size(); ++c) {
      const double ar = col_r[c], ai = col_i[c], br = wr[c], bi = sign * wi[c];
      col_r[c] = ar * br - ai * bi;
      col_i[c] = ar * bi + ai * br;
    }
  }

  std::size_t n2_;     // row length (odd; the n1 rows are odd in number too)
  std::size_t pairs_;  // (n1 + 1) / 2 row pairs, the last one a single row
  std::size_t kept_;   // (n2 - 1) / 2 + 1 columns transformed
  std::size_t half_;   // (n + 1) / 2 values of V kept, 0 <= k <= (n-1)/2
  ComplexFft rows_;    // n2 points, a batch of `pairs_`
  ComplexFft cols_;    // n1 points, a batch of `kept_`
  // Scratch, in this order: the row pairs (element j2 of pair r at j2 pairs + r),
  // re then im, row_size_ each; the columns (element k1 of column k2 at
  // k1 kept + k2), col_size_ each; V, half_ each; the FFTs' scratch.
  std::size_t row_size_;
  std::size_t col_size_;
  std::vector<std::uint32_t> place_a_;   // caller's index of row 2r, element j2, at j2 pairs + r
  std::vector<std::uint32_t> place_b_;   // the same for row 2r + 1 (unused for the last pair)
  std::vector<std::uint32_t> out_cell_;  // V[k]'s cell, or its conjugate's
  std::vector<double> out_sign_;         // 1, or -1 where out_cell_ holds the conjugate
  std::vector<std::uint32_t> in_k_;      // for each cell, the k <= (n-1)/2 it is V[k] of
  std::vector<double> in_sign_;          // 1, or -1 where the cell is conj V[k]
  std::vector<double> tw_r_;             // Cooley-Tukey twiddles per cell, empty for coprime factors
  std::vector<double> tw_i_;             //
};

// ---------------------------------------------------------------------------
// The twiddle passes around the FFT, apart from the plan so that their arrays are
// known not to overlap (which lets them vectorise). `top` is dst + n: the passes
// write X[k] and X[n - k] together.

// Even n, forward, 1 <= k < h: c = A[k] (Z[k] + conj Z[h-k]) - i B[k] (Z[k] - conj Z[h-k]),
// X[k] = Re c, X[n-k] = -Im c.
VK_CLONES void even_forward_twiddle(std::size_t h, const double* VK_RESTRICT zr, const double* VK_RESTRICT zi,
                                    const double* VK_RESTRICT ar, const double* VK_RESTRICT ai,
                                    const double* VK_RESTRICT br, const double* VK_RESTRICT bi, double* VK_RESTRICT dst,
                                    double* VK_RESTRICT top) {
  for (std::size_t k = 1; k < h; ++k) {
    const double pr = zr[k], pi = zi[k], qr = zr[h - k], qi = -zi[h - k];
    const double sr = pr + qr, si = pi + qi;
    const double dr = pi - qi, di = qr - pr;  // -i (P - Q)
    dst[k] = ar[k] * sr - ai[k] * si + br[k] * dr - bi[k] * di;
    top[-static_cast<std::ptrdiff_t>(k)] = -(ar[k] * si + ai[k] * sr + br[k] * di + bi[k] * dr);
  }
}

// Even n, inverse, 1 <= k < h: Z[k] = C[k] (X[k] - i X[n-k]) + D[k] (X[h-k] + i X[h+k]).
VK_CLONES void even_inverse_twiddle(std::size_t h, const double* VK_RESTRICT x, const double* VK_RESTRICT top,
                                    const double* VK_RESTRICT cr, const double* VK_RESTRICT ci,
                                    const double* VK_RESTRICT dr, const double* VK_RESTRICT di, double* VK_RESTRICT zr,
                                    double* VK_RESTRICT zi) {
  for (std::size_t k = 1; k < h; ++k) {
    const double yr = x[k], yi = -top[-static_cast<std::ptrdiff_t>(k)];
    const double wr = x[h - k], wi = x[h + k];
    zr[k] = cr[k] * yr - ci[k] * yi + dr[k] * wr - di[k] * wi;
    zi[k] = cr[k] * yi + ci[k] * yr + dr[k] * wi + di[k] * wr;
  }
}

// Odd n, forward, 1 <= k <= (n-1)/2: c = shift[k] V[k], X[k] = Re c, X[n-k] = -Im c.
VK_CLONES void odd_forward_twiddle(std::size_t last, const double* VK_RESTRICT vr, const double* VK_RESTRICT vi,
                                   const double* VK_RESTRICT sr, const double* VK_RESTRICT si, double* VK_RESTRICT dst,
                                   double* VK_RESTRICT top) {
  for (std::size_t k = 1; k <= last; ++k) {
    dst[k] = sr[k] * vr[k] - si[k] * vi[k];
    top[-static_cast<std::ptrdiff_t>(k)] = -(sr[k] * vi[k] + si[k] * vr[k]);
  }
}

// Odd n, inverse, 1 <= k <= (n-1)/2: V[k] = conj(shift[k]) (X[k] - i X[n-k]) / 2.
VK_CLONES void odd_inverse_twiddle(std::size_t last, const double* VK_RESTRICT x, const double* VK_RESTRICT top,
                                   const double* VK_RESTRICT sr, const double* VK_RESTRICT si, double* VK_RESTRICT vr,
                                   double* VK_RESTRICT vi) {
  for (std::size_t k = 1; k <= last; ++k) {
    const double yr = x[k], yi = -top[-static_cast<std::ptrdiff_t>(k)];
    vr[k] = 0.5 * (sr[k] * yr + si[k] * yi);
    vi[k] = 0.5 * (sr[k] * yi - si[k] * yr);
  }
}

// exp(-2 pi i r / period) times `scale`, in long double.
struct RootL {
  long double re;
  long double im;
};

RootL scaled_root(std::uint64_t r, std::uint64_t period, long double scale) {
  r %= period;
  const long double t = kTwoPi * static_cast<long double>(r) / static_cast<long double>(period);
  return {scale * std::cos(t), -scale * std::sin(t)};
}

RootL times(RootL a, RootL b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }

// ---------------------------------------------------------------------------
// The DCT of one length. Makhoul: with v[i] = x[2i] for 2i < n and
// v[i] = x[2n - 1 - 2i] otherwise, and V the DFT of v,
//   DCT-II X[k] = Re(exp(-i pi k / 2n) V[k]),  X[n - k] = -Im(exp(-i pi k / 2n) V[k]).
// For even n the real DFT V comes from an n/2-point complex FFT of
// z[m] = v[2m] + i v[2m + 1]; for odd n from the prime-factor real DFT when n has
// two coprime factors that need no Bluestein, else from an n-point FFT of v.

class DctPlan {
 public:
  explicit DctPlan(int n)
      : n_(static_cast<std::size_t>(n)), h_(n_ % 2 == 0 ? n_ / 2 : n_), shift_r_(n_ / 2 + 1), shift_i_(n_ / 2 + 1) {
    std::size_t n1 = 0, n2 = 0;
    bool coprime = false;
    if (OddRealDft::fits(n_, n1, n2, coprime)) {
      std::vector<std::uint32_t> place(n_);
      for (std::size_t i = 0; i < n_; ++i)
        place[i] = static_cast<std::uint32_t>(2 * i < n_ ? 2 * i : 2 * n_ - 1 - 2 * i);
      odd_ = std::make_unique<OddRealDft>(n1, n2, coprime, place);
    } else {
      fft_ = std::make_unique<ComplexFft>(h_);
    }
    const long double scale = std::sqrt(2.0L / static_cast<long double>(n_));
    dc_scale_ = static_cast<double>(scale * static_cast<long double>(kHalfRoot));
    for (std::size_t k = 0; k <= n_ / 2; ++k) {
      const Root w = unit_root(k, 4 * std::uint64_t{n_});
      shift_r_[k] = static_cast<double>(scale * static_cast<long double>(w.re));
      shift_i_[k] = static_cast<double>(-scale * static_cast<long double>(w.im));
    }
    if (n_ % 2 == 0) {
      // Forward: A = shift / 2, B = shift exp(-2 pi i k / n) / 2 (angle 5 pi k / 2n).
      // Inverse: C = (1 + i exp(2 pi i k / n)) conj(shift[k]) / 2,
      //          D = (1 - i exp(2 pi i k / n)) shift[h - k] / 2.
      // The folded factors are multiplied out in long double.
      for (std::vector<double>* t : {&fa_r_, &fa_i_, &fb_r_, &fb_i_, &ic_r_, &ic_i_, &id_r_, &id_i_}) t->resize(h_ + 1);
      const std::uint64_t quarter = 4 * std::uint64_t{n_};
      const long double half_scale = scale / 2;
      for (std::size_t k = 0; k <= h_; ++k) {
        const RootL a = scaled_root(k, quarter, half_scale);
        const RootL b = scaled_root(5 * std::uint64_t{k}, quarter, half_scale);
        const RootL w = scaled_root(k, n_, 1.0L);  // exp(-2 pi i k / n)
        const RootL g = {w.im, w.re};              // i conj(w)
        const RootL c = times({1 + g.re, g.im}, {a.re, -a.im});
        const RootL d = times({1 - g.re, -g.im}, scaled_root(h_ - k, quarter, half_scale));
        fa_r_[k] = static_cast<double>(a.re);
        fa_i_[k] = static_cast<double>(a.im);
        fb_r_[k] = static_cast<double>(b.re);
        fb_i_[k] = static_cast<double>(b.im);
        ic_r_[k] = static_cast<double>(c.re);
        ic_i_[k] = static_cast<double>(c.im);
        id_r_[k] = static_cast<double>(d.re);
        id_i_[k] = static_cast<double>(d.im);
      }
    }
  }

  int length() const { return static_cast<int>(n_); }

  // Doubles of scratch forward and inverse need: for the FFT paths its data (h + 1
  // values each, the last repeats Z[0]) and the FFT's own scratch.
  std::size_t scratch_doubles() const {
    return odd_ ? odd_->scratch_doubles() : 2 * (h_ + 1) + fft_->scratch_doubles();
  }

  void forward(const double* src, double* dst, double* scratch) const {
    if (odd_) {
      forward_prime_factor(src, dst, scratch);
    } else if (n_ % 2 == 0) {
      forward_even(src, dst, scratch);
    } else {
      forward_odd(src, dst, scratch);
    }
  }

  // src[0] is scaled here when src is not dst, after src has been read.
  void inverse(double* src, double* dst, double* scratch) const {
    if (odd_) {
      double* vr = odd_->spectrum_re(scratch);
      double* vi = odd_->spectrum_im(scratch);
      spectrum_value(src, 0, vr[0], vi[0]);
      odd_inverse_twiddle((n_ - 1) / 2, src, src + n_, shift_r_.data(), shift_i_.data(), vr, vi);
      if (src != dst) src[0] *= kHalfRoot;
      odd_->inverse(dst, scratch);
      return;
    }
    double* zr = scratch;
    double* zi = scratch + h_ + 1;
    double* fft_scratch = scratch + 2 * (h_ + 1);
    if (n_ % 2 == 0) {
      gather_inverse_even(src, zr, zi);
      if (src != dst) src[0] *= kHalfRoot;
      fft_->run(zi, zr, fft_scratch);
      scatter_pairs(zr, zi, dst);
    } else {
      gather_inverse_odd(src, zr, zi);
      if (src != dst) src[0] *= kHalfRoot;
      fft_->run(zi, zr, fft_scratch);
      scatter_odd(zr, dst);
    }
  }

 private:
  double v_of(const double* x, std::size_t i) const { return 2 * i < n_ ? x[2 * i] : x[2 * n_ - 1 - 2 * i]; }

  void forward_even(const double* src, double* dst, double* scratch) const {
    double* zr = scratch;
    double* zi = scratch + h_ + 1;
    gather_pairs(src, zr, zi);
    fft_->run(zr, zi, scratch + 2 * (h_ + 1));
    zr[h_] = zr[0];
    zi[h_] = zi[0];
    // V[0] = Re Z[0] + Im Z[0], a real value.
    dst[0] = (zr[0] + zi[0]) * dc_scale_;
    even_forward_twiddle(h_, zr, zi, fa_r_.data(), fa_i_.data(), fb_r_.data(), fb_i_.data(), dst, dst + n_);
    // k = h writes X[h] only: n - h is h.
    const double pr = zr[h_], pi = zi[h_], qr = zr[0], qi = -zi[0];
    dst[h_] = fa_r_[h_] * (pr + qr) - fa_i_[h_] * (pi + qi) + fb_r_[h_] * (pi - qi) - fb_i_[h_] * (qr - pr);
  }

  void forward_prime_factor(const double* src, double* dst, double* scratch) const {
    odd_->forward(src, scratch);
    const double* vr = odd_->spectrum_re(scratch);
    const double* vi = odd_->spectrum_im(scratch);
    dst[0] = vr[0] * dc_scale_;
    odd_forward_twiddle((n_ - 1) / 2, vr, vi, shift_r_.data(), shift_i_.data(), dst, dst + n_);
  }

  void forward_odd(const double* src, double* dst, double* scratch) const {
    double* zr = scratch;
    double* zi = scratch + h_ + 1;
    for (std::size_t i = 0; i < n_; ++i) zr[i] = v_of(src, i);
    std::fill(zi, zi + n_, 0.0);
    fft_->run(zr, zi, scratch + 2 * (h_ + 1));
    dst[0] = zr[0] * dc_scale_;
    odd_forward_twiddle((n_ - 1) / 2, zr, zi, shift_r_.data(), shift_i_.data(), dst, dst + n_);
  }

  // V[k] of the DCT-III: (1/2) conj(shift[k]) (X[k] - i X[n-k]), V[0] = X[0] scaled;
  // shift holds sqrt(2/n) already. V is Hermitian, so its inverse DFT is real.
  void spectrum_value(const double* x, std::size_t k, double& vr, double& vi) const {
    if (k == 0) {
      vr = x[0] * dc_scale_;
      vi = 0.0;
      return;
    }
    const double yr = x[k], yi = -x[n_ - k];
    vr = 0.5 * (shift_r_[k] * yr + shift_i_[k] * yi);
    vi = 0.5 * (shift_r_[k] * yi - shift_i_[k] * yr);
  }

  // Z[k] = (V[k] + conj V[h-k]) + i exp(+2 pi i k / n) (V[k] - conj V[h-k]); its
  // inverse DFT is v[2m] + i v[2m+1]. With V written out this is
  // Z[k] = C[k] (X[k] - i X[n-k]) + D[k] (X[h-k] + i X[h+k]) for 0 < k < h.
  void gather_inverse_even(const double* src, double* zr, double* zi) const {
    even_inverse_twiddle(h_, src, src + n_, ic_r_.data(), ic_i_.data(), id_r_.data(), id_i_.data(), zr, zi);
    // Z[0] from V[0] (real) and V[h]; i conj exp(0) = i.
    double ar, ai, br, bi;
    spectrum_value(src, 0, ar, ai);
    spectrum_value(src, h_, br, bi);
    const double sr = ar + br, si = ai - bi, dr = ar - br, di = ai + bi;
    zr[0] = sr - di;
    zi[0] = si + dr;
  }

  void gather_inverse_odd(const double* src, double* zr, double* zi) const {
    const std::size_t last = (n_ - 1) / 2;
    spectrum_value(src, 0, zr[0], zi[0]);
    odd_inverse_twiddle(last, src, src + n_, shift_r_.data(), shift_i_.data(), zr, zi);
    for (std::size_t k = 1; k <= last; ++k) {
      zr[n_ - k] = zr[k];
      zi[n_ - k] = -zi[k];
    }
  }

  // Makhoul's order for even n, two values at a time: z[m] = v[2m] + i v[2m+1],
  // v[i] at x[2i] while 2i < n, else at x[2n - 1 - 2i]. Pairs m < h/2 lie wholly in
  // the first half, pairs from (h+1)/2 on wholly in the second.
  void gather_pairs(const double* x, double* re, double* im) const {
    const std::size_t low = h_ / 2, high = (h_ + 1) / 2;
    for (std::size_t m = 0; m < low; ++m) {
      re[m] = x[4 * m];
      im[m] = x[4 * m + 2];
    }
    for (std::size_t m = low; m < high; ++m) {
      re[m] = v_of(x, 2 * m);
      im[m] = v_of(x, 2 * m + 1);
    }
    for (std::size_t m = high; m < h_; ++m) {
      re[m] = x[2 * n_ - 1 - 4 * m];
      im[m] = x[2 * n_ - 3 - 4 * m];
    }
  }

  void scatter_pairs(const double* re, const double* im, double* x) const {
    const std::size_t low = h_ / 2, high = (h_ + 1) / 2;
    for (std::size_t m = 0; m < low; ++m) {
      x[4 * m] = re[m];
      x[4 * m + 2] = im[m];
    }
    for (std::size_t m = low; m < high; ++m) {
      place_v(x, 2 * m, re[m]);
      place_v(x, 2 * m + 1, im[m]);
    }
    for (std::size_t m = high; m < h_; ++m) {
      x[2 * n_ - 1 - 4 * m] = re[m];
      x[2 * n_ - 3 - 4 * m] = im[m];
    }
  }

  void place_v(double* x, std::size_t i, double v) const { x[2 * i < n_ ? 2 * i : 2 * n_ - 1 - 2 * i] = v; }

  // Odd n, one value at a time.
  void scatter_odd(const double* re, double* x) const {
    const std::size_t low = (n_ + 1) / 2;
    for (std::size_t i = 0; i < low; ++i) x[2 * i] = re[i];
    for (std::size_t i = low; i < n_; ++i) x[2 * n_ - 1 - 2 * i] = re[i];
  }

  std::size_t n_;                    // DCT length
  std::size_t h_;                    // complex points of the FFT: n/2 for even n, n for odd
  std::unique_ptr<ComplexFft> fft_;  // the h-point FFT, or null for the prime-factor DFT
  std::unique_ptr<OddRealDft> odd_;  // odd n with coprime factors, null otherwise
  std::vector<double> shift_r_;      // sqrt(2/n) exp(-i pi k / 2n), 0 <= k <= n/2
  std::vector<double> shift_i_;
  // Even n only, 0 <= k <= h: the folded twiddles of the forward (A, B) and the
  // inverse (C, D) passes.
  std::vector<double> fa_r_;
  std::vector<double> fa_i_;
  std::vector<double> fb_r_;
  std::vector<double> fb_i_;
  std::vector<double> ic_r_;
  std::vector<double> ic_i_;
  std::vector<double> id_r_;
  std::vector<double> id_i_;
  double dc_scale_;  // sqrt(2/n) 0.7071067812: index 0's factor
};

// ---------------------------------------------------------------------------
// The store of plans. A plan never changes once built, so threads share it: the
// process keeps the kStoredPlans used last, and each thread keeps its own list of
// the kStoredPlans it used last, holding them (shared ownership) while it may still
// run them. A call on a length in the thread's list takes no lock and allocates
// nothing; another one looks in the process's list under a mutex, and builds the
// plan only when no thread has it there. Scratch is per thread, grown to the
// longest plan the thread has run.

struct StoredPlan {
  std::shared_ptr<const DctPlan> plan;
  std::uint64_t last_use = 0;  // its list's clock at the latest call of this length
};

struct PlanList {
  StoredPlan plans[kStoredPlans];
  std::uint64_t clock = 0;  // counts lookups, to find the least recently used plan

  // The entry holding length n, or the one to give way to it (an empty one first).
  StoredPlan& slot_for(int n) {
    ++clock;
    std::size_t victim = 0;
    for (std::size_t i = 0; i < kStoredPlans; ++i) {
      if (plans[i].plan && plans[i].plan->length() == n) {
        plans[i].last_use = clock;
        return plans[i];
      }
      if (!plans[i].plan || (plans[victim].plan && plans[i].last_use < plans[victim].last_use)) victim = i;
    }
    plans[victim].last_use = clock;
    return plans[victim];
  }
};

std::mutex shared_plans_mutex;

// The process's list. Never destroyed, like the drivers' tables: a transform run
// while the program shuts down still finds it.
PlanList& shared_plans() {
  static PlanList* const list = new PlanList;
  return *list;
}

struct ThreadPlans {
  PlanList list;
  std::vector<double> scratch;
};

// The calling thread's list, made on its first call and given back when it ends
// (release_at_thread_exit), through a plain pointer: a call after that, from a
// destructor at the program's exit, makes a new one.
constinit thread_local ThreadPlans* thread_plans = nullptr;

void release_thread_plans(void* state) {
  auto*& mine = *static_cast<ThreadPlans**>(state);
  delete mine;
  mine = nullptr;
}

VK_COLD ThreadPlans& make_thread_plans() {
  thread_plans = new ThreadPlans;
  vectkit::internal::release_at_thread_exit(release_thread_plans, &thread_plans);
  return *thread_plans;
}

// The plan of length n from the process's list, built if it is not there.
VK_COLD std::shared_ptr<const DctPlan> shared_plan_for(int n) {
  const std::lock_guard<std::mutex> hold(shared_plans_mutex);
  StoredPlan& slot = shared_plans().slot_for(n);
  if (!slot.plan || slot.plan->length() != n) {
    slot.plan.reset();  // the list stays short of one if building the new plan throws
    slot.plan = std::make_shared<const DctPlan>(n);
  }
  return slot.plan;
}

// The calling thread's plan of length n, and its scratch.
const DctPlan& plan_for(int n, ThreadPlans& mine) {
  StoredPlan& slot = mine.list.slot_for(n);
  if (!slot.plan || slot.plan->length() != n) {
    slot.plan.reset();
    slot.plan = shared_plan_for(n);
    const std::size_t need = slot.plan->scratch_doubles();
    if (mine.scratch.size() < need) mine.scratch.resize(need);
  }
  return *slot.plan;
}

}  // namespace

namespace internal {
void any_length_dct(int dir, double* src, double* dst, int n) {
  if ((dir != 1 && dir != -1) || n < 2) return;
  ThreadPlans& mine = thread_plans != nullptr ? *thread_plans : make_thread_plans();
  const DctPlan& plan = plan_for(n, mine);
  if (dir == 1) {
    plan.forward(src, dst, mine.scratch.data());
  } else {
    plan.inverse(src, dst, mine.scratch.data());
  }
}

}  // namespace internal

}  // namespace vectkit
