#include "vectkit/powervects/dct_power_vects.h"

#include <iostream>

#include "vectkit/containers/row_loops_internal.h"
#include "vectkit/powervects/power_vects_internal.h"

namespace vectkit {

using vectkit::internal::block_count;
using vectkit::internal::dct_extent;
using vectkit::internal::each_row;
using vectkit::internal::kTransformCost;
using vectkit::internal::loop_count;
using vectkit::internal::size_matrix;

// The row loops go through each_row, which splits them over the threads of
// set_threads where the rows lie apart; the DCTs, log_floor and exp do the same
// inside Vects_d. Each row's arithmetic is the one-thread loop's.

// ---- Sizing and listing ----

bool DCTPowerVects::set_size(std::int32_t d, std::int32_t n) { return size_matrix(*this, d, 0, 0, n); }

bool DCTPowerVects::set_size(std::int32_t dx, std::int32_t dy, std::int32_t n) {
  return size_matrix(*this, block_count(dx, dy), dx, dy, n);
}

// Because dim_x and dim_y stay, a two-dimensional record still transforms dim_x * dim_y values per
// row, whatever dim is passed here.
void DCTPowerVects::set_shape(std::int32_t d, std::int32_t n) {
  dim = d;
  sample_size = n;
  vects.reshape(static_cast<std::uint32_t>(dim), static_cast<std::uint32_t>(sample_size));
}

void DCTPowerVects::dealloc() { vects.dealloc(); }

void DCTPowerVects::print() const {
  // The caution line is part of the listing whatever the record holds.
  std::cout << "\t DCTPowerVects\n"
            << "\t\t Caution::compsite stereo\n"
            << "\t\t dim[" << dim << "]\n"
            << "\t\t sample_size[" << sample_size << "]\n";
  vects.print();
}

// ---- Power view ----

// A row of no values has no element to hide: its view stays where it is, and dim
// goes to -1 all the same, so that restore_dc, which sees the plain length again,
// knows not to move it back. Every loop takes a negative dim as none.
//
// The new length is given to each row as its view moves, while the row is at hand
// on the thread that moved it (the matrix's reshape, a second pass over every row
// record on the caller, took 0.17 ms of the 600 s pipeline's 8 ms on 15 threads),
// and to the rows past sample_size afterwards, as reshape gives it to all the
// matrix's rows.
void DCTPowerVects::to_power() {
  const std::uint32_t n = loop_count(sample_size);
  const bool hide = dim > 0;
  const std::uint32_t length = loop_count(dim - 1);
  const std::uint32_t shown = vects.rows;
  each_row(vects, n, 0, nullptr, 0, 1, [&](std::uint32_t i) {
    // Squared before the view moves, so the hidden element 0 is squared too.
    vects.row[i].mul(vects.row[i]);
    if (hide) vects.row[i].vec++;
    if (i < shown) vects.row[i].set_num(length);
  });
  for (std::uint32_t i = n; i < shown; i++) vects.row[i].set_num(length);
  vects.cols = length;
  vects.rows = static_cast<std::uint32_t>(sample_size);
  dim = dim - 1;
}

void DCTPowerVects::restore_dc() {
  dim = dim + 1;
  vects.reshape(loop_count(dim), static_cast<std::uint32_t>(sample_size));
  if (dim <= 0) return;  // to_power hid nothing
  const std::uint32_t n = loop_count(sample_size);
  for (std::uint32_t i = 0; i < n; i++) vects.row[i].vec--;
}

void DCTPowerVects::dealloc_power() {
  // The buffer goes back through row 0, which must point at its start again.
  restore_dc();
  dealloc();
}

// ---- Normalisation and weighting ----

void DCTPowerVects::normalize_mean_sum() {
  const std::uint32_t n = loop_count(sample_size);
  // The row sums may be taken on several threads; they are added here, in row order.
  each_row(vects, n, 0, nullptr, 0, 1, [&](std::uint32_t i) { vects.row[i].calc_sum(); });
  double norm = 0.0;
  for (std::uint32_t i = 0; i < n; i++) norm += vects.row[i].stat_sum;
  norm = norm / static_cast<double>(static_cast<std::uint32_t>(sample_size));
  // The sum runs over sample_size rows, the scaling over the matrix's own rows.
  vects.scale(1.0 / norm);
}

void DCTPowerVects::normalize_rows() {
  const std::uint32_t n = loop_count(sample_size);
  each_row(vects, n, 0, nullptr, 0, 2, [&](std::uint32_t i) {
    double norm = vects.row[i].calc_sum();
    if (norm > 0.0) vects.row[i].scale(1.0 / norm);
  });
}

void DCTPowerVects::mul_rows(Vect_d v) {
  const std::uint32_t n = loop_count(sample_size);
  each_row(vects, n, 0, v.vec, 0, 1, [&](std::uint32_t i) { vects.row[i].mul(v); });
}

// ---- Whole-matrix element transforms ----

void DCTPowerVects::log_floor(double floor) { vects.log_floor(floor); }

void DCTPowerVects::exp() { vects.exp(); }

// ---- Row-wise DCT ----

// A row holds a whole dim_x x dim_y block only while dim is that block's count:
// in the power view each row starts one element later and the block would run
// one element past its row, and past the buffer at the last row.
void DCTPowerVects::dct_rows() {
  if (dim_x != 0) {
    if (block_count(dim_x, dim_y) == dim) vects.dct2(dim_x, dim_y);
  } else {
    vects.dct(dim);
  }
}

void DCTPowerVects::idct_rows() {
  if (dim_x != 0) {
    if (block_count(dim_x, dim_y) == dim) vects.idct2(dim_x, dim_y);
  } else {
    vects.idct(dim);
  }
}

// ---- The analysis window ----

// dim is -1 in the power view of rows of no values: a window of none.
void DCTPowerVects::window_alloc() { window.alloc(static_cast<std::int32_t>(loop_count(dim))); }

void DCTPowerVects::window_hann() { window.hann(loop_count(dim)); }

void DCTPowerVects::window_print() const { window.print(); }

void DCTPowerVects::window_dealloc() { window.dealloc(); }

void DCTPowerVects::window_rows() {
  const std::uint32_t n = loop_count(sample_size);
  each_row(vects, n, 0, window.vec, 0, 1, [&](std::uint32_t i) { window.apply(vects.row[i]); });
}

void DCTPowerVects::window_mean_rows() {
  const std::uint32_t n = loop_count(sample_size);
  // apply_mean leaves the window's power in its stat_pow: each row works through a
  // copy of the window (sharing its weights), so that no two threads write that
  // slot, and the window takes the value the last row left in its copy.
  double last_power = window.stat_pow;
  each_row(vects, n, 0, window.vec, window.num, 4, [&](std::uint32_t i) {
    Window_d w = window;
    w.apply_mean(vects.row[i]);
    if (i + 1 == n) last_power = w.stat_pow;
  });
  window.stat_pow = last_power;
}

void DCTPowerVects::window_dct_rows() {
  const std::uint32_t n = loop_count(sample_size);
  const std::size_t extent = dct_extent(dim, dim_x, dim_y);
  // Where both loops visit the same rows, dct_rows would transform them (a block
  // shape that no longer fits dim, as in the power view, is left alone) and the
  // rows share nothing, each row is windowed and transformed in turn, while it is
  // in cache: one pass over the matrix instead of two, with the same results.
  const bool transforms = dim_x == 0 || block_count(dim_x, dim_y) == dim;
  if (extent != 0 && transforms && n == vects.rows &&
      vectkit::internal::rows_independent(vects, n, extent, window.vec, window.num)) {
    vectkit::internal::split_each_row(n, extent, kTransformCost + 1, [&](std::uint32_t i) {
      window.apply(vects.row[i]);
      if (dim_x != 0) {
        vects.row[i].dct2(dim_x, dim_y);
      } else {
        vects.row[i].dct(dim);
      }
    });
    return;
  }
  window_rows();
  dct_rows();
}

void DCTPowerVects::window_mean_dct_rows() {
  window_mean_rows();
  dct_rows();
}

}  // namespace vectkit
