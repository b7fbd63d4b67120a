// DCTVects: the matrix sibling of DCTPowerVects with fewer operations: sizing,
// row-wise DCTs (windowed or not), weighting and the window. No power view, no
// normalisation, no floored logarithm or exponential, no set_shape. A plain record
// without a destructor: storage is given back only by dealloc (and window_dealloc
// for the window).
//
// Every row loop visits rows below sample_size, the DCTs included (DCTPowerVects
// runs its DCTs over the matrix's own row count). Nothing is reported: the window
// covers every row.
//
// Thread-compatible: several threads may work on distinct records at once; one
// record (and every copy sharing its storage) needs outside locking.
#pragma once

#include <cstdint>

#include "vectkit/containers/vect_d.h"
#include "vectkit/containers/vects_d.h"
#include "vectkit/powervects/dct_vect.h"
#include "vectkit/windows/window_d.h"
#include "vectkit/windows/windows_d.h"

namespace vectkit {

struct DCTVects {
  std::int32_t sample_size;  // rows (observations) in vects
  std::int32_t dim;          // values in each row
  // Two-dimensional rows: a row holds dim_y lines of dim_x values. Both 0 for
  // plain rows; the shape picks the DCT of a row.
  std::int32_t dim_x;
  std::int32_t dim_y;
  Windows_d windows;  // constructed empty; no operation uses it
  Window_d window;    // the analysis window, sized by window_alloc
  DCTVect single;     // constructed empty; no operation uses it
  Vects_d vects;      // sample_size rows of dim values over one buffer

  DCTVects() : sample_size(0), dim(0), dim_x(0), dim_y(0) {}

  // As DCTPowerVects: one-dimensional rows, or dim = dim_x * dim_y; storage held
  // before is not given back, elements left uninitialised. Returns true once
  // sized; false, with the record untouched, for a negative count or a product
  // dim_x * dim_y above 2^31 - 1.
  bool set_size(std::int32_t dim, std::int32_t sample_size);
  bool set_size(std::int32_t dim_x, std::int32_t dim_y, std::int32_t sample_size);
  // Gives the matrix back; the counts keep their values.
  void dealloc();
  // "\t DCTPowerVects\n", "\t\t dim[<dim>]\n", "\t\t sample_size[<n>]\n" (no
  // caution line), then the Vects_d listing, on standard output.
  void print() const;

  // In-place DCT of each row below sample_size in the record's shape: dim_y lines
  // of dim_x values when dim_x != 0, else the row's first dim values.
  void dct_rows();
  void idct_rows();
  // window.apply on each row, then dct_rows().
  void window_dct_rows();
  // window.apply_mean on each row, then dct_rows().
  void window_mean_dct_rows();
  // row[i].vec[j] *= w.vec[j] for j < dim, whatever a row's num says (w holds at
  // least dim values).
  void mul_rows(Vect_d w);

  // The window, as for DCTPowerVects: sized to dim, raised cosine over dim.
  void window_alloc();
  void window_hann();
  void window_print() const;
  void window_dealloc();
};

}  // namespace vectkit
