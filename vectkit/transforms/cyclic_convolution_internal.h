// Cyclic convolution with a fixed filter, through an FFT of its length M: the FFT
// package's when M is a power of two; one radix-3 or radix-5 pass over the
// package's transforms of M/3 or M/5 points when M is three or five times one;
// otherwise the mixed-radix stages. Rader's and Bluestein's transforms run on it.
// A built convolution never changes: threads share it, each run brings its own
// scratch.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace vectkit::internal {

class ComplexFft;

// How a convolution of length m runs: `odd` is 1 for the package alone, 3 or 5 for
// a radix pass over the package's transforms of m / odd points, 0 for the stages.
struct ConvolutionRoute {
  std::size_t m;
  std::size_t odd;
};

// Estimated time of one run, in arbitrary units, for choosing between routes.
double convolution_cost(const ConvolutionRoute& r);

// The route of length exactly m, if there is one (m.m is then m), else m = 0.
ConvolutionRoute exact_route(std::size_t m);

// The cheapest route of a length at or above n, for a zero-padded convolution.
ConvolutionRoute padded_route(std::size_t n);

// Where a run's data lies in its scratch: element j at re[j * stride] and
// im[j * stride] (stride 2 interleaved for the package alone, 1 split otherwise).
struct ConvolutionData {
  double* re;
  double* im;
  std::size_t stride;
};

class CyclicConvolution {
 public:
  // The convolution with f (route.m values, real parts fr, imaginary parts fi).
  CyclicConvolution(const ConvolutionRoute& route, const double* fr, const double* fi);
  ~CyclicConvolution();

  std::size_t length() const { return m_; }

  // Doubles of scratch a run needs.
  std::size_t scratch_doubles() const;

  // The run's data in `scratch`, which the caller fills before run().
  ConvolutionData data(double* scratch) const;

  // data <- data (*) f in place, cyclic. sum_re, sum_im: the sum of the data
  // before (its value at frequency 0), which Rader's transform needs.
  void run(double* scratch, double& sum_re, double& sum_im) const;

 private:
  // The forward transform of the data to the spectrum, and back; in the split
  // route the spectrum is in the radix pass's order (frequency j + odd k at block
  // j, place k), which the product does not mind.
  void forward(double* scratch) const;
  void inverse(double* scratch) const;
  // Block j of the split route's spectrum (interleaved, m / odd points).
  double* block(double* scratch, std::size_t j) const;

  std::size_t m_;
  std::size_t odd_;
  std::unique_ptr<ComplexFft> mixed_;  // the m-point FFT of the stages' route, else null
  std::vector<double> twr_;            // split route: cos(2 pi j p / m) at (j - 1) m / odd + p
  std::vector<double> twi_;            // -sin(2 pi j p / m)
  std::vector<double> spec_r_;         // DFT of f, times 1/m (the inverse's scale), block by block
  std::vector<double> spec_i_;
};

}  // namespace vectkit::internal
