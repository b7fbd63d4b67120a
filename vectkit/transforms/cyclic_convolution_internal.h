// Cyclic convolution with a fixed filter, through an FFT of its length: the FFT
// package's when the length is a power of two, the mixed-radix stages otherwise.
// Rader's and Bluestein's transforms run on it. A built convolution never changes:
// threads share it, each run brings its own scratch.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace vectkit::internal {

class ComplexFft;

// Where a run's data lies in its scratch: element j at re[j * stride] and
// im[j * stride] (stride 2 interleaved for the package, 1 split for the stages).
struct ConvolutionData {
  double* re;
  double* im;
  std::size_t stride;
};

class CyclicConvolution {
 public:
  // The convolution of length m with f (m values, real parts fr, imaginary parts
  // fi); `pow2` runs it on the package and needs m a power of two of at least 2,
  // otherwise m must factor into the stages' radices.
  CyclicConvolution(std::size_t m, bool pow2, const double* fr, const double* fi);
  ~CyclicConvolution();

  std::size_t length() const { return m_; }

  // Doubles of scratch a run needs: its data and the mixed-radix FFT's scratch.
  std::size_t scratch_doubles() const;

  // The run's data in `scratch`, which the caller fills before run().
  ConvolutionData data(double* scratch) const;

  // data <- data (*) f in place, cyclic. sum_re, sum_im: the sum of the data
  // before, which the transform had at hand (its value at frequency 0).
  void run(double* scratch, double& sum_re, double& sum_im) const;

 private:
  std::size_t m_;
  bool pow2_;
  std::unique_ptr<ComplexFft> mixed_;  // the m-point FFT, null on the package
  std::vector<double> spec_r_;         // DFT of f, times 1/m (the inverse's scale)
  std::vector<double> spec_i_;
};

// Estimated time of one run of a convolution of length m on the package (pow2)
// or on the stages, in arbitrary units, for choosing between lengths and routes.
double convolution_cost(std::size_t m, bool pow2);

// The smallest power of two at or above n.
std::size_t pow2_at_least(std::size_t n);

}  // namespace vectkit::internal
