// DCTVect: the single-vector sibling of DCTPowerVects. One observation vector of
// dim values, in a one- or two-dimensional shape, with its analysis window. A
// plain record without a destructor: storage is given back only by dealloc (and
// window_dealloc for the window). Nothing is reported: the window covers the
// vector.
//
// Thread-compatible: several threads may work on distinct records at once; one
// record (and every copy sharing its storage) needs outside locking.
#pragma once

#include <cstdint>

#include "vectkit/containers/vect_d.h"
#include "vectkit/windows/window_d.h"
#include "vectkit/windows/windows_d.h"

namespace vectkit {

struct DCTVect {
  std::int32_t dim;  // values in vect
  // Two-dimensional shape: vect holds dim_y lines of dim_x values. Both 0 for a
  // plain vector; the shape picks the DCT.
  std::int32_t dim_x;
  std::int32_t dim_y;
  Windows_d windows;  // constructed empty; no operation uses it
  Window_d window;    // the analysis window, sized by window_alloc
  Vect_d vect;        // the dim values

  DCTVect() : dim(0), dim_x(0), dim_y(0) {}

  // One-dimensional shape: dim_x = dim_y = 0 and vect.alloc(dim). Storage held
  // before is not given back; the values are left uninitialised. Returns true
  // once sized; a negative dim is refused with false, the record untouched.
  bool set_size(std::int32_t dim);
  // Two-dimensional shape: dim = dim_x * dim_y, then vect.alloc(dim). Returns
  // true once sized; false, with the record untouched, for a negative side or a
  // product dim cannot hold (above 2^31 - 1).
  bool set_size(std::int32_t dim_x, std::int32_t dim_y);
  void dealloc();
  // "\t DCTPowerVects\n", the caution line, "\t\t dim[<dim>]\n", then the Vect_d
  // listing of vect, on standard output.
  void print() const;

  // In-place orthonormal DCT of vect in the record's shape: dim_y lines of dim_x
  // values when dim_x != 0, else the first dim values.
  void dct();
  void idct();
  // window.apply(vect), then dct().
  void window_dct();
  // window.apply_mean(vect) (window-weighted mean removed), then dct().
  void window_mean_dct();
  // vect times w, element-wise (w at least dim long).
  void mul(Vect_d w);

  // The window, as for DCTPowerVects: sized to dim, raised cosine over dim.
  void window_alloc();
  void window_hann();
  void window_print() const;
  void window_dealloc();
};

}  // namespace vectkit
