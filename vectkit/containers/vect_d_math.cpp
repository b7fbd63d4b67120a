// Vect_d arithmetic, statistics, extrema, products, filters and in-place DCTs.
//
// Every loop runs over index 0 upward with an unsigned 32-bit counter, and every
// sum starts at 0.0 and accumulates in that order: callers compare results with a
// plain loop, so no reordering (pairwise or vectorised sums) is allowed here.
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "vectkit/containers/vect_d.h"
#include "vectkit/containers/vects_d.h"
#include "vectkit/transforms/dct.h"

namespace vectkit {

// ---- Scalar arithmetic and element transforms ----

void Vect_d::add_const(double x) {
  for (std::uint32_t i = 0; i < num; i++) vec[i] = vec[i] + x;
}

void Vect_d::scale(double x) {
  for (std::uint32_t i = 0; i < num; i++) vec[i] = vec[i] * x;
}

void Vect_d::square() {
  for (std::uint32_t i = 0; i < num; i++) vec[i] = vec[i] * vec[i];
}

void Vect_d::sqrt() {
  for (std::uint32_t i = 0; i < num; i++) vec[i] = std::sqrt(vec[i]);
}

void Vect_d::log_floor(double floor) {
  for (std::uint32_t i = 0; i < num; i++) {
    double d = std::log(vec[i]);
    // Written as floor > d, not d < floor negated, so that a NaN stays NaN.
    vec[i] = floor > d ? floor : d;
  }
}

void Vect_d::exp() {
  for (std::uint32_t i = 0; i < num; i++) vec[i] = std::exp(vec[i]);
}

// ---- Statistics and normalisation ----

double Vect_d::calc_sum() {
  double sum = 0.0;
  for (std::uint32_t i = 0; i < num; i++) sum += vec[i];
  stat_sum = sum;
  return sum;
}

double Vect_d::calc_power() {
  double pow = 0.0;
  for (std::uint32_t i = 0; i < num; i++) pow += vec[i] * vec[i];
  stat_pow = pow;
  return pow;
}

double Vect_d::calc_var() {
  calc_sum();
  stat_sum = stat_sum / static_cast<double>(num);
  double mean = stat_sum;
  double dev = 0.0;
  for (std::uint32_t i = 0; i < num; i++) {
    double d = vec[i] - mean;
    dev += d * d;
  }
  stat_pow = dev;
  return dev;
}

void Vect_d::remove_mean() {
  double mean = calc_sum() / static_cast<double>(num);
  for (std::uint32_t i = 0; i < num; i++) vec[i] = vec[i] - mean;
}

void Vect_d::normalize_sum() {
  calc_sum();
  if (stat_sum != 0.0) scale(1.0 / stat_sum);
}

void Vect_d::scale_by_norm() {
  calc_power();
  scale(std::sqrt(stat_pow));
}

// ---- Extrema ----

double Vect_d::max() const {
  double m = -DBL_MAX;
  for (std::uint32_t i = 0; i < num; i++) {
    if (vec[i] > m) m = vec[i];
  }
  return m;
}

double Vect_d::min() const {
  double m = DBL_MAX;
  for (std::uint32_t i = 0; i < num; i++) {
    if (vec[i] < m) m = vec[i];
  }
  return m;
}

std::uint32_t Vect_d::max_index() const {
  double m = -DBL_MAX;
  std::uint32_t i_max = 0;
  for (std::uint32_t i = 0; i < num; i++) {
    if (vec[i] > m) {
      m = vec[i];
      i_max = i;
    }
  }
  return i_max;
}

std::uint32_t Vect_d::min_index() const {
  double m = DBL_MAX;
  std::uint32_t i_min = 0;
  for (std::uint32_t i = 0; i < num; i++) {
    if (vec[i] < m) {
      m = vec[i];
      i_min = i;
    }
  }
  return i_min;
}

std::uint32_t Vect_d::max_index_near(std::uint32_t k, std::uint32_t width) const {
  double m = vec[k];
  std::uint32_t i_max = k;
  // Unsigned on purpose: for k or width 0 the start wraps past end and the
  // window is empty, which callers rely on to get k back.
  std::uint32_t first = k * width - width / 2 - 1;
  std::uint32_t last = k * width + width / 2 + 1;
  for (std::uint32_t i = first; i < last; i++) {
    if (i >= num) break;
    if (vec[i] > m) {
      m = vec[i];
      i_max = i;
    }
  }
  return i_max;
}

// ---- Comparison ----

int Vect_d::compare(Vect_d v) const {
  for (std::uint32_t i = 0; i < num; i++) {
    // != is true when either side is NaN, which counts as a difference.
    if (vec[i] != v.vec[i]) {
      std::printf("[%lu][%f][%f]\n", static_cast<unsigned long>(i), vec[i], v.vec[i]);
      return 1;
    }
  }
  return 0;
}

// ---- Products and filters ----

void Vect_d::product(Vects_d m, Vect_d v) {
  for (std::uint32_t i = 0; i < num; i++) vec[i] = m.row[i].dot(v);
}

void Vect_d::fir(std::int32_t start, std::int32_t end, Vect_d coef, Vect_d res) {
  res.fill(0.0);
  // With no taps there is nothing to weigh; without this test the centre tap of
  // an empty kernel (w = 0) would be read from coef.vec[0].
  if (coef.num == 0) return;
  std::int32_t fir_width = (static_cast<std::int32_t>(coef.num) - 1) / 2;
  const double* centre = coef.vec + fir_width;
  for (std::int32_t i = start; i < end; i++) {
    for (std::int32_t j = -fir_width; j <= fir_width; j++) res.vec[i] += vec[i + j] * centre[j];
  }
}

// ---- Transforms ----
// The drivers take the same array as source and destination: the record's own
// elements are transformed in place.

int Vect_d::dct() { return vectkit::dct(1, vec, vec, static_cast<int>(num)); }

int Vect_d::dct(std::int32_t n) { return vectkit::dct(1, vec, vec, n); }

int Vect_d::dct2(std::int32_t width, std::int32_t height) { return vectkit::dct2d(1, vec, vec, width, height); }

int Vect_d::idct() { return vectkit::dct(-1, vec, vec, static_cast<int>(num)); }

int Vect_d::idct(std::int32_t n) { return vectkit::dct(-1, vec, vec, n); }

int Vect_d::idct2(std::int32_t width, std::int32_t height) { return vectkit::dct2d(-1, vec, vec, width, height); }

}  // namespace vectkit
