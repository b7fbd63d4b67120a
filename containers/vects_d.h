// Vects_d: a matrix of doubles held as rows. Every row is a Vect_d viewing one
// contiguous buffer, row after row; the buffer is owned through row 0. Copies of
// the record share the row records and the buffer, so a function taking a matrix
// by value writes into its caller's elements.
#pragma once

#include <cstdint>

#include "containers/vect_d.h"

struct Vects_d {
  std::uint32_t rows;  // number of rows
  std::uint32_t cols;  // elements in each row
  Vect_d* row;         // the rows records, or null

  Vects_d() : rows(0), cols(0), row(nullptr) {}

  void reset();
  // Column count first. Builds `rows` row records over one fresh, uninitialised
  // buffer of cols * rows doubles; row i starts i * cols elements in. Needs at
  // least one row. Storage held before is not given back.
  void size(std::uint32_t cols, std::uint32_t rows);
  // Gives the buffer back through row 0 (which must point at its start again),
  // then the row array; row = null, rows and cols kept.
  void dealloc();
  std::uint32_t get_rows() const { return rows; }
  std::uint32_t get_cols() const { return cols; }
  void set_rows(std::uint32_t r) { rows = r; }
  // Narrows the view without moving storage: each current row gets num = cols,
  // then cols and rows take the new values. Stays within the sizes given to size.
  void reshape(std::uint32_t cols, std::uint32_t rows);
  // Moves every row view by k elements; the caller keeps the rows in the buffer.
  void shift(std::int32_t k);
  void fill(double x);
  // "\tVects_d[%lu][%lu]\n" (cols, rows), then "\t[%lu][%lu]\t%.30f\n" (row,
  // column, value) per element and an empty line after each row.
  void print() const;

  // Copying values row by row into the existing elements; nothing is allocated.
  void copy_from(Vects_d m);                    // min(rows, m.rows) rows
  void copy_first(std::uint32_t n, Vects_d m);  // n values of min(rows, m.rows) rows
  // Row at + i takes m's row i, for every row of m; at + m.rows stays within rows.
  void paste_rows(std::uint32_t at, Vects_d m);
};
