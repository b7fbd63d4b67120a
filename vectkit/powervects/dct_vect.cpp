/*
 * Windows and transforms one vector in place: the caller sizes the record, fills vect and the
 * window, runs a transform, then releases both buffers separately. The shape stored at sizing
 * picks the transform on every later call.
 */
#include "vectkit/powervects/dct_vect.h"

#include <iostream>

#include "vectkit/powervects/power_vects_internal.h"

namespace vectkit {

using vectkit::internal::block_count;
using vectkit::internal::loop_count;
using vectkit::internal::size_vector;

// ---- Sizing and listing ----

bool DCTVect::set_size(std::int32_t d) { return size_vector(*this, d, 0, 0); }

bool DCTVect::set_size(std::int32_t dx, std::int32_t dy) { return size_vector(*this, block_count(dx, dy), dx, dy); }

// The dim and shape fields keep their values, so a transform needs a new set_size first.
void DCTVect::dealloc() { vect.dealloc(); }

void DCTVect::print() const {
  std::cout << "\t DCTPowerVects\n"
            << "\t\t Caution::compsite stereo\n"
            << "\t\t dim[" << dim << "]\n";
  vect.print();
}

// ---- Transforms and weighting ----

void DCTVect::dct() {
  // A shape of 0 by 5 has dim 0 and takes the plain branch with length 0.
  if (dim_x != 0) {
    vect.dct2(dim_x, dim_y);
  } else {
    vect.dct(dim);
  }
}

void DCTVect::idct() {
  if (dim_x != 0) {
    vect.idct2(dim_x, dim_y);
  } else {
    vect.idct(dim);
  }
}

void DCTVect::window_dct() {
  window.apply(vect);
  dct();
}

void DCTVect::window_mean_dct() {
  // Also writes the window's stat_pow, so the window changes along with vect.
  window.apply_mean(vect);
  dct();
}

void DCTVect::mul(Vect_d w) { vect.mul(w); }

// ---- The analysis window ----

void DCTVect::window_alloc() { window.alloc(static_cast<std::int32_t>(loop_count(dim))); }

void DCTVect::window_hann() { window.hann(loop_count(dim)); }

void DCTVect::window_print() const { window.print(); }

void DCTVect::window_dealloc() { window.dealloc(); }

}  // namespace vectkit
