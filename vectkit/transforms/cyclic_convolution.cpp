// The cyclic convolution under Rader's and Bluestein's transforms: forward FFT,
// product with the filter's spectrum, inverse FFT; the routes and their costs.
#include "vectkit/transforms/cyclic_convolution_internal.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "vectkit/transforms/fft_package_internal.h"
#include "vectkit/transforms/fft_vector_internal.h"
#include "vectkit/transforms/mixed_radix_fft_internal.h"
#include "vectkit/transforms/pass_attributes_internal.h"
#include "vectkit/transforms/transform_constants_internal.h"

namespace vectkit::internal {

namespace {

// The split route's blocks are at least this long, so that the package runs them
// through its passes rather than its short kernels' dispatch.
constexpr std::size_t kShortestBlock = 32;

// The split route's arrays and blocks are this many doubles (one cache line) more
// than their length apart. The radix pass reads R values m / R apart from each
// array and writes R blocks; unpadded, at long lengths all those streams start at
// the same offset modulo 4 KiB and compete for one set of the L1 cache.
constexpr std::size_t kPad = 8;

std::size_t largest_factor(std::size_t n) {
  std::size_t largest = 1;
  for (std::size_t d = 2; d * d <= n; ++d) {
    while (n % d == 0) {
      largest = d;
      n /= d;
    }
  }
  return n > 1 ? n : largest;
}

// The longest transform given to the package: it counts its doubles in an int.
// Longer convolutions (of DCTs of more than about 2^27 values) take the stages.
constexpr std::size_t kLongestOnPackage = std::size_t{1} << 28;

bool is_pow2(std::size_t n) { return n != 0 && (n & (n - 1)) == 0; }

// Whether the package runs blocks of kb points: a power of two it takes.
bool on_package(std::size_t kb) { return is_pow2(kb) && kb <= kLongestOnPackage; }

// The package's complex DFT of m points on interleaved data. Its work area carries
// only the marker it writes, and it does not use the caller's table.
void package_dft(std::size_t m, int sign, double* a) {
  int marker = 0;
  complex_dft_scaled(static_cast<int>(2 * m), sign, a, &marker, nullptr, 1.0);
}

// ---------------------------------------------------------------------------
// The split route's radix pass: R-point DFTs, exp(-2 pi i jk / R), on values held
// in registers, folded in pairs k, R - k as in the stages' odd radices.

struct Radix3 {
  static constexpr std::size_t R = 3;
  static constexpr double c[R] = {1.0, -0.5, -0.5};
  static constexpr double s[R] = {0.0, 0.86602540378443865, -0.86602540378443865};
};

struct Radix5 {
  static constexpr std::size_t R = 5;
  static constexpr double c[R] = {1.0, 0.30901699437494742, -0.80901699437494742, -0.80901699437494742,
                                  0.30901699437494742};
  static constexpr double s[R] = {0.0, 0.95105651629515357, 0.58778525229247313, -0.58778525229247313,
                                  -0.95105651629515357};
};

template <class K, class T>
VK_INLINE void small_dft(const T* ar, const T* ai, T* br, T* bi) {
  constexpr std::size_t R = K::R, H = (R - 1) / 2;
  T tr[H + 1], ti[H + 1], ur[H + 1], ui[H + 1];
  T sr = ar[0], si = ai[0];
  VK_UNROLL8 for (std::size_t k = 1; k <= H; ++k) {
    tr[k] = ar[k] + ar[R - k];
    ti[k] = ai[k] + ai[R - k];
    ur[k] = ar[k] - ar[R - k];
    ui[k] = ai[k] - ai[R - k];
    sr += tr[k];
    si += ti[k];
  }
  br[0] = sr;
  bi[0] = si;
  VK_UNROLL8 for (std::size_t j = 1; j <= H; ++j) {
    T er = ar[0], ei = ai[0], orr = K::s[j] * ur[1], ori = K::s[j] * ui[1];
    er += K::c[j] * tr[1];
    ei += K::c[j] * ti[1];
    VK_UNROLL8 for (std::size_t k = 2; k <= H; ++k) {
      const std::size_t r = (j * k) % R;
      er += K::c[r] * tr[k];
      ei += K::c[r] * ti[k];
      orr += K::s[r] * ur[k];
      ori += K::s[r] * ui[k];
    }
    // e -/+ i o
    br[j] = er + ori;
    bi[j] = ei - orr;
    br[R - j] = er - ori;
    bi[R - j] = ei + orr;
  }
}

// Split data x (blocks of kb points, kb a multiple of 4) to the interleaved blocks
// b (2 kb + kPad doubles apart): block j, place p holds
// w^(j p) sum_k x[p + kb k] exp(-2 pi i jk / R), w = exp(-2 pi i / m). Four p at a
// time, in vectors.
template <class K>
VK_INLINE void radix_forward(std::size_t kb, const double* VK_RESTRICT xr, const double* VK_RESTRICT xi,
                             double* VK_RESTRICT b, const double* VK_RESTRICT twr, const double* VK_RESTRICT twi) {
  constexpr std::size_t R = K::R;
  for (std::size_t p = 0; p < kb; p += 4) {
    V4 ar[R], ai[R], br[R], bi[R];
    VK_UNROLL8 for (std::size_t k = 0; k < R; ++k) {
      ar[k] = load4(xr + p + kb * k);
      ai[k] = load4(xi + p + kb * k);
    }
    small_dft<K>(ar, ai, br, bi);
    VK_UNROLL8 for (std::size_t j = 0; j < R; ++j) {
      V4 yr = br[j], yi = bi[j];
      if (j != 0) {
        const V4 wr = load4(twr + (j - 1) * kb + p), wi = load4(twi + (j - 1) * kb + p);
        yr = br[j] * wr - bi[j] * wi;
        yi = br[j] * wi + bi[j] * wr;
      }
      V4 lo, hi;
      zip4(yr, yi, lo, hi);
      double* at = b + j * (2 * kb + kPad) + 2 * p;
      store4(at, lo);
      store4(at + 4, hi);
    }
  }
}

// The transpose of radix_forward with the conjugate roots: x[p + kb k] =
// sum_j exp(+2 pi i jk / R) conj(w^(j p)) b_j[p]; the inverse DFT through the
// forward one with real and imaginary parts exchanged.
template <class K>
VK_INLINE void radix_inverse(std::size_t kb, const double* VK_RESTRICT b, double* VK_RESTRICT xr,
                             double* VK_RESTRICT xi, const double* VK_RESTRICT twr, const double* VK_RESTRICT twi) {
  constexpr std::size_t R = K::R;
  for (std::size_t p = 0; p < kb; p += 4) {
    V4 zr[R], zi[R], yr[R], yi[R];
    VK_UNROLL8 for (std::size_t j = 0; j < R; ++j) {
      const double* at = b + j * (2 * kb + kPad) + 2 * p;
      V4 vr, vi;
      unzip4(load4(at), load4(at + 4), vr, vi);
      if (j == 0) {
        zr[j] = vr;
        zi[j] = vi;
      } else {
        const V4 wr = load4(twr + (j - 1) * kb + p), wi = load4(twi + (j - 1) * kb + p);
        zr[j] = vr * wr + vi * wi;
        zi[j] = vi * wr - vr * wi;
      }
    }
    small_dft<K>(zi, zr, yi, yr);
    VK_UNROLL8 for (std::size_t k = 0; k < R; ++k) {
      store4(xr + p + kb * k, yr[k]);
      store4(xi + p + kb * k, yi[k]);
    }
  }
}

VK_CLONES void forward3(std::size_t kb, const double* xr, const double* xi, double* b, const double* twr,
                        const double* twi) {
  radix_forward<Radix3>(kb, xr, xi, b, twr, twi);
}
VK_CLONES void forward5(std::size_t kb, const double* xr, const double* xi, double* b, const double* twr,
                        const double* twi) {
  radix_forward<Radix5>(kb, xr, xi, b, twr, twi);
}
VK_CLONES void inverse3(std::size_t kb, const double* b, double* xr, double* xi, const double* twr, const double* twi) {
  radix_inverse<Radix3>(kb, b, xr, xi, twr, twi);
}
VK_CLONES void inverse5(std::size_t kb, const double* b, double* xr, double* xi, const double* twr, const double* twi) {
  radix_inverse<Radix5>(kb, b, xr, xi, twr, twi);
}

// ---------------------------------------------------------------------------
// The product with the filter's spectrum.

VK_CLONES void multiply_interleaved(std::size_t m, double* VK_RESTRICT a, const double* VK_RESTRICT fr,
                                    const double* VK_RESTRICT fi) {
  for (std::size_t k = 0; k < m; ++k) {
    const double xr = a[2 * k], xi = a[2 * k + 1];
    a[2 * k] = xr * fr[k] - xi * fi[k];
    a[2 * k + 1] = xr * fi[k] + xi * fr[k];
  }
}

VK_CLONES void multiply_split(std::size_t m, double* VK_RESTRICT ar, double* VK_RESTRICT ai,
                              const double* VK_RESTRICT fr, const double* VK_RESTRICT fi) {
  for (std::size_t k = 0; k < m; ++k) {
    const double xr = ar[k], xi = ai[k];
    ar[k] = xr * fr[k] - xi * fi[k];
    ai[k] = xr * fi[k] + xi * fr[k];
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Routes.

double convolution_cost(const ConvolutionRoute& r) {
  // Two FFTs and one product per run, in units of one level of the package's
  // passes over all m points. Measured per point and level, from 96 to 131072
  // points: the stages over radices 2 to 5 take 2.3 to 2.6 times the package; the
  // radix-3 and radix-5 passes of the split route about as much as 3.5 and 6
  // levels; the product and the caller's passes around the convolution about two.
  constexpr double kStages = 2.5;
  constexpr double kPass3 = 3.5;
  constexpr double kPass5 = 6.0;
  const double points = static_cast<double>(r.m);
  double fft = 0.0;
  if (r.odd == 0) {
    fft = kStages * std::log2(points);
  } else if (r.odd == 1) {
    fft = std::log2(points);
  } else {
    fft = std::log2(points / static_cast<double>(r.odd)) + (r.odd == 3 ? kPass3 : kPass5);
  }
  return points * (2.0 * fft + 2.0);
}

ConvolutionRoute exact_route(std::size_t m) {
  if (m >= 2 && on_package(m)) return {m, 1};
  for (std::size_t odd : {3u, 5u}) {
    if (m % odd == 0 && m / odd >= kShortestBlock && on_package(m / odd)) return {m, odd};
  }
  // Only radices up to 7: on a single transform the generic radix, from 17 up,
  // measured several times slower per point, and Rader's convolutions over 11 and
  // 13 (52, 66, 78, 88, 130, 156 points) 20 to 50 % slower than the model says.
  if (m >= 2 && largest_factor(m) <= 7) return {m, 0};
  return {0, 0};
}

ConvolutionRoute padded_route(std::size_t n) {
  // The smallest 2^a 3^b 5^c at or above n, on the stages, unless the package
  // does better.
  std::size_t smooth = std::bit_ceil(n);
  for (std::size_t p5 = 1; p5 < smooth; p5 *= 5) {
    for (std::size_t p35 = p5; p35 < smooth; p35 *= 3) {
      std::size_t v = p35;
      while (v < n) v *= 2;
      if (v < smooth) smooth = v;
    }
  }
  ConvolutionRoute best = {smooth, 0};
  auto consider = [&](const ConvolutionRoute& r) {
    if (on_package(r.m / r.odd) && convolution_cost(r) < convolution_cost(best)) best = r;
  };
  consider({std::bit_ceil(n), 1});
  for (std::size_t odd : {3u, 5u}) {
    std::size_t block = kShortestBlock;
    while (odd * block < n) block *= 2;
    consider({odd * block, odd});
  }
  return best;
}

// ---------------------------------------------------------------------------
// The convolution. Scratch: the package alone works on 2m interleaved doubles;
// the split route has the caller's split data (re, kPad, im, kPad) and then the
// interleaved blocks (each 2m / odd and kPad); the stages have the split data
// (re, im) and then their own scratch.

CyclicConvolution::CyclicConvolution(const ConvolutionRoute& route, const double* fr, const double* fi)
    : m_(route.m), odd_(route.odd), spec_r_(route.m), spec_i_(route.m) {
  if (odd_ == 0) mixed_ = std::make_unique<ComplexFft>(m_);
  if (odd_ > 1) {
    const std::size_t kb = m_ / odd_;
    twr_.resize((odd_ - 1) * kb);
    twi_.resize((odd_ - 1) * kb);
    for (std::size_t j = 1; j < odd_; ++j) {
      for (std::size_t p = 0; p < kb; ++p) {
        const Root w = unit_root(std::uint64_t{j} * p, m_);
        twr_[(j - 1) * kb + p] = w.re;
        twi_[(j - 1) * kb + p] = -w.im;
      }
    }
  }
  std::vector<double> scratch(scratch_doubles());
  const ConvolutionData d = data(scratch.data());
  for (std::size_t k = 0; k < m_; ++k) {
    d.re[k * d.stride] = fr[k];
    d.im[k * d.stride] = fi[k];
  }
  forward(scratch.data());
  const double scale = 1.0 / static_cast<double>(m_);
  if (odd_ == 0) {
    for (std::size_t k = 0; k < m_; ++k) {
      spec_r_[k] = scratch[k] * scale;
      spec_i_[k] = scratch[m_ + k] * scale;
    }
    return;
  }
  const std::size_t blocks = odd_ == 1 ? 1 : odd_, kb = m_ / blocks;
  for (std::size_t j = 0; j < blocks; ++j) {
    const double* block = odd_ == 1 ? scratch.data() : this->block(scratch.data(), j);
    for (std::size_t k = 0; k < kb; ++k) {
      spec_r_[j * kb + k] = block[2 * k] * scale;
      spec_i_[j * kb + k] = block[2 * k + 1] * scale;
    }
  }
}

CyclicConvolution::~CyclicConvolution() = default;

std::size_t CyclicConvolution::scratch_doubles() const {
  if (odd_ == 0) return 2 * m_ + mixed_->scratch_doubles();
  return odd_ == 1 ? 2 * m_ : 4 * m_ + (2 + odd_) * kPad;
}

ConvolutionData CyclicConvolution::data(double* scratch) const {
  if (odd_ == 1) return {scratch, scratch + 1, 2};
  return {scratch, scratch + m_ + (odd_ > 1 ? kPad : 0), 1};
}

double* CyclicConvolution::block(double* scratch, std::size_t j) const {
  return scratch + 2 * (m_ + kPad) + j * (2 * (m_ / odd_) + kPad);
}

void CyclicConvolution::forward(double* scratch) const {
  if (odd_ == 1) {
    package_dft(m_, -1, scratch);
  } else if (odd_ == 0) {
    mixed_->run(scratch, scratch + m_, scratch + 2 * m_);
  } else {
    const ConvolutionData d = data(scratch);
    const std::size_t kb = m_ / odd_;
    (odd_ == 3 ? forward3 : forward5)(kb, d.re, d.im, block(scratch, 0), twr_.data(), twi_.data());
    for (std::size_t j = 0; j < odd_; ++j) package_dft(kb, -1, block(scratch, j));
  }
}

void CyclicConvolution::inverse(double* scratch) const {
  if (odd_ == 1) {
    package_dft(m_, +1, scratch);
  } else if (odd_ == 0) {
    mixed_->run(scratch + m_, scratch, scratch + 2 * m_);  // arrays exchanged
  } else {
    const ConvolutionData d = data(scratch);
    const std::size_t kb = m_ / odd_;
    for (std::size_t j = 0; j < odd_; ++j) package_dft(kb, +1, block(scratch, j));
    (odd_ == 3 ? inverse3 : inverse5)(kb, block(scratch, 0), d.re, d.im, twr_.data(), twi_.data());
  }
}

void CyclicConvolution::run(double* scratch, double& sum_re, double& sum_im) const {
  forward(scratch);
  if (odd_ == 0) {
    sum_re = scratch[0];
    sum_im = scratch[m_];
    multiply_split(m_, scratch, scratch + m_, spec_r_.data(), spec_i_.data());
  } else if (odd_ == 1) {
    sum_re = scratch[0];
    sum_im = scratch[1];
    multiply_interleaved(m_, scratch, spec_r_.data(), spec_i_.data());
  } else {
    const std::size_t kb = m_ / odd_;
    sum_re = block(scratch, 0)[0];
    sum_im = block(scratch, 0)[1];
    for (std::size_t j = 0; j < odd_; ++j)
      multiply_interleaved(kb, block(scratch, j), spec_r_.data() + j * kb, spec_i_.data() + j * kb);
  }
  inverse(scratch);
}

}  // namespace vectkit::internal
