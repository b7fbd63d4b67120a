// The complex FFT of any length under the DCT of other lengths: mixed-radix
// Stockham stages over radices 2, 3, 4, 5, 7, 11, 13 and odd primes up to 31, or,
// when a larger prime divides the length, the direct DFT (a short prime length),
// Rader's convolution (a longer prime) or Bluestein's (small_prime_dft_internal.h,
// rader_fft_internal.h, bluestein_fft_internal.h). A built
// transform never changes: threads share it, each run brings its own scratch.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace vectkit::internal {

// Largest prime taken as a radix of its own; a length with a larger prime factor
// goes through a convolution, whose cost does not grow with the prime.
constexpr std::size_t kLargestRadix = 31;

// Largest radix with a butterfly unrolled at compile time; the larger ones run
// through loops sized at run time.
constexpr std::size_t kLargestUnrolledRadix = 13;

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
  // Radices from 13 up (13's stages may run as the generic one's): cos and sin of
  // 2 pi j k / P at (k - 1) jk_width + j - 1 for 1 <= j, k <= (P - 1) / 2, the rows
  // padded with zeros to jk_width, a multiple of four.
  std::size_t jk_width = 0;
  std::vector<double> cos_jk;
  std::vector<double> sin_jk;
};

// Forward complex DFT of N points, exp(-2 pi i jk / N), unscaled, on split arrays
// (real parts in one array, imaginary parts in another). Run with the two arrays
// exchanged it computes the inverse DFT (exp(+2 pi i jk / N)) with its results
// exchanged the same way, which is how the DCT-III uses it.

// One stage of any radix of the plan, `batch` transforms at once, from x to y (in
// place for the last stage of an odd count); dispatched to the radix's kernel.
void run_one_stage(const Stage& st, std::size_t batch, const double* xr, const double* xi, double* yr, double* yi);

class SmallPrimeDft;
class RaderFft;
class BluesteinFft;

class ComplexFft {
 public:
  // Batches of up to max_batch transforms: the stages run them together, a
  // convolution one after the other.
  explicit ComplexFft(std::size_t n, std::size_t max_batch = 1);
  ~ComplexFft();

  // Doubles of scratch a run needs: the stages' second buffer, or the convolution's
  // data and the inner FFT's scratch.
  std::size_t scratch_doubles() const;

  // Whether n runs on the stages alone (no prime factor above kLargestRadix).
  static bool staged(std::size_t n);

  // Whether transforms of n points can run in batches: every n can.
  static bool batches(std::size_t n) { return n >= 1; }

  // re, im: n values each, replaced by their DFT; `scratch` holds scratch_doubles().
  // Inline, like run_batch, so that a caller's transform runs the stages without a
  // call in between (run_one_stage is the out-of-line point).
  void run(double* re, double* im, double* scratch) const;

  // `batch` transforms stored element by element (value b of element e at
  // e * batch + b), batch at most the constructor's max_batch.
  void run_batch(double* re, double* im, std::size_t batch, double* scratch) const;

 private:
  void build_stages(const std::vector<std::size_t>& radices);
  void run_convolution(double* re, double* im, double* scratch) const;
  void run_convolutions(double* re, double* im, std::size_t batch, double* scratch) const;

  std::size_t n_;                            // points
  std::size_t max_batch_;                    // the most transforms of one run_batch
  std::vector<Stage> stages_;                // mixed-radix stages, empty for a convolution
  std::unique_ptr<SmallPrimeDft> direct_;    // a prime above kLargestRadix, directly, or null
  std::unique_ptr<RaderFft> rader_;          // a prime above kLargestRadix, or null
  std::unique_ptr<BluesteinFft> bluestein_;  // the other lengths with such a factor, or null
};

inline void ComplexFft::run(double* re, double* im, double* scratch) const {
  if (stages_.empty()) {
    run_convolution(re, im, scratch);
    return;
  }
  run_batch(re, im, 1, scratch);
}

inline void ComplexFft::run_batch(double* re, double* im, std::size_t batch, double* scratch) const {
  if (stages_.empty()) {
    run_convolutions(re, im, batch, scratch);
    return;
  }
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

}  // namespace vectkit::internal
