// The cyclic convolution under Rader's and Bluestein's transforms: forward FFT,
// product with the filter's spectrum, inverse FFT, on the package or the stages.
#include "vectkit/transforms/cyclic_convolution_internal.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "vectkit/transforms/fft_package_internal.h"
#include "vectkit/transforms/mixed_radix_fft_internal.h"
#include "vectkit/transforms/pass_attributes_internal.h"

namespace vectkit::internal {

namespace {

// The package's complex DFT of m points on the interleaved data. Its work area
// carries only the marker it writes, and it does not use the caller's table.
void package_dft(std::size_t m, int sign, double* a) {
  int marker = 0;
  complex_dft_scaled(static_cast<int>(2 * m), sign, a, &marker, nullptr, 1.0);
}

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

std::size_t pow2_at_least(std::size_t n) { return std::bit_ceil(n); }

double convolution_cost(std::size_t m, bool pow2) {
  // Two FFTs and one product per run. Per point and level the stages over radices
  // 2 to 5 measured 2.3 to 2.6 times the package's passes (from 128 to 131072
  // points); the product and the caller's passes around the convolution cost about
  // as much as two levels.
  constexpr double kMixed = 2.5;
  const double points = static_cast<double>(m);
  return points * ((pow2 ? 1.0 : kMixed) * 2.0 * std::log2(points) + 2.0);
}

CyclicConvolution::CyclicConvolution(std::size_t m, bool pow2, const double* fr, const double* fi)
    : m_(m), pow2_(pow2), spec_r_(fr, fr + m), spec_i_(fi, fi + m) {
  const double scale = 1.0 / static_cast<double>(m);
  if (pow2_) {
    std::vector<double> a(2 * m);
    for (std::size_t k = 0; k < m; ++k) {
      a[2 * k] = fr[k];
      a[2 * k + 1] = fi[k];
    }
    package_dft(m, -1, a.data());
    for (std::size_t k = 0; k < m; ++k) {
      spec_r_[k] = a[2 * k] * scale;
      spec_i_[k] = a[2 * k + 1] * scale;
    }
    return;
  }
  mixed_ = std::make_unique<ComplexFft>(m);
  std::vector<double> scratch(mixed_->scratch_doubles());
  mixed_->run(spec_r_.data(), spec_i_.data(), scratch.data());
  for (std::size_t k = 0; k < m; ++k) {
    spec_r_[k] *= scale;
    spec_i_[k] *= scale;
  }
}

CyclicConvolution::~CyclicConvolution() = default;

std::size_t CyclicConvolution::scratch_doubles() const { return 2 * m_ + (mixed_ ? mixed_->scratch_doubles() : 0); }

ConvolutionData CyclicConvolution::data(double* scratch) const {
  if (pow2_) return {scratch, scratch + 1, 2};
  return {scratch, scratch + m_, 1};
}

void CyclicConvolution::run(double* scratch, double& sum_re, double& sum_im) const {
  if (pow2_) {
    package_dft(m_, -1, scratch);
    sum_re = scratch[0];
    sum_im = scratch[1];
    multiply_interleaved(m_, scratch, spec_r_.data(), spec_i_.data());
    package_dft(m_, +1, scratch);
    return;
  }
  double* re = scratch;
  double* im = scratch + m_;
  double* inner = scratch + 2 * m_;
  mixed_->run(re, im, inner);
  sum_re = re[0];
  sum_im = im[0];
  multiply_split(m_, re, im, spec_r_.data(), spec_i_.data());
  mixed_->run(im, re, inner);  // the inverse DFT: arrays exchanged
}

}  // namespace vectkit::internal
