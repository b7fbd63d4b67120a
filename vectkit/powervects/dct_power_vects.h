// DCTPowerVects: the power-vector analysis record. A matrix of sample_size rows,
// each an observation vector of dim values, and the window applied to every row
// before its DCT. Like the containers it holds, it is a plain record without a
// destructor: storage is given back only by dealloc.
#pragma once

#include <cstdint>

#include "vectkit/containers/vects_d.h"
#include "vectkit/windows/window_d.h"
#include "vectkit/windows/windows_d.h"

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
  // back, and the elements are left uninitialised. Needs sample_size >= 1.
  void set_size(std::int32_t dim, std::int32_t sample_size);
  // Two-dimensional rows: dim = dim_x * dim_y.
  void set_size(std::int32_t dim_x, std::int32_t dim_y, std::int32_t sample_size);
  // Re-shapes without allocation (Vects_d::reshape); dim_x and dim_y are kept.
  void set_shape(std::int32_t dim, std::int32_t sample_size);
  // Gives the matrix back; the counts keep their values.
  void dealloc();
  // The record's listing on standard output, then the matrix's.
  void print() const;
};
