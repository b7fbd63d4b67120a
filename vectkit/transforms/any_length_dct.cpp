// The DCT of lengths that are not powers of two: the matrix products of the short
// lengths, Makhoul's reordering onto a real DFT of n points for the others, the
// plan of a length, and the store that keeps plans for all threads. The FFTs under
// it are in mixed_radix_fft.cpp and odd_real_dft.cpp, with the routes of a prime
// factor above 31 in small_prime_dft.cpp, rader_fft.cpp and bluestein_fft.cpp.
#include "vectkit/transforms/any_length_dct_internal.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "vectkit/transforms/fft_vector_internal.h"
#include "vectkit/transforms/mixed_radix_fft_internal.h"
#include "vectkit/transforms/odd_real_dft_internal.h"
#include "vectkit/transforms/pass_attributes_internal.h"
#include "vectkit/transforms/thread_state_internal.h"
#include "vectkit/transforms/transform_constants_internal.h"

namespace vectkit {

namespace {

using namespace vectkit::internal;

// Plans kept at once; the least recently used one makes room for a new length.
constexpr std::size_t kStoredPlans = 8;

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

// Lengths up to this one run as matrix products, whose n^2 / 2 products cost less
// than the FFTs' passes and index maps: measured faster at every length up to 33
// (at 30 even), from 36 on slower at most lengths (1.2 to 2.7 times at 36 to 63).
// The stack buffers of direct_forward and direct_inverse are sized by it.
constexpr std::size_t kLongestDirect = 33;

// The folded matrix products of a short DCT, four outputs at a time. With
// s[i] = x[i] + x[n-1-i] and d[i] = x[i] - x[n-1-i] (i < n/2; s[n/2] = x[n/2] for
// odd n) the even outputs X[2j] take only s and the odd ones X[2j+1] only d, which
// halves the products of the plain matrix. `even` holds input i's coefficients of
// the outputs j at i * width + j, `odd` likewise; the sums run over i in order.
VK_CLONES void direct_forward(std::size_t n, std::size_t width, const double* VK_RESTRICT even,
                              const double* VK_RESTRICT odd, const double* src, double* dst) {
  const std::size_t h = n / 2, ne = n - h;
  alignas(32) double sum[kLongestDirect / 2 + 1], dif[kLongestDirect / 2];
  alignas(32) double xe[kLongestDirect / 2 + 4], xo[kLongestDirect / 2 + 4];
  for (std::size_t i = 0; i < h; ++i) {
    sum[i] = src[i] + src[n - 1 - i];
    dif[i] = src[i] - src[n - 1 - i];
  }
  if (ne > h) sum[h] = src[h];
  for (std::size_t j = 0; j < width; j += 4) {
    V4 acc = load4(even + j) * sum[0];
    for (std::size_t i = 1; i < ne; ++i) acc = acc + load4(even + i * width + j) * sum[i];
    store4(xe + j, acc);
  }
  for (std::size_t j = 0; j < width; j += 4) {
    V4 acc = splat4(0.0);
    for (std::size_t i = 0; i < h; ++i) acc = acc + load4(odd + i * width + j) * dif[i];
    store4(xo + j, acc);
  }
  for (std::size_t j = 0; j < h; ++j) {
    dst[2 * j] = xe[j];
    dst[2 * j + 1] = xo[j];
  }
  if (ne > h) dst[n - 1] = xe[h];
}

// The transposed products: E[i] from the even inputs X[2j], O[i] from the odd ones,
// then y[i] = E[i] + O[i] and y[n-1-i] = E[i] - O[i]. Coefficients of input j for
// the outputs i at j * width + i.
VK_CLONES void direct_inverse(std::size_t n, std::size_t width, const double* VK_RESTRICT even,
                              const double* VK_RESTRICT odd, const double* src, double* dst) {
  const std::size_t h = n / 2, ne = n - h;
  alignas(32) double xe[kLongestDirect / 2 + 1], xo[kLongestDirect / 2];
  alignas(32) double ye[kLongestDirect / 2 + 4], yo[kLongestDirect / 2 + 4];
  for (std::size_t j = 0; j < h; ++j) {
    xe[j] = src[2 * j];
    xo[j] = src[2 * j + 1];
  }
  if (ne > h) xe[h] = src[n - 1];
  for (std::size_t i = 0; i < width; i += 4) {
    V4 acc = load4(even + i) * xe[0];
    for (std::size_t j = 1; j < ne; ++j) acc = acc + load4(even + j * width + i) * xe[j];
    store4(ye + i, acc);
  }
  for (std::size_t i = 0; i < width; i += 4) {
    V4 acc = splat4(0.0);
    for (std::size_t j = 0; j < h; ++j) acc = acc + load4(odd + j * width + i) * xo[j];
    store4(yo + i, acc);
  }
  for (std::size_t i = 0; i < h; ++i) {
    dst[i] = ye[i] + yo[i];
    dst[n - 1 - i] = ye[i] - yo[i];
  }
  if (ne > h) dst[h] = ye[h];
}

// exp(-2 pi i r / period) times `scale`, in long double.
struct RootL {
  long double re;
  long double im;
};

RootL scaled_root(std::uint64_t r, std::uint64_t period, long double scale) {
  const long double t = turn_angle(r, period);
  return {scale * std::cos(t), -scale * std::sin(t)};
}

RootL times(RootL a, RootL b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }

// ---------------------------------------------------------------------------
// The DCT of one length. Makhoul: with v[i] = x[2i] for 2i < n and
// v[i] = x[2n - 1 - 2i] otherwise, and V the DFT of v,
//   DCT-II X[k] = Re(exp(-i pi k / 2n) V[k]),  X[n - k] = -Im(exp(-i pi k / 2n) V[k]).
// For even n the real DFT V comes from an n/2-point complex FFT of
// z[m] = v[2m] + i v[2m + 1]; for odd n from the two-factor real DFT when n has
// two factors, else (an odd prime) from an n-point FFT of v. Lengths up
// to kLongestDirect skip all of this for direct_forward and direct_inverse.

class DctPlan {
 public:
  explicit DctPlan(int n)
      : n_(static_cast<std::size_t>(n)), h_(n_ % 2 == 0 ? n_ / 2 : n_), shift_r_(n_ / 2 + 1), shift_i_(n_ / 2 + 1) {
    if (runs_direct(n_)) {
      build_direct();
      return;
    }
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
    dc_scale_ = static_cast<double>(scale * static_cast<long double>(kRoundedHalfRoot));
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
    if (direct_width_ != 0) return 0;
    return odd_ ? odd_->scratch_doubles() : 2 * (h_ + 1) + fft_->scratch_doubles();
  }

