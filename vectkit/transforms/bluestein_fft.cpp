// Bluestein's FFT: the chirp, the filter of its convolution, and the run around it.
#include "vectkit/transforms/bluestein_fft_internal.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vectkit/transforms/cyclic_convolution_internal.h"
#include "vectkit/transforms/transform_constants_internal.h"

namespace vectkit::internal {

namespace {

// Each call returns one component of exp(-i pi j^2 / n); the sine is negated because the exponent
// is negative.
std::vector<double> chirp(std::size_t n, bool imaginary) {
  std::vector<double> c(n);
  // Adding 2n to j^2 turns the angle by a full 2 pi: for n = 5, j = 4, 16 mod 10 leaves 6 pi / 5.
  const std::uint64_t period = 2 * std::uint64_t{n};
  for (std::size_t j = 0; j < n; ++j) {
    // j^2 mod 2N exactly, so the angle pi j^2 / N keeps its precision for large j.
    const Root w = unit_root((std::uint64_t{j} * j) % period, period);
    c[j] = imaginary ? -w.im : w.re;
  }
  return c;
}

// The filter conj(c[|d|]) at d mod M.
CyclicConvolution make_convolution(std::size_t n, const std::vector<double>& cr, const std::vector<double>& ci) {
  // Lags k - j run from -(n - 1) to n - 1, so a shorter cycle would fold distinct lags together.
  const ConvolutionRoute r = padded_route(2 * n - 1);
  std::vector<double> fr(r.m, 0.0), fi(r.m, 0.0);
  for (std::size_t d = 0; d < n; ++d) {
    fr[d] = cr[d];
    fi[d] = -ci[d];
    if (d != 0) {
      // Negative lags wrap to the end. As m >= 2n - 1, m - d stays at or above n: for n = 5, m =
      // 16, lag 4 fills 4 and 12, and 5 to 11 stay zero.
      fr[r.m - d] = fr[d];
      fi[r.m - d] = fi[d];
    }
  }
  return CyclicConvolution(r, fr.data(), fi.data());
}

template <std::size_t S>
void chirp_in(std::size_t n, std::size_t m, const double* re, const double* im, const double* cr, const double* ci,
              const ConvolutionData& d) {
  for (std::size_t j = 0; j < n; ++j) {
    d.re[S * j] = re[j] * cr[j] - im[j] * ci[j];
    d.im[S * j] = re[j] * ci[j] + im[j] * cr[j];
  }
  // The tail must be cleared on each run, since the convolution works in place and leaves values
  // there.
  for (std::size_t j = n; j < m; ++j) {
    d.re[S * j] = 0.0;
    d.im[S * j] = 0.0;
  }
}

template <std::size_t S>
void chirp_out(std::size_t n, const ConvolutionData& d, const double* cr, const double* ci, double* re, double* im) {
  // Only the first n outputs are wanted; the filter's spectrum already carries the 1/m scale.
  for (std::size_t k = 0; k < n; ++k) {
    const double ar = d.re[S * k], ai = d.im[S * k];
    re[k] = ar * cr[k] - ai * ci[k];
    im[k] = ar * ci[k] + ai * cr[k];
  }
}

}  // namespace

double BluesteinFft::cost(std::size_t n) { return convolution_cost(padded_route(2 * n - 1)); }

// chirp_r_ and chirp_i_ are declared before conv_, so they are ready when its filter is built.
BluesteinFft::BluesteinFft(std::size_t n)
    : n_(n), chirp_r_(chirp(n, false)), chirp_i_(chirp(n, true)), conv_(make_convolution(n, chirp_r_, chirp_i_)) {}

void BluesteinFft::run(double* re, double* im, double* scratch) const {
  const ConvolutionData d = conv_.data(scratch);
  const double* cr = chirp_r_.data();
  const double* ci = chirp_i_.data();
  const std::size_t m = conv_.length();
  d.stride == 2 ? chirp_in<2>(n_, m, re, im, cr, ci, d) : chirp_in<1>(n_, m, re, im, cr, ci, d);
  // Required by run() but not used here.
  double sr = 0.0, si = 0.0;
  conv_.run(scratch, sr, si);
  d.stride == 2 ? chirp_out<2>(n_, d, cr, ci, re, im) : chirp_out<1>(n_, d, cr, ci, re, im);
}

}  // namespace vectkit::internal
