// Reference transforms for the tests: the defining sums evaluated in long double,
// one output at a time, so a test can check every output of a short transform or a
// sample of the outputs of a long one. Nothing here shares code with the library.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace transform_ref {

using Real = long double;

constexpr Real kPi = 3.141592653589793238462643383279502884L;

// cos and sin of 2 pi i / (4n) for any integer i: every angle these transforms use
// is a multiple of pi / 2n, so one exact table of 4n values serves them all.
class QuarterTrig {
 public:
  explicit QuarterTrig(std::size_t n) : period_(4 * n), cos_(period_) {
    for (std::size_t i = 0; i < period_; ++i)
      cos_[i] = std::cos(2 * kPi * static_cast<Real>(i) / static_cast<Real>(period_));
  }
  Real cos(std::uint64_t i) const { return cos_[i % period_]; }
  // sin(t) = cos(t - pi/2), and pi/2 is n steps, i.e. 3n steps forward.
  Real sin(std::uint64_t i) const { return cos_[(i + 3 * (period_ / 4)) % period_]; }

 private:
  std::size_t period_;
  std::vector<Real> cos_;
};

// Unscaled DCT-II output k: sum_j x[j] cos(pi (2j+1) k / 2n).
inline Real dct2(const std::vector<double>& x, std::size_t k, const QuarterTrig& t) {
  Real sum = 0;
  for (std::size_t j = 0; j < x.size(); ++j) sum += x[j] * t.cos(std::uint64_t(2 * j + 1) * k);
  return sum;
}

// Unscaled DCT-III output k: sum_j x[j] cos(pi j (2k+1) / 2n).
inline Real dct3(const std::vector<double>& x, std::size_t k, const QuarterTrig& t) {
  Real sum = 0;
  for (std::size_t j = 0; j < x.size(); ++j) sum += x[j] * t.cos(std::uint64_t(2 * k + 1) * j);
  return sum;
}

inline Real ck(std::size_t k) { return k == 0 ? std::sqrt(Real(0.5)) : Real(1); }

// Orthonormal forward DCT output k.
inline Real ortho_dct_forward(const std::vector<double>& x, std::size_t k, const QuarterTrig& t) {
  return std::sqrt(Real(2) / x.size()) * ck(k) * dct2(x, k, t);
}

// Orthonormal inverse DCT output j.
inline Real ortho_dct_inverse(const std::vector<double>& x, std::size_t j, const QuarterTrig& t) {
  Real sum = 0;
  for (std::size_t k = 0; k < x.size(); ++k) sum += ck(k) * x[k] * t.cos(std::uint64_t(2 * j + 1) * k);
  return std::sqrt(Real(2) / x.size()) * sum;
}

// Packed real DFT with exp(+2 pi i j k / n), unscaled, output index i of the packing
// [R0, R(n/2), R1, I1, R2, I2, ...].
inline Real real_dft_forward(const std::vector<double>& x, std::size_t i, const QuarterTrig& t) {
  const std::size_t n = x.size();
  const std::size_t k = i == 1 ? n / 2 : i / 2;
  const bool imag = i >= 2 && i % 2 == 1;
  Real sum = 0;
  for (std::size_t j = 0; j < n; ++j) {
    const std::uint64_t a = 4 * (std::uint64_t(j) * k % n);
    sum += x[j] * (imag ? t.sin(a) : t.cos(a));
  }
  return sum;
}

// Inverse of the packing: (R0 + R(n/2) cos(pi j)) / 2 + sum_{0<k<n/2} R[k] cos + I[k] sin.
inline Real real_dft_inverse(const std::vector<double>& p, std::size_t j, const QuarterTrig& t) {
  const std::size_t n = p.size();
  Real sum = (p[0] + (j % 2 == 0 ? p[1] : -p[1])) / 2;
  for (std::size_t k = 1; k < n / 2; ++k) {
    const std::uint64_t a = 4 * (std::uint64_t(j) * k % n);
    sum += p[2 * k] * t.cos(a) + p[2 * k + 1] * t.sin(a);
  }
  return sum;
}