  void forward(const double* src, double* dst, double* scratch) const {
    if (direct_width_ != 0) {
      direct_forward(n_, direct_width_, fwd_even_.data(), fwd_odd_.data(), src, dst);
    } else if (odd_) {
      forward_prime_factor(src, dst, scratch);
    } else if (n_ % 2 == 0) {
      forward_even(src, dst, scratch);
    } else {
      forward_odd(src, dst, scratch);
    }
  }

  // src[0] is scaled here when src is not dst, after src has been read.
  void inverse(double* src, double* dst, double* scratch) const {
    if (direct_width_ != 0) {
      direct_inverse(n_, direct_width_, inv_even_.data(), inv_odd_.data(), src, dst);
      if (src != dst) src[0] *= kRoundedHalfRoot;
      return;
    }
    if (odd_) {
      double* vr = odd_->spectrum_re(scratch);
      double* vi = odd_->spectrum_im(scratch);
      spectrum_value(src, 0, vr[0], vi[0]);
      odd_inverse_twiddle((n_ - 1) / 2, src, src + n_, shift_r_.data(), shift_i_.data(), vr, vi);
      if (src != dst) src[0] *= kRoundedHalfRoot;
      odd_->inverse(dst, scratch);
      return;
    }
    double* zr = scratch;
    double* zi = scratch + h_ + 1;
    double* fft_scratch = scratch + 2 * (h_ + 1);
    if (n_ % 2 == 0) {
      gather_inverse_even(src, zr, zi);
      if (src != dst) src[0] *= kRoundedHalfRoot;
      fft_->run(zi, zr, fft_scratch);
      scatter_pairs(zr, zi, dst);
    } else {
      gather_inverse_odd(src, zr, zi);
      if (src != dst) src[0] *= kRoundedHalfRoot;
      fft_->run(zi, zr, fft_scratch);
      scatter_odd(zr, dst);
    }
  }

 private:
  // Short lengths, where the FFTs' passes cost more than the products they save.
  static bool runs_direct(std::size_t n) { return n <= kLongestDirect; }

