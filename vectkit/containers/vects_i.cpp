// Vects_i: sizing and release, the row views, copies, row-wise arithmetic and
// the transposed products; then the member of Vects_d that reads a Vects_i.
#include "vectkit/containers/vects_i.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "vectkit/containers/large_block_internal.h"
#include "vectkit/containers/vects_c.h"
#include "vectkit/containers/vects_d.h"

namespace vectkit {

namespace {

std::uint32_t min_rows(std::uint32_t a, std::uint32_t b) { return a < b ? a : b; }

}  // namespace

// ---- Life cycle ----

void Vects_i::reset() { *this = Vects_i(); }

void Vects_i::size(std::uint32_t c, std::uint32_t r) {
  dealloc();
  cols = c;
  rows = r;
  // Row 0 carries the buffer even when there are no rows to show, so that a
  // matrix of 0 rows is released like any other instead of touching a record
  // that does not exist. The row array is held until the buffer is obtained too,
  // so a failing second allocation gives the first back.
  std::unique_ptr<Vect_i[]> records(new Vect_i[r == 0 ? 1 : r]);
  // The element count is formed in 64 bits: cols * rows can pass 2^32 ints where
  // each factor alone fits.
  records[0].vec = vectkit::internal::new_elements<int>(static_cast<std::size_t>(c) * r);
  records[0].num = c;
  for (std::uint32_t i = 1; i < r; i++) {
    records[i].vec = records[0].vec + static_cast<std::size_t>(i) * c;
    records[i].num = c;
  }
  row = records.release();
}

void Vects_i::dealloc() {
  if (row == nullptr) return;
  row[0].dealloc();
  delete[] row;
  row = nullptr;
}

void Vects_i::reshape(std::uint32_t c, std::uint32_t r) {
  cols = c;
  rows = r;
  for (std::uint32_t i = 0; i < rows; i++) row[i].set_num(cols);
}

void Vects_i::fill(int x) {
  for (std::uint32_t i = 0; i < rows; i++) row[i].fill(x);
}

void Vects_i::print() const {
  std::printf("\tVects_i[%lu][%lu]\n", static_cast<unsigned long>(cols), static_cast<unsigned long>(rows));
  for (std::uint32_t i = 0; i < rows; i++) {
    for (std::uint32_t j = 0; j < cols; j++) std::printf("\t\t%16d\n", row[i].vec[j]);
    std::printf("\n");
  }
}

// ---- Copies ----

void Vects_i::copy_from(Vects_i m) {
  std::uint32_t n = min_rows(rows, m.rows);
  for (std::uint32_t i = 0; i < n; i++) row[i].copy_from(m.row[i]);
}

void Vects_i::round_from(Vects_d m) {
  std::uint32_t n = min_rows(rows, m.rows);
  for (std::uint32_t i = 0; i < n; i++) row[i].round_from(m.row[i]);
}

void Vects_i::round_real(Vects_c m) {
  std::uint32_t n = min_rows(rows, m.rows);
  for (std::uint32_t i = 0; i < n; i++) row[i].round_real(m.row[i]);
}

// ---- Row-wise arithmetic ----

void Vects_i::add(Vects_i m) {
  for (std::uint32_t i = 0; i < rows; i++) row[i].add(m.row[i]);
}

void Vects_i::sub(Vects_i m) {
  for (std::uint32_t i = 0; i < rows; i++) row[i].sub(m.row[i]);
}

void Vects_i::add_scaled(Vects_i m, double x) {
  for (std::uint32_t i = 0; i < rows; i++) row[i].add_scaled(m.row[i], x);
}

void Vects_i::scale(double x) {
  for (std::uint32_t i = 0; i < rows; i++) row[i].scale(x);
}

// ---- Transposed products ----

void Vects_i::combine(Vect_i res, Vect_i w) const {
  res.fill(0);
  for (std::uint32_t i = 0; i < cols; i++) {
    // Unsigned 64-bit sums wrap instead of overflowing; their low 32 bits are the
    // 32-bit sum's, so the cut below gives that value whenever it is in range.
    std::uint64_t sum = 0;
    for (std::uint32_t j = 0; j < rows; j++) {
      sum += static_cast<std::uint64_t>(static_cast<std::int64_t>(w.vec[j]) * row[j].vec[i]);
    }
    res.vec[i] = static_cast<int>(static_cast<std::uint32_t>(sum));
  }
}

void Vects_i::product_rows(Vects_i a, Vects_i b) const {
  for (std::uint32_t i = 0; i < rows; i++) combine(a.row[i], b.row[i]);
}

double Vects_i::quad(Vect_i v) const {
  Vect_i t;
  t.alloc(cols);
  combine(t, v);
  double qp = t.dot(v);
  t.dealloc();
  return qp;
}

// ---- Member of Vects_d that reads a Vects_i ----

void Vects_d::copy_from(Vects_i m) {
  std::uint32_t n = min_rows(rows, m.rows);
  for (std::uint32_t i = 0; i < n; i++) row[i].copy_from(m.row[i]);
}

}  // namespace vectkit
