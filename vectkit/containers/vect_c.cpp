// Vect_c: life cycle, loading values, arithmetic; then the members of Vect_d that
// read a Vect_c.
//
// Operations that touch both parts of every element run over the storage as
// 2 * num doubles (std::complex guarantees the array layout); those with a real
// operand touch the parts element by element.
#include "vectkit/containers/vect_c.h"

#include <cstdio>

#include "vectkit/containers/vect_i.h"

namespace vectkit {

namespace {

// The storage as 2 * num doubles, real 0, imaginary 0, real 1, ...
double* parts(std::complex<double>* v) { return reinterpret_cast<double*>(v); }

std::uint32_t min_count(std::uint32_t a, std::uint32_t b) { return a < b ? a : b; }

// 2 * n as a 64-bit count: n itself may pass 2^31.
std::size_t part_count(std::uint32_t n) { return 2 * static_cast<std::size_t>(n); }

}  // namespace

// ---- Life cycle ----

void Vect_c::alloc(std::uint32_t n) {
  num = n;
  dealloc();
  vec = new std::complex<double>[n];
}

void Vect_c::dealloc() {
  delete[] vec;
  vec = nullptr;
}

void Vect_c::fill(double re, double im) {
  for (std::uint32_t i = 0; i < num; i++) vec[i] = std::complex<double>(re, im);
}

void Vect_c::print() const {
  std::printf("\tVect_c[%lu]\n", static_cast<unsigned long>(num));
  const double* d = parts(vec);
  for (std::size_t k = 0; k < part_count(num); k++) std::printf("\t\t%.30f\n", d[k]);
}

// ---- Loading values ----

void Vect_c::copy_from(Vect_c v) { copy_first(min_count(num, v.num), v); }

void Vect_c::copy_first(std::uint32_t n, Vect_c v) {
  for (std::uint32_t i = 0; i < n; i++) vec[i] = v.vec[i];
}

void Vect_c::copy_from(Vect_d v) {
  std::uint32_t n = min_count(num, v.num);
  for (std::uint32_t i = 0; i < n; i++) vec[i] = std::complex<double>(v.vec[i], 0.0);
}

void Vect_c::copy_from(Vect_i v) {
  std::uint32_t n = min_count(num, v.num);
  for (std::uint32_t i = 0; i < n; i++) vec[i] = std::complex<double>(static_cast<double>(v.vec[i]), 0.0);
}

void Vect_c::real_first(std::uint32_t n, Vect_d v) {
  for (std::uint32_t i = 0; i < n; i++) vec[i].real(v.vec[i]);
}

// ---- Arithmetic ----

void Vect_c::add(Vect_c v) {
  double* d = parts(vec);
  const double* s = parts(v.vec);
  for (std::size_t k = 0; k < part_count(num); k++) d[k] = d[k] + s[k];
}

void Vect_c::sub(Vect_c v) {
  double* d = parts(vec);
  const double* s = parts(v.vec);
  for (std::size_t k = 0; k < part_count(num); k++) d[k] = d[k] - s[k];
}

void Vect_c::add_scaled(Vect_c v, double x) {
  double* d = parts(vec);
  const double* s = parts(v.vec);
  for (std::size_t k = 0; k < part_count(num); k++) d[k] = d[k] + s[k] * x;
}

void Vect_c::add_scaled_real(Vect_d v, double x) {
  for (std::uint32_t i = 0; i < num; i++) vec[i].real(vec[i].real() + v.vec[i] * x);
}

void Vect_c::mul_real(Vect_d v) {
  for (std::uint32_t i = 0; i < num; i++) vec[i].real(vec[i].real() * v.vec[i]);
}

void Vect_c::scale(double x) {
  double* d = parts(vec);
  for (std::size_t k = 0; k < part_count(num); k++) d[k] = d[k] * x;
}

double Vect_c::dot(Vect_c v) const {
  const double* d = parts(vec);
  const double* s = parts(v.vec);
  double dp = 0.0;
  for (std::size_t k = 0; k < part_count(num); k++) dp += s[k] * d[k];
  return dp;
}

double Vect_c::dot_real(Vect_d v) const {
  double dp = 0.0;
  for (std::uint32_t i = 0; i < num; i++) dp += v.vec[i] * vec[i].real();
  return dp;
}

void Vect_c::calc_sum() {
  sum_re = 0.0;
  sum_im = 0.0;
  for (std::uint32_t i = 0; i < num; i++) {
    sum_re += vec[i].real();
    sum_im += vec[i].imag();
  }
}

// ---- Members of Vect_d that read a Vect_c ----

void Vect_d::real_part(Vect_c v) { real_first(min_count(num, v.num), v); }

void Vect_d::real_first(std::uint32_t n, Vect_c v) {
  for (std::uint32_t i = 0; i < n; i++) vec[i] = v.vec[i].real();
}

void Vect_d::power_of(Vect_c v) {
  std::uint32_t n = min_count(num, v.num);
  for (std::uint32_t i = 0; i < n; i++) {
    double re = v.vec[i].real();
    double im = v.vec[i].imag();
    vec[i] = re * re + im * im;
  }
}

}  // namespace vectkit