  // The coefficients of direct_forward and direct_inverse: sqrt(2/n) cos(pi k (2i+1) / 2n)
  // of output k and input i, index 0's times 0.7071067812, each rounded once from
  // long double; zeros pad the rows to a multiple of four.
  void build_direct() {
    const std::size_t h = n_ / 2, ne = n_ - h;
    direct_width_ = (ne + 3) / 4 * 4;
    const long double scale = std::sqrt(2.0L / static_cast<long double>(n_));
    auto coefficient = [&](std::size_t k, std::size_t i) {
      const long double c = scale * std::cos(turn_angle(std::uint64_t{k} * (2 * i + 1), 4 * std::uint64_t{n_}));
      return static_cast<double>(k == 0 ? c * static_cast<long double>(kRoundedHalfRoot) : c);
    };
    for (std::vector<double>* t : {&fwd_even_, &fwd_odd_, &inv_even_, &inv_odd_}) t->assign(ne * direct_width_, 0.0);
    for (std::size_t a = 0; a < ne; ++a) {
      for (std::size_t b = 0; b < ne; ++b) {
        // Even outputs k = 2a of the folded inputs b (the middle one alone for odd n).
        fwd_even_[b * direct_width_ + a] = coefficient(2 * a, b);
        inv_even_[a * direct_width_ + b] = coefficient(2 * a, b);
        if (a < h && b < h) {
          fwd_odd_[b * direct_width_ + a] = coefficient(2 * a + 1, b);
          inv_odd_[a * direct_width_ + b] = coefficient(2 * a + 1, b);
        }
      }
    }
  }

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
  double dc_scale_ = 0.0;  // sqrt(2/n) 0.7071067812: index 0's factor
  // Short lengths only (direct_width_ != 0): the coefficients of the matrix
  // products, forward and inverse, for the even and the odd outputs.
  std::size_t direct_width_ = 0;
  std::vector<double> fwd_even_;
  std::vector<double> fwd_odd_;
  std::vector<double> inv_even_;
  std::vector<double> inv_odd_;
};

// ---------------------------------------------------------------------------
// The store of plans. A plan never changes once built, so threads share it: the
// process keeps the kStoredPlans used last, and each thread keeps its own list of
// the kStoredPlans it used last, holding them (shared ownership) while it may still
// run them. A call on a length in the thread's list takes no lock and allocates
// nothing; another one looks in the process's list under a mutex, and builds the
// plan only when no thread has it there. Scratch is per thread, grown to the
// longest plan the thread has run.

// A plan and the count of the lists that hold it; the last to let go deletes it.
struct SharedPlan {
  explicit SharedPlan(int n) : plan(n) {}
  const DctPlan plan;
  std::atomic<std::size_t> holders{1};
};

// One list's hold on a shared plan (empty, or counted in the plan's holders).
class PlanRef {
 public:
  PlanRef() = default;
  explicit PlanRef(SharedPlan* shared) : shared_(shared) {}
  PlanRef(const PlanRef& other) : shared_(other.shared_) {
    if (shared_ != nullptr) shared_->holders.fetch_add(1, std::memory_order_relaxed);
  }
  PlanRef& operator=(PlanRef other) noexcept {
    std::swap(shared_, other.shared_);
    return *this;
  }
  ~PlanRef() {
    // acq_rel: the deleting thread sees every other holder's last use.
    if (shared_ != nullptr && shared_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete shared_;
  }
  explicit operator bool() const { return shared_ != nullptr; }
  const DctPlan* operator->() const { return &shared_->plan; }
  const DctPlan& operator*() const { return shared_->plan; }
  void reset() { PlanRef().swap(*this); }
  void swap(PlanRef& other) noexcept { std::swap(shared_, other.shared_); }

 private:
  SharedPlan* shared_ = nullptr;
};

struct StoredPlan {
  PlanRef plan;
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
constinit VK_THREAD_LOCAL ThreadPlans* thread_plans = nullptr;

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
VK_COLD PlanRef shared_plan_for(int n) {
  const std::lock_guard<std::mutex> hold(shared_plans_mutex);
  StoredPlan& slot = shared_plans().slot_for(n);
  if (!slot.plan || slot.plan->length() != n) {
    slot.plan.reset();  // the list stays short of one if building the new plan throws
    slot.plan = PlanRef(new SharedPlan(n));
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
