// DCTPowerVects: the power-vector analysis record. A matrix of sample_size rows,
// each an observation vector of dim values, and the window applied to every row
// before its DCT. Like the containers it holds, it is a plain record without a
// destructor: storage is given back only by dealloc.
//
// The computations work in place on the rows and are building blocks the caller
// strings together (window, DCT, power view, normalisation). Two row counts are
// in play and each loop keeps to its own: the window, weighting and power loops,
// the sum of normalize_mean_sum and normalize_rows visit rows below sample_size;
// the DCTs, the scaling of normalize_mean_sum, log_floor and exp visit rows below
// vects.rows. Sizing makes them equal; a caller that changes one changes both.
// Nothing is reported. Within the limits stated here every computation keeps to
// the buffers, at dim 0 and 1 too.
//
// Thread-compatible: several threads may work on distinct records at once; one
// record (and every copy sharing its storage) needs outside locking.
#pragma once

#include <cstdint>

#include "vectkit/containers/vects_d.h"
#include "vectkit/windows/window_d.h"
#include "vectkit/windows/windows_d.h"

namespace vectkit {

struct DCTPowerVects {
  std::int32_t sample_size;  // rows (observations) in vects
  std::int32_t dim;          // values in each row
  // Two-dimensional rows only: a row holds dim_y lines of dim_x values, line after
  // line. Both 0 when rows are plain vectors; the shape picks the DCT of a row.
  std::int32_t dim_x;
  std::int32_t dim_y;
  Windows_d windows;  // constructed empty; nothing here fills or releases it
  Window_d window;    // the analysis window, sized by the window operations
  Vects_d vects;      // sample_size rows of dim values over one buffer

  DCTPowerVects() : sample_size(0), dim(0), dim_x(0), dim_y(0) {}

  // One-dimensional rows. Like Vects_d::size, storage held before is not given
  // back, and the elements are left uninitialised; 0 rows make an empty matrix.
  // Returns true once sized; a negative count is refused with false, the record
  // untouched.
  bool set_size(std::int32_t dim, std::int32_t sample_size);
  // Two-dimensional rows: dim = dim_x * dim_y. Returns true once sized; false,
  // with the record untouched, for a negative side or sample_size, or a product
  // dim cannot hold (above 2^31 - 1).
  bool set_size(std::int32_t dim_x, std::int32_t dim_y, std::int32_t sample_size);
  // Re-shapes without allocation (Vects_d::reshape); dim_x and dim_y are kept.
  void set_shape(std::int32_t dim, std::int32_t sample_size);
  // Gives the matrix back; the counts keep their values.
  void dealloc();
  // The record's listing on standard output, then the matrix's.
  void print() const;

  // ---- Power view ----
  // In the power view every row starts one element later and exposes dim values,
  // dim being one less than the rows were built for: after a DCT the hidden
  // element is the DC term. Only the plain view may be released.

  // Squares every element of each row (the hidden one too, before the view moves),
  // then moves each row one element on; dim and the matrix shrink by one. For a
  // record in the plain view, once. Rows of dim 0 have nothing to hide: they stay
  // where they are, with no values, and dim becomes -1 (every operation takes a
  // negative dim as 0).
  void to_power();
  // Back to the plain view: dim grows by one and every row moves back (rows of
  // dim 0 stay). The values stay squared, element 0 included.
  void restore_dc();
  // restore_dc, then dealloc: the release of a record in the power view. dim is
  // left as it was before to_power.
  void dealloc_power();

  // ---- Normalisation and weighting ----

  // Scales every element by 1 / norm, norm = the sum of the row sums divided by
  // sample_size, so the row sums average 1. Each summed row's stat_sum keeps its
  // sum. A mean of 0 gives inf or NaN elements, unreported.
  void normalize_mean_sum();
  // Scales each row with a sum above 0 to sum 1; rows whose sum is 0, negative or
  // NaN are left as they are. Each row's stat_sum keeps its sum.
  void normalize_rows();
  // Element-wise product of every row with v (v at least as long as a row).
  void mul_rows(Vect_d v);

  // ---- Whole-matrix element transforms ----

  // Natural logarithm of every element, raised to `floor` where below it (log 0
  // becomes floor; the NaN of a negative element stays NaN).
  void log_floor(double floor);
  // e to the power of every element.
  void exp();

  // ---- Row-wise DCT ----
  // In the record's shape: with dim_x != 0 each row is a block of dim_y lines of
  // dim_x values, run only while dim is dim_x * dim_y (in the power view, or after
  // a set_shape to another dim, the rows are left as they are); otherwise each
  // row's first dim values. The length is the record's dim, not a row's num.

  // The forward DCT of every row, in place; idct_rows the inverse.
  void dct_rows();
  void idct_rows();

  // ---- The analysis window ----
  // The window must hold at least as many weights as each row exposes; after
  // to_power window_alloc sizes it to the shortened dim.

  // window.alloc(dim): width = dim and dim uninitialised weights.
  void window_alloc();
  // window.hann(dim): the raised cosine over dim weights.
  void window_hann();
  // The Vect_d listing of the weights.
  void window_print() const;
  void window_dealloc();
  // Every row times the window, element-wise. Prints nothing.
  void window_rows();
  // Every row windowed with its window-weighted mean removed (Window_d::apply_mean).
  void window_mean_rows();
  // window_rows, then dct_rows.
  void window_dct_rows();
  // window_mean_rows, then dct_rows.
  void window_mean_dct_rows();
};

}  // namespace vectkit
