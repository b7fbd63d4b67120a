#include "vectkit/containers/vects_d.h"

#include <cstdio>
#include <memory>

#include "vectkit/containers/large_block_internal.h"
#include "vectkit/containers/row_loops_internal.h"

namespace vectkit {

void Vects_d::reset() { *this = Vects_d(); }

void Vects_d::size(std::uint32_t c, std::uint32_t r) {
  cols = c;
  rows = r;
  // Row 0 carries the buffer even when there are no rows to show (as in Vects_i),
  // so that a matrix of 0 rows is sized and released without touching a record
  // that does not exist. The row array is held until the buffer is obtained too,
  // so a failing second allocation gives the first back.
  std::unique_ptr<Vect_d[]> records(new Vect_d[r == 0 ? 1 : r]);
  // The element count is formed in 64 bits: cols * rows can pass 2^32 doubles
  // where each factor alone fits.
  records[0].vec = vectkit::internal::new_elements<double>(static_cast<std::size_t>(c) * r);
  records[0].num = c;
  for (std::uint32_t i = 1; i < r; i++) {
    records[i].vec = records[0].vec + static_cast<std::size_t>(i) * c;
    records[i].num = c;
  }
  row = records.release();
}

void Vects_d::dealloc() {
  if (row == nullptr) return;
  row[0].dealloc();
  delete[] row;
  row = nullptr;
}

void Vects_d::reshape(std::uint32_t c, std::uint32_t r) {
  // Runs over the old row count, so going from 4 rows to 2 still narrows all 4 records.
  for (std::uint32_t i = 0; i < rows; i++) row[i].set_num(c);
  cols = c;
  rows = r;
}

void Vects_d::shift(std::int32_t k) {
  // shift(2) followed by shift(-2) restores every view.
  for (std::uint32_t i = 0; i < rows; i++) row[i].vec += k;
}

void Vects_d::fill(double x) {
  for (std::uint32_t i = 0; i < rows; i++) row[i].fill(x);
}

void Vects_d::print() const {
  std::printf("\tVects_d[%lu][%lu]\n", static_cast<unsigned long>(cols), static_cast<unsigned long>(rows));
  for (std::uint32_t i = 0; i < rows; i++) {
    for (std::uint32_t j = 0; j < cols; j++) {
      std::printf("\t[%lu][%lu]\t%.30f\n", static_cast<unsigned long>(i), static_cast<unsigned long>(j), row[i].vec[j]);
    }
    std::printf("\n");
  }
}

void Vects_d::copy_from(Vects_d m) {
  std::uint32_t n = rows < m.rows ? rows : m.rows;
  // m's rows may overlap one another (frames taken from a signal at a hop shorter
  // than a frame); the rows are split over threads only when all of m lies apart
  // from this matrix.
  const vectkit::internal::RowBounds from =
      vectkit::get_threads() > 1 ? vectkit::internal::row_bounds(m, n) : vectkit::internal::RowBounds{nullptr, 0};
  vectkit::internal::each_row(*this, n, 0, from.head, from.length, 1,
                              [&](std::uint32_t i) { row[i].copy_from(m.row[i]); });
}

void Vects_d::copy_first(std::uint32_t n, Vects_d m) {
  std::uint32_t r = rows < m.rows ? rows : m.rows;
  for (std::uint32_t i = 0; i < r; i++) row[i].copy_first(n, m.row[i]);
}

void Vects_d::paste_rows(std::uint32_t at, Vects_d m) {
  for (std::uint32_t i = 0; i < m.rows; i++) row[at + i].copy_from(m.row[i]);
}

}  // namespace vectkit
