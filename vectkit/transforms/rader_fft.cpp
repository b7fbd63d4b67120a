// Rader's FFT of a prime length: the generator, the permutations and the filter
// of the convolution, and the run around it.
#include "vectkit/transforms/rader_fft_internal.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vectkit/transforms/cyclic_convolution_internal.h"
#include "vectkit/transforms/mixed_radix_fft_internal.h"
#include "vectkit/transforms/transform_constants_internal.h"

namespace vectkit::internal {

namespace {

// p < 2^32, so the product of two residues fits in 64 bits.
std::uint64_t mul_mod(std::uint64_t a, std::uint64_t b, std::uint64_t p) { return a * b % p; }

std::uint64_t pow_mod(std::uint64_t a, std::uint64_t e, std::uint64_t p) {
  std::uint64_t r = 1;
  for (; e != 0; e >>= 1) {
    if (e & 1) r = mul_mod(r, a, p);
    a = mul_mod(a, a, p);
  }
  return r;
}

// The smallest generator of the nonzero residues mod the prime p: g^((p-1)/q) != 1
// for every prime q dividing p - 1.
std::uint64_t generator(std::uint64_t p) {
  std::vector<std::uint64_t> primes;
  std::uint64_t rest = p - 1;
  for (std::uint64_t q = 2; q * q <= rest; ++q) {
    if (rest % q != 0) continue;
    primes.push_back(q);
    while (rest % q == 0) rest /= q;
  }
  if (rest > 1) primes.push_back(rest);
  for (std::uint64_t g = 2;; ++g) {
    bool all = true;
    for (std::uint64_t q : primes) all = all && pow_mod(g, (p - 1) / q, p) != 1;
    if (all) return g;
  }
}

// The convolution of length p - 1 itself, or zero-padded to at least 2p - 3,
// whichever is estimated faster.
ConvolutionRoute route_for(std::size_t p) {
  const std::size_t l = p - 1;
  const ConvolutionRoute cyclic = exact_route(l);
  const ConvolutionRoute padded = padded_route(2 * l - 1);
  if (cyclic.m == 0 || convolution_cost(padded) < convolution_cost(cyclic)) return padded;
  return cyclic;
}

CyclicConvolution make_convolution(std::size_t p, const std::vector<std::uint32_t>& out) {
  const ConvolutionRoute r = route_for(p);
  const std::size_t l = p - 1;
  // b[d] = exp(-2 pi i g^-d / p); padded, b[d] goes to d and, for the negative
  // differences, b[l - d] to m - d, so that no product wraps onto another.
  std::vector<double> fr(r.m, 0.0), fi(r.m, 0.0);
  for (std::size_t d = 0; d < l; ++d) {
    const Root w = unit_root(out[d], p);
    fr[d] = w.re;
    fi[d] = -w.im;
  }
  if (r.m != l) {
    for (std::size_t d = 1; d < l; ++d) {
      fr[r.m - d] = fr[l - d];
      fi[r.m - d] = fi[l - d];
    }
  }
  return CyclicConvolution(r, fr.data(), fi.data());
}

std::vector<std::uint32_t> powers(std::uint64_t g, std::uint64_t p) {
  std::vector<std::uint32_t> v(p - 1);
  std::uint64_t x = 1;
  for (auto& e : v) {
    e = static_cast<std::uint32_t>(x);
    x = mul_mod(x, g, p);
  }
  return v;
}

// g^-m = g^(p - 1 - m).
std::vector<std::uint32_t> inverse_powers(const std::vector<std::uint32_t>& in) {
  std::vector<std::uint32_t> v(in.size());
  v[0] = 1;
  for (std::size_t m = 1; m < in.size(); ++m) v[m] = in[in.size() - m];
  return v;
}

template <std::size_t S>
void gather(std::size_t l, std::size_t m, const std::uint32_t* in, const double* re, const double* im,
            const ConvolutionData& d) {
  for (std::size_t r = 0; r < l; ++r) {
    d.re[S * r] = re[in[r]];
    d.im[S * r] = im[in[r]];
  }
  for (std::size_t r = l; r < m; ++r) {
    d.re[S * r] = 0.0;
    d.im[S * r] = 0.0;
  }
}

template <std::size_t S>
void scatter(std::size_t l, const std::uint32_t* out, double x0r, double x0i, const ConvolutionData& d, double* re,
             double* im) {
  for (std::size_t m = 0; m < l; ++m) {
    re[out[m]] = x0r + d.re[S * m];
    im[out[m]] = x0i + d.im[S * m];
  }
}

}  // namespace

double RaderFft::cost(std::size_t p) { return convolution_cost(route_for(p)); }

RaderFft::RaderFft(std::size_t p)
    : p_(p), in_(powers(generator(p), p)), out_(inverse_powers(in_)), conv_(make_convolution(p, out_)) {}

void RaderFft::run(double* re, double* im, double* scratch) const {
  const std::size_t l = p_ - 1, m = conv_.length();
  const ConvolutionData d = conv_.data(scratch);
  const double x0r = re[0], x0i = im[0];
  d.stride == 2 ? gather<2>(l, m, in_.data(), re, im, d) : gather<1>(l, m, in_.data(), re, im, d);
  double sr = 0.0, si = 0.0;
  conv_.run(scratch, sr, si);
  re[0] = x0r + sr;
  im[0] = x0i + si;
  d.stride == 2 ? scatter<2>(l, out_.data(), x0r, x0i, d, re, im) : scatter<1>(l, out_.data(), x0r, x0i, d, re, im);
}

}  // namespace vectkit::internal
