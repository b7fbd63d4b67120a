/*
 * Gives a record of doubles its storage, loads values and does element-wise arithmetic in
 * ascending loops. alloc or an attach call sets both num and vec; the loops then rely on num, the
 * smaller of two nums or a caller's n as their bound. Copies and views share elements, so a write
 * through one shows in the others.
 */
#include "vectkit/containers/vect_d.h"

#include <cstdio>

#include "vectkit/containers/large_block_internal.h"
#include "vectkit/containers/vects_d.h"

namespace vectkit {

void Vect_d::reset() { *this = Vect_d(); }

void Vect_d::alloc(std::uint32_t n) {
  num = n;
  vec = vectkit::internal::new_elements<double>(n);
}

// Copies and views taken earlier keep the old pointer, which dangles after this. A second call on
// the same record deletes null, a no-op.
void Vect_d::dealloc() {
  delete[] vec;
  vec = nullptr;
}

void Vect_d::fill(double x) {
  for (std::uint32_t i = 0; i < num; i++) vec[i] = x;
}

void Vect_d::print() const {
  std::printf("\tVect_d[%lu]\n", static_cast<unsigned long>(num));
  for (std::uint32_t i = 0; i < num; i++) std::printf("\t\t%f\n", vec[i]);
}

void Vect_d::copy_from(const double* src) {
  for (std::uint32_t i = 0; i < num; i++) vec[i] = src[i];
}

void Vect_d::copy_from(const int* src) {
  for (std::uint32_t i = 0; i < num; i++) vec[i] = static_cast<double>(src[i]);
}

void Vect_d::copy_from(Vect_d v) {
  std::uint32_t n = num < v.num ? num : v.num;
  for (std::uint32_t i = 0; i < n; i++) vec[i] = v.vec[i];
}

// Overlap matters: with storage 1 2 3, v starting at element 0, this record at element 1 and n =
// 2, the storage ends as 1 1 1.
void Vect_d::copy_first(std::uint32_t n, Vect_d v) {
  for (std::uint32_t i = 0; i < n; i++) vec[i] = v.vec[i];
}

void Vect_d::attach(Vect_d v) {
  num = v.num;
  vec = v.vec;
}

void Vect_d::attach_row(Vects_d m, std::uint32_t index) { attach(m.row[index]); }

void Vect_d::mul(Vect_d v) {
  for (std::uint32_t i = 0; i < num; i++) vec[i] = vec[i] * v.vec[i];
}

void Vect_d::add(Vect_d v) {
  for (std::uint32_t i = 0; i < num; i++) vec[i] = vec[i] + v.vec[i];
}

void Vect_d::sub(Vect_d v) {
  for (std::uint32_t i = 0; i < num; i++) vec[i] = vec[i] - v.vec[i];
}

void Vect_d::add_scaled(Vect_d v, double x) {
  for (std::uint32_t i = 0; i < num; i++) vec[i] = vec[i] + v.vec[i] * x;
}

double Vect_d::dot(Vect_d v) const {
  double dp = 0.0;
  for (std::uint32_t i = 0; i < num; i++) dp += v.vec[i] * vec[i];
  return dp;
}

}  // namespace vectkit
