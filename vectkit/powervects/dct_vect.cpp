#include "vectkit/powervects/dct_vect.h"

#include <iostream>

#include "vectkit/powervects/power_vects_internal.h"

namespace vectkit {

using vectkit::internal::block_count;
using vectkit::internal::loop_count;

// ---- Sizing and listing ----

bool DCTVect::set_size(std::int32_t d) {
  if (d < 0) return false;  // refused before anything is touched
  dim = d;
  dim_x = 0;
  dim_y = 0;
  vect.alloc(static_cast<std::uint32_t>(dim));
  return true;
}

bool DCTVect::set_size(std::int32_t dx, std::int32_t dy) {
  const std::int32_t d = block_count(dx, dy);
  if (d < 0) return false;  // refused before anything is touched
  dim_x = dx;
  dim_y = dy;
  dim = d;
  vect.alloc(static_cast<std::uint32_t>(dim));
  return true;
}

void DCTVect::dealloc() { vect.dealloc(); }

void DCTVect::print() const {
  std::cout << "\t DCTPowerVects\n"
            << "\t\t Caution::compsite stereo\n"
            << "\t\t dim[" << dim << "]\n";
  vect.print();
}

// ---- Transforms and weighting ----

void DCTVect::dct() {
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