// Complex DFT of interleaved data, output value k, exp(sign 2 pi i j k / N), unscaled.
struct Complex {
  Real re, im;
};
inline Complex complex_dft(const std::vector<double>& x, std::size_t k, int sign, const QuarterTrig& t) {
  const std::size_t points = x.size() / 2;
  Real re = 0, im = 0;
  for (std::size_t j = 0; j < points; ++j) {
    const std::uint64_t a = 4 * (std::uint64_t(j) * k % points);
    const Real c = t.cos(a), s = sign * t.sin(a);
    re += x[2 * j] * c - x[2 * j + 1] * s;
    im += x[2 * j] * s + x[2 * j + 1] * c;
  }
  return {re, im};
}

// Output indices to check: all of them for short transforms, otherwise the ends, the
// middle and a fixed pseudo-random sample.
inline std::vector<std::size_t> check_indices(std::size_t n) {
  std::vector<std::size_t> idx;
  if (n <= 1024) {
    for (std::size_t i = 0; i < n; ++i) idx.push_back(i);
    return idx;
  }
  for (std::size_t i : {std::size_t(0), std::size_t(1), std::size_t(2), n / 2 - 1, n / 2, n / 2 + 1, n - 2, n - 1})
    idx.push_back(i);
  std::mt19937_64 gen(n);
  for (int i = 0; i < 56; ++i) idx.push_back(static_cast<std::size_t>(gen() % n));
  return idx;
}

// Uniform values in [-1, 1) from a fixed seed.
inline std::vector<double> random_values(std::size_t n, std::uint64_t seed) {
  std::mt19937_64 gen(seed);
  std::vector<double> v(n);
  for (auto& x : v) x = static_cast<double>(gen() >> 11) * 0x1.0p-52 - 1.0;
  return v;
}

// Largest difference between `got` and `ref(i)` over the checked outputs
// (check_indices of got.size()). For interleaved complex data, ref(i) gives the real
// part of value i / 2 at even i and the imaginary part at odd i.
template <class Ref>
double max_error(const std::vector<double>& got, Ref ref) {
  Real err = 0;
  for (std::size_t i : check_indices(got.size())) err = std::max(err, std::fabs(got[i] - ref(i)));
  return static_cast<double>(err);
}

inline double max_abs(const std::vector<double>& v) {
  double m = 0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

// Whether n is a length the fast power-of-two path takes: 2, 4, 8, ...
inline bool is_pow2(std::size_t n) { return n >= 2 && (n & (n - 1)) == 0; }

inline double log2_len(std::size_t n) { return n < 2 ? 1.0 : std::log2(static_cast<double>(n)); }

// Relative L2 error of `got` against `ref(i)` over the checked outputs
// (check_indices of got.size()): |got - ref| / |ref|, taken in long double.
template <class Ref>
double relative_error(const std::vector<double>& got, Ref ref) {
  Real diff = 0, norm = 0;
  for (std::size_t i : check_indices(got.size())) {
    const Real r = ref(i);
    diff += (got[i] - r) * (got[i] - r);
    norm += r * r;
  }
  return static_cast<double>(std::sqrt(diff / norm));
}

// The accuracy every fast transform of n values must reach: a relative L2 error
// against the long-double sums of at most 8 epsilon log2 n. Both packages (ours and
// FFTW's) stay within 2 epsilon log2 n on every length tested; one table entry off
// in its 11th digit makes the 32-value cosine transform's error 2e-12, 240 times
// the bound.
constexpr double kErrorEpsilons = 8;
inline double accuracy_bound(std::size_t n) {
  return kErrorEpsilons * std::numeric_limits<double>::epsilon() * log2_len(n);
}

// Tolerance of the fast path for an input of size n and magnitude `norm`, for the
// checks of single values.
inline double fast_tolerance(std::size_t n, double norm) { return 1e-12 * std::max(1.0, norm) * log2_len(n); }

// Tolerance of the direct path, whose 0.7071067812 is off sqrt(0.5) by about 1e-11.
inline double direct_tolerance(double norm) { return 1e-10 * std::max(1.0, norm); }

}  // namespace transform_ref
