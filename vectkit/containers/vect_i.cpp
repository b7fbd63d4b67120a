// Vect_i: life cycle, loading and rounding values, arithmetic; then the member of
// Vect_d that reads a Vect_i.
#include "vectkit/containers/vect_i.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "vectkit/containers/large_block_internal.h"
#include "vectkit/containers/vect_c.h"

namespace vectkit {

namespace {

// Half up through the floor: 2.5 -> 3, -2.5 -> -2, -2.6 -> -3. The result is
// already integral; the caller keeps it within the int range.
int round_half_up(double x) { return static_cast<int>(std::floor(x + 0.5)); }

}  // namespace

// ---- Life cycle ----

void Vect_i::reset() { *this = Vect_i(); }

void Vect_i::alloc(std::uint32_t n) {
  // Copies of this record still point at the storage released here, so none of them may be read or
  // deallocated afterwards.
  dealloc();
  vec = vectkit::internal::new_elements<int>(n);
  num = n;
}

void Vect_i::dealloc() {
  delete[] vec;
  // Null makes a second dealloc harmless, since delete[] ignores it. num survives, so with num
  // above 0 no loop may run until alloc succeeds.
  vec = nullptr;
}

void Vect_i::fill(int x) {
  for (std::uint32_t i = 0; i < num; i++) vec[i] = x;
}

void Vect_i::print() const {
  std::printf("\tVect_i[%lu]\n", static_cast<unsigned long>(num));
  for (std::uint32_t i = 0; i < num; i++) std::printf("\t\t%d\n", vec[i]);
}

// ---- Loading values ----

void Vect_i::copy_from(const int* src) {
  for (std::uint32_t i = 0; i < num; i++) vec[i] = src[i];
}

void Vect_i::copy_from(Vect_i v) { copy_from(v.vec); }

void Vect_i::copy_first(Vect_i v, std::uint32_t n) {
  // Only n bounds the loop, so both vectors need n elements; those from n on keep their values.
  for (std::uint32_t i = 0; i < n; i++) vec[i] = v.vec[i];
}

void Vect_i::round_from(Vect_d v) {
  // A NaN or infinity has no int value, so the source must be finite.
  for (std::uint32_t i = 0; i < num; i++) vec[i] = round_half_up(v.vec[i]);
}

void Vect_i::round_real(Vect_c v) {
  for (std::uint32_t i = 0; i < num; i++) vec[i] = round_half_up(v.vec[i].real());
}

// ---- Arithmetic ----

void Vect_i::add(Vect_i v) {
  for (std::uint32_t i = 0; i < num; i++) vec[i] = vec[i] + v.vec[i];
}

void Vect_i::sub(Vect_i v) {
  for (std::uint32_t i = 0; i < num; i++) vec[i] = vec[i] - v.vec[i];
}

void Vect_i::add_scaled(Vect_i v, double x) {
  // Only the increment is rounded: 10 plus 5 * 0.5 gives 10 + 3 = 13, while 10 plus -5 * 0.5 gives
  // 10 - 2 = 8.
  for (std::uint32_t i = 0; i < num; i++) vec[i] = vec[i] + round_half_up(static_cast<double>(v.vec[i]) * x);
}

void Vect_i::scale(double x) {
  // Rounding is not undone by the inverse factor: 5 scaled by 0.5 is 3, and 3 scaled by 2 is 6.
  for (std::uint32_t i = 0; i < num; i++) vec[i] = round_half_up(static_cast<double>(vec[i]) * x);
}

double Vect_i::dot(Vect_i v) const {
  double dp = 0.0;
  for (std::uint32_t i = 0; i < num; i++) {
    // Widening one operand makes the multiplication 64-bit; a cast around the finished product
    // would come after the int overflow, as with 100000 * 100000.
    dp += static_cast<double>(static_cast<std::int64_t>(vec[i]) * v.vec[i]);
  }
  return dp;
}

double Vect_i::calc_sum() {
  double sum = 0.0;
  for (std::uint32_t i = 0; i < num; i++) sum += static_cast<double>(vec[i]);
  stat_sum = sum;
  return sum;
}

double Vect_i::calc_power() {
  double pow = 0.0;
  for (std::uint32_t i = 0; i < num; i++) {
    // The largest square, that of -2^31, is 2^62 and fits.
    pow += static_cast<double>(static_cast<std::int64_t>(vec[i]) * vec[i]);
  }
  stat_pow = pow;
  return pow;
}

// ---- Member of Vect_d that reads a Vect_i ----

void Vect_d::copy_from(Vect_i v) {
  // The shorter length wins: with num 5 and v.num 3, elements 3 and 4 keep their values.
  std::uint32_t n = num < v.num ? num : v.num;
  for (std::uint32_t i = 0; i < n; i++) vec[i] = static_cast<double>(v.vec[i]);
}

}  // namespace vectkit
