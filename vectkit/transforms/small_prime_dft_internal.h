// The DFT of a prime length p above the stages' radices, by its definition: the
// inputs folded in pairs j, p - j, then for four outputs k at a time the sums of
// cosines and of sines over the (p - 1) / 2 pairs, in vectors. O(p^2): from 37 to
// 53 points it measured 15 to 28 % faster than Rader's convolution, from 59 on
// about as fast or slower (73: 458 against 331 ns); on a real input, with half the
// work, 10 to 45 % faster up to 89 (but for 97, whose convolution is short). A
// built transform never changes: threads share it, each run brings its own scratch.
#pragma once

#include <cstddef>
#include <vector>

namespace vectkit::internal {

class SmallPrimeDft {
 public:
  // The longest prime that takes this route for every input, and the longest that
  // takes it for the inputs run() does with half the work (measured against
  // Rader's convolution on any input).
  static constexpr std::size_t kLongest = 53;
  static constexpr std::size_t kHalvedLongest = 89;

  // p: an odd prime.
  explicit SmallPrimeDft(std::size_t p);

  // Doubles of scratch a run needs: the folded pairs and the sums.
  std::size_t scratch_doubles() const { return 8 * width_; }

  // re, im: p values each, replaced by their forward DFT, exp(-2 pi i jk / p).
  // An input whose pairs j, p - j have real sums or imaginary sums all zero, and
  // real differences or imaginary differences all zero (a real input; a
  // Hermitian one with its parts exchanged, as the DCT-III gives) takes half the
  // work. Other inputs are transformed when any_input is set; otherwise they are
  // left as they are, and the call returns false.
  bool run(double* re, double* im, double* scratch, bool any_input) const;

 private:
  std::size_t p_;
  std::size_t half_;         // (p - 1) / 2 pairs
  std::size_t width_;        // half_ rounded up to four outputs
  std::vector<double> cos_;  // cos(2 pi jk / p) at (j - 1) width_ + k - 1, 1 <= j, k <= half_
  std::vector<double> sin_;  // sin(2 pi jk / p), same place; zero beyond half_
};

}  // namespace vectkit::internal
