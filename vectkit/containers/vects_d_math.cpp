// Vects_d row-wise arithmetic: one loop over the rows in ascending order, each row
// handed to the Vect_d operation of the same name. The rows are views into one
// buffer, so a call per row costs nothing next to the row's own loop.
//
// The loops below that go through each_row split their rows over the threads of
// set_threads when the rows (and the operand) lie apart; each row's own loop is
// unchanged, so the results do not depend on the count. The weights passed are the
// cost of an element against a multiplication, which decides when a job is large
// enough to split.
#include "vectkit/containers/vects_d.h"

#include "vectkit/containers/row_loops_internal.h"

namespace {

constexpr std::size_t kArithmetic = 1;  // a product or a sum per element
constexpr std::size_t kRoot = 4;        // a square root per element
constexpr std::size_t kLibm = 10;       // a log or an exp per element
constexpr std::size_t kTransform = 10;  // a DCT, per element of its length

// Elements a transform of length n, or of a height x width block, touches from
// each row's vec; 0 (each row's num) where the driver refuses the lengths.
std::size_t extent_of(std::int32_t n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }
std::size_t extent_of(std::int32_t width, std::int32_t height) {
  return width > 0 && height > 0 ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) : 0;
}

}  // namespace

namespace vectkit {

using vectkit::internal::each_row;

// ---- Row-wise operations ----

void Vects_d::add_const(double x) {
  each_row(*this, rows, 0, nullptr, 0, kArithmetic, [&](std::uint32_t i) { row[i].add_const(x); });
}

void Vects_d::scale(double x) {
  each_row(*this, rows, 0, nullptr, 0, kArithmetic, [&](std::uint32_t i) { row[i].scale(x); });
}

void Vects_d::sqrt() {
  each_row(*this, rows, 0, nullptr, 0, kRoot, [&](std::uint32_t i) { row[i].sqrt(); });
}

void Vects_d::log_floor(double floor) {
  each_row(*this, rows, 0, nullptr, 0, kLibm, [&](std::uint32_t i) { row[i].log_floor(floor); });
}

void Vects_d::exp() {
  each_row(*this, rows, 0, nullptr, 0, kLibm, [&](std::uint32_t i) { row[i].exp(); });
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
  each_row(*this, rows, 0, v.vec, 0, kArithmetic, [&](std::uint32_t i) { row[i].mul(v); });
}

void Vects_d::power_to(Vect_d res) {
  each_row(*this, rows, 0, res.vec, rows, kArithmetic, [&](std::uint32_t i) { res.vec[i] = row[i].calc_power(); });
}

void Vects_d::dct() {
  each_row(*this, rows, 0, nullptr, 0, kTransform, [&](std::uint32_t i) { row[i].dct(); });
}

void Vects_d::dct(std::int32_t n) {
  each_row(*this, rows, extent_of(n), nullptr, 0, kTransform, [&](std::uint32_t i) { row[i].dct(n); });
}

void Vects_d::dct2(std::int32_t width, std::int32_t height) {
  each_row(*this, rows, extent_of(width, height), nullptr, 0, kTransform,
           [&](std::uint32_t i) { row[i].dct2(width, height); });
}

void Vects_d::idct() {
  each_row(*this, rows, 0, nullptr, 0, kTransform, [&](std::uint32_t i) { row[i].idct(); });
}

void Vects_d::idct(std::int32_t n) {
  each_row(*this, rows, extent_of(n), nullptr, 0, kTransform, [&](std::uint32_t i) { row[i].idct(n); });
}

void Vects_d::idct2(std::int32_t width, std::int32_t height) {
  each_row(*this, rows, extent_of(width, height), nullptr, 0, kTransform,
           [&](std::uint32_t i) { row[i].idct2(width, height); });
}

// ---- Normalisations ----

void Vects_d::normalize_mean_sum() {
  // The row sums may be taken on several threads; they are added here, in row order.
  each_row(*this, rows, 0, nullptr, 0, kArithmetic, [&](std::uint32_t i) { row[i].calc_sum(); });
  double norm = 0.0;
  for (std::uint32_t i = 0; i < rows; i++) norm += row[i].stat_sum;
  norm = norm / static_cast<double>(rows);
  scale(1.0 / norm);
}

void Vects_d::normalize_rows() {
  each_row(*this, rows, 0, nullptr, 0, 2 * kArithmetic, [&](std::uint32_t i) {
    double norm = row[i].calc_sum();
    if (norm > 0.0) row[i].scale(1.0 / norm);
  });
}

}  // namespace vectkit
