// Rader's FFT of a prime length p: with g a generator of the nonzero residues
// mod p, the DFT at the frequencies g^-m is the cyclic convolution of the inputs
// at the places g^r with the roots exp(-2 pi i g^-d / p), of length p - 1. The
// convolution runs at length p - 1 when it has a route of that length, or
// zero-padded to 2p - 3 or more, whichever is estimated faster. A built transform never changes: threads share it, each
// run brings its own scratch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vectkit/transforms/cyclic_convolution_internal.h"

namespace vectkit::internal {

class RaderFft {
 public:
  // p: an odd prime.
  explicit RaderFft(std::size_t p);

  // The estimated cost of a run (convolution_cost's units), for the route choice.
  static double cost(std::size_t p);

  // Doubles of scratch a run needs.
  std::size_t scratch_doubles() const { return conv_.scratch_doubles(); }

  // re, im: p values each, replaced by their forward DFT, exp(-2 pi i jk / p).
  void run(double* re, double* im, double* scratch) const;

 private:
  std::size_t p_;
  std::vector<std::uint32_t> in_;   // g^r mod p, r < p - 1: the input read r-th
  std::vector<std::uint32_t> out_;  // g^-m mod p: where the convolution's m-th value goes
  CyclicConvolution conv_;
};

}  // namespace vectkit::internal
