// Bluestein's FFT of any length n: with the chirp c[j] = exp(-i pi j^2 / N),
//   X[k] = c[k] sum_j (x[j] c[j]) conj(c[k - j]),
// a convolution of length M >= 2n - 1, on the route estimated fastest
// (cyclic_convolution_internal.h). A built
// transform never changes: threads share it, each run brings its own scratch.
#pragma once

#include <cstddef>
#include <vector>

#include "vectkit/transforms/cyclic_convolution_internal.h"

namespace vectkit::internal {

class BluesteinFft {
 public:
  explicit BluesteinFft(std::size_t n);

  // The estimated cost of a run (convolution_cost's units), for the route choice.
  static double cost(std::size_t n);

  // Doubles of scratch a run needs.
  std::size_t scratch_doubles() const { return conv_.scratch_doubles(); }

  // re, im: n values each, replaced by their forward DFT, exp(-2 pi i jk / n).
  void run(double* re, double* im, double* scratch) const;

 private:
  std::size_t n_;
  std::vector<double> chirp_r_;  // exp(-i pi j^2 / N), j < N
  std::vector<double> chirp_i_;
  CyclicConvolution conv_;
};

}  // namespace vectkit::internal
