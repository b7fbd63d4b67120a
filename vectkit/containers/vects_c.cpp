// Vects_c: sizing and release, the listing, copies and row-wise arithmetic; then
// the member of Vects_d that reads a Vects_c.
#include "vectkit/containers/vects_c.h"

#include <cstddef>
#include <cstdio>
#include <memory>

#include "vectkit/containers/vects_d.h"
#include "vectkit/containers/vects_i.h"

namespace vectkit {

namespace {

std::uint32_t min_rows(std::uint32_t a, std::uint32_t b) { return a < b ? a : b; }

}  // namespace

// ---- Life cycle ----

void Vects_c::size(std::uint32_t c, std::uint32_t r) {
  dealloc();
  cols = c;
  rows = r;
  // As in Vects_i::size: row 0 exists even for 0 rows, and the row array is
  // held until the buffer is obtained too.
  std::unique_ptr<Vect_c[]> records(new Vect_c[r == 0 ? 1 : r]);
  // Widening before the multiplication keeps the count from wrapping at 32 bits where size_t is
  // wider: 65536 * 65536 would otherwise become 0.
  records[0].vec = new std::complex<double>[static_cast<std::size_t>(c) * r];
  records[0].num = c;
  // Row 0 is already set and owns the buffer; the others only point into it. With 4 columns and 3
  // rows they start at elements 4 and 8.
  for (std::uint32_t i = 1; i < r; i++) {
    records[i].vec = records[0].vec + static_cast<std::size_t>(i) * c;
    records[i].num = c;
  }
  // Nothing after the buffer's allocation can throw, so the buffer cannot be lost before row takes
  // over the records.
  row = records.release();
}

void Vects_c::dealloc() {
  if (row == nullptr) return;
  // Only row 0 holds the address the allocation returned, so no other row may be deallocated. It
  // must go before the row array that stores that address. rows is not consulted, so set_rows does
  // not affect the release.
  row[0].dealloc();
  delete[] row;
  row = nullptr;
}

void Vects_c::fill(double re, double im) {
  for (std::uint32_t i = 0; i < rows; i++) row[i].fill(re, im);
}

void Vects_c::print() const {
  std::printf("\tVects_d[%lu][%lu]\n", static_cast<unsigned long>(cols), static_cast<unsigned long>(rows));
  for (std::uint32_t i = 0; i < rows; i++) {
    const std::complex<double>* r = row[i].vec;
    // The bound is the matrix's cols, not row[i].num, so a row whose num was changed is still
    // listed with cols elements.
    for (std::uint32_t j = 0; j < cols; j++) std::printf("\t\t%.30f\t%.30f\n", r[j].real(), r[j].imag());
    std::printf("\n");
  }
}

// ---- Copies ----

void Vects_c::copy_from(Vects_c m) {
  // With 5 rows here and 3 in m, rows 3 and 4 keep their values. Only the row counts are
  // reconciled here; element counts are left to the row operation.
  std::uint32_t n = min_rows(rows, m.rows);
  for (std::uint32_t i = 0; i < n; i++) row[i].copy_from(m.row[i]);
}

void Vects_c::copy_first(std::uint32_t n, Vects_c m) {
  // r limits the rows, while n counts elements within each row and is passed on without a check
  // against cols.
  std::uint32_t r = min_rows(rows, m.rows);
  for (std::uint32_t i = 0; i < r; i++) row[i].copy_first(n, m.row[i]);
}

void Vects_c::copy_from(Vects_d m) {
  std::uint32_t n = min_rows(rows, m.rows);
  for (std::uint32_t i = 0; i < n; i++) row[i].copy_from(m.row[i]);
}

void Vects_c::copy_from(Vects_i m) {
  std::uint32_t n = min_rows(rows, m.rows);
  for (std::uint32_t i = 0; i < n; i++) row[i].copy_from(m.row[i]);
}

void Vects_c::real_first(std::uint32_t n, Vects_d m) {
  std::uint32_t r = min_rows(rows, m.rows);
  for (std::uint32_t i = 0; i < r; i++) row[i].real_first(n, m.row[i]);
}

// ---- Row-wise arithmetic ----

void Vects_c::add(Vects_c m) {
  // Unlike the copies, the arithmetic takes no minimum: 5 rows here against 3 in m would index
  // past m's row records.
  for (std::uint32_t i = 0; i < rows; i++) row[i].add(m.row[i]);
}

void Vects_c::sub(Vects_c m) {
  for (std::uint32_t i = 0; i < rows; i++) row[i].sub(m.row[i]);
}

void Vects_c::add_scaled(Vects_c m, double x) {
  for (std::uint32_t i = 0; i < rows; i++) row[i].add_scaled(m.row[i], x);
}

void Vects_c::scale(double x) {
  for (std::uint32_t i = 0; i < rows; i++) row[i].scale(x);
}

// ---- Member of Vects_d that reads a Vects_c ----

void Vects_d::real_part(Vects_c m) {
  // rows belongs to the Vects_d being filled; its rows beyond m's count are left alone.
  std::uint32_t n = min_rows(rows, m.rows);
  for (std::uint32_t i = 0; i < n; i++) row[i].real_part(m.row[i]);
}

}  // namespace vectkit
