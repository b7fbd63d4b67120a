// DCTPowerVect: the single-vector sibling of DCTPowerVects with a power view. One
// observation vector of dim values, in a one- or two-dimensional shape, with its
// analysis window. A plain record without a destructor: storage is given back
// only by dealloc or dealloc_power (and window_dealloc for the window). Nothing is
// reported: the window covers the vector, and set_length stays within the storage
// obtained at sizing.
//
// Unlike DCTPowerVects, the power view keeps dim at the full length: the
// shortened length dim - 1 lives only in vect.num. So dct and idct, which take dim
// as their length, run in the plain view only, in either shape, and window_alloc
// sizes the window to the full dim.
//
// Thread-compatible: several threads may work on distinct records at once; one
// record (and every copy sharing its storage) needs outside locking.
#pragma once

#include <cstdint>

#include "vectkit/containers/vect_d.h"
#include "vectkit/windows/window_d.h"
#include "vectkit/windows/windows_d.h"

namespace vectkit {

struct DCTPowerVect {
  std::int32_t dim;  // length of vect in the plain view; kept in the power view
  // Two-dimensional shape: vect holds dim_y lines of dim_x values. Both 0 for a
  // plain vector; the shape picks the DCT.
  std::int32_t dim_x;
  std::int32_t dim_y;
  Windows_d windows;  // constructed empty; no operation uses it
  Window_d window;    // the analysis window, sized by window_alloc
  Vect_d vect;        // the dim values

  DCTPowerVect() : dim(0), dim_x(0), dim_y(0) {}

  // One-dimensional shape: dim_x = dim_y = 0 and vect.alloc(dim). Storage held
  // before is not given back; the values are left uninitialised. Returns true
  // once sized; a negative dim is refused with false, the record untouched.
  bool set_size(std::int32_t dim);
  // Two-dimensional shape: dim = dim_x * dim_y, then vect.alloc(dim). Returns
  // true once sized; false, with the record untouched, for a negative side or a
  // product dim cannot hold (above 2^31 - 1).
  bool set_size(std::int32_t dim_x, std::int32_t dim_y);
  // dim = n and vect's num = n: a view change, nothing allocated.
  void set_length(std::int32_t n);
  void dealloc();
  // "\t DCTPowerVects\n", the caution line, "\t\t dim[<dim>]\n", then the Vect_d
  // listing of vect, on standard output.
  void print() const;

  // In-place orthonormal DCT of vect in the record's shape: dim_y lines of dim_x
  // values when dim_x != 0, else the first dim values. Runs only while vect
  // exposes dim values (the plain view); in the power view vect is left as it is.
  void dct();
  void idct();
  // window.apply(vect), then dct().
  void window_dct();
  // window.apply_mean(vect) (the mean weighted by the squared window), then dct().
  void window_mean_dct();
  // window.apply(vect).
  void apply_window();
  // v[i] becomes w[i] (x[i] - m) with m = (1 / num) sum w[k] x[k]: the plain mean
  // of the windowed values is taken from the vector before it is windowed. (The
  // window's apply_mean removes the mean weighted by the squared window instead.)
  // An empty vector is left as it is.
  void remove_mean_window();

  // ---- Power view ----

  // Squares every value (element 0 too), then vect starts one element later with
  // num = dim - 1. dim is not changed. For the plain view, once. A vector of dim 0
  // has nothing to hide and stays as it is.
  void to_power();
  // vect's num = dim and vect moves back one element; the values stay squared.
  // Nothing moves at dim 0.
  void restore_dc();
  // restore_dc, then dealloc: the release of a record in the power view.
  void dealloc_power();

  // The window, as for DCTPowerVects: sized to dim, raised cosine over dim.
  void window_alloc();
  void window_hann();
  void window_print() const;
  void window_dealloc();
};

}  // namespace vectkit
