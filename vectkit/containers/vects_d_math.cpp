// Vects_d row-wise arithmetic: one loop over the rows in ascending order, each row
// handed to the Vect_d operation of the same name. The rows are views into one
// buffer, so a call per row costs nothing next to the row's own loop.
#include "vectkit/containers/vects_d.h"

namespace vectkit {

// ---- Row-wise operations ----

void Vects_d::add_const(double x) {
  for (std::uint32_t i = 0; i < rows; i++) row[i].add_const(x);
}

void Vects_d::scale(double x) {
  for (std::uint32_t i = 0; i < rows; i++) row[i].scale(x);
}

void Vects_d::sqrt() {
  for (std::uint32_t i = 0; i < rows; i++) row[i].sqrt();
}

void Vects_d::log_floor(double floor) {
  for (std::uint32_t i = 0; i < rows; i++) row[i].log_floor(floor);
}

void Vects_d::exp() {
  for (std::uint32_t i = 0; i < rows; i++) row[i].exp();
}

void Vects_d::add(Vects_d m) {
  for (std::uint32_t i = 0; i < rows; i++) row[i].add(m.row[i]);
}

void Vects_d::sub(Vects_d m) {
  for (std::uint32_t i = 0; i < rows; i++) row[i].sub(m.row[i]);
}

void Vects_d::add_scaled(Vects_d m, double x) {
  for (std::uint32_t i = 0; i < rows; i++) row[i].add_scaled(m.row[i], x);
}

void Vects_d::mul(Vect_d v) {
  for (std::uint32_t i = 0; i < rows; i++) row[i].mul(v);
}

void Vects_d::power_to(Vect_d res) {
  for (std::uint32_t i = 0; i < rows; i++) res.vec[i] = row[i].calc_power();
}

void Vects_d::dct() {
  for (std::uint32_t i = 0; i < rows; i++) row[i].dct();
}

void Vects_d::dct(std::int32_t n) {
  for (std::uint32_t i = 0; i < rows; i++) row[i].dct(n);
}

void Vects_d::dct2(std::int32_t width, std::int32_t height) {
  for (std::uint32_t i = 0; i < rows; i++) row[i].dct2(width, height);
}

void Vects_d::idct() {
  for (std::uint32_t i = 0; i < rows; i++) row[i].idct();
}

void Vects_d::idct(std::int32_t n) {
  for (std::uint32_t i = 0; i < rows; i++) row[i].idct(n);
}

void Vects_d::idct2(std::int32_t width, std::int32_t height) {
  for (std::uint32_t i = 0; i < rows; i++) row[i].idct2(width, height);
}

// ---- Normalisations ----

void Vects_d::normalize_mean_sum() {
  double norm = 0.0;
  for (std::uint32_t i = 0; i < rows; i++) norm += row[i].calc_sum();
  norm = norm / static_cast<double>(rows);
  scale(1.0 / norm);
}

void Vects_d::normalize_rows() {
  for (std::uint32_t i = 0; i < rows; i++) {
    double norm = row[i].calc_sum();
    if (norm > 0.0) row[i].scale(1.0 / norm);
  }
}

}  // namespace vectkit
