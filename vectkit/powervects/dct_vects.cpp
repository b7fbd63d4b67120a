#include "vectkit/powervects/dct_vects.h"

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
// set_threads where the rows lie apart; each row's arithmetic is the one-thread
// loop's.

// ---- Sizing and listing ----

bool DCTVects::set_size(std::int32_t d, std::int32_t n) { return size_matrix(*this, d, 0, 0, n); }

bool DCTVects::set_size(std::int32_t dx, std::int32_t dy, std::int32_t n) {
  return size_matrix(*this, block_count(dx, dy), dx, dy, n);
}

void DCTVects::dealloc() { vects.dealloc(); }

void DCTVects::print() const {
  // Unlike its siblings' listings, this one has no caution line.
  std::cout << "\t DCTPowerVects\n"
            << "\t\t dim[" << dim << "]\n"
            << "\t\t sample_size[" << sample_size << "]\n";
  vects.print();
}

// ---- Row-wise transforms and weighting ----

void DCTVects::dct_rows() {
  const std::uint32_t n = loop_count(sample_size);
  each_row(vects, n, dct_extent(dim, dim_x, dim_y), nullptr, 0, kTransformCost, [&](std::uint32_t i) {
    if (dim_x != 0) {
      vects.row[i].dct2(dim_x, dim_y);
    } else {
      vects.row[i].dct(dim);
    }
  });
}

void DCTVects::idct_rows() {
  const std::uint32_t n = loop_count(sample_size);
  each_row(vects, n, dct_extent(dim, dim_x, dim_y), nullptr, 0, kTransformCost, [&](std::uint32_t i) {
    if (dim_x != 0) {
      vects.row[i].idct2(dim_x, dim_y);
    } else {
      vects.row[i].idct(dim);
    }
  });
}

void DCTVects::window_dct_rows() {
  const std::uint32_t n = loop_count(sample_size);
  const std::size_t extent = dct_extent(dim, dim_x, dim_y);
  // Rows that share nothing are windowed and transformed one at a time, while the
  // row is in cache: one pass over the matrix instead of two, with the same results.
  if (extent != 0 && vectkit::internal::rows_independent(vects, n, extent, window.vec, window.num)) {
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
  each_row(vects, n, 0, window.vec, 0, 1, [&](std::uint32_t i) { window.apply(vects.row[i]); });
  dct_rows();
}

void DCTVects::window_mean_dct_rows() {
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
  dct_rows();
}

void DCTVects::mul_rows(Vect_d w) {
  const std::uint32_t n = loop_count(sample_size);
  // Bounded by the record's dim, not by each row's num.
  const std::uint32_t d = loop_count(dim);
  each_row(vects, n, d, w.vec, d, 1, [&](std::uint32_t i) {
    double* r = vects.row[i].vec;
    for (std::uint32_t j = 0; j < d; j++) r[j] *= w.vec[j];
  });
}

// ---- The analysis window ----

void DCTVects::window_alloc() { window.alloc(static_cast<std::int32_t>(loop_count(dim))); }

void DCTVects::window_hann() { window.hann(loop_count(dim)); }

void DCTVects::window_print() const { window.print(); }

void DCTVects::window_dealloc() { window.dealloc(); }

}  // namespace vectkit
