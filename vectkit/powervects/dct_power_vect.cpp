#include "vectkit/powervects/dct_power_vect.h"

#include <iostream>

namespace vectkit {

// ---- Sizing and listing ----

void DCTPowerVect::set_size(std::int32_t d) {
  dim = d;
  dim_x = 0;
  dim_y = 0;
  vect.alloc(static_cast<std::uint32_t>(dim));
}

void DCTPowerVect::set_size(std::int32_t dx, std::int32_t dy) {
  dim_x = dx;
  dim_y = dy;
  dim = dim_x * dim_y;
  vect.alloc(static_cast<std::uint32_t>(dim));
}

void DCTPowerVect::set_length(std::int32_t n) {
  dim = n;
  vect.set_num(static_cast<std::uint32_t>(dim));
}

void DCTPowerVect::dealloc() { vect.dealloc(); }

void DCTPowerVect::print() const {
  std::cout << "\t DCTPowerVects\n"
            << "\t\t Caution::compsite stereo\n"
            << "\t\t dim[" << dim << "]\n";
  vect.print();
}

// ---- Transforms and windowing ----

void DCTPowerVect::dct() {
  if (dim_x != 0) {
    vect.dct2(dim_x, dim_y);
  } else {
    vect.dct(dim);
  }
}

void DCTPowerVect::idct() {
  if (dim_x != 0) {
    vect.idct2(dim_x, dim_y);
  } else {
    vect.idct(dim);
  }
}

void DCTPowerVect::window_dct() {
  window.apply(vect);
  dct();
}

void DCTPowerVect::window_mean_dct() {
  window.apply_mean(vect);
  dct();
}

void DCTPowerVect::apply_window() { window.apply(vect); }

void DCTPowerVect::remove_mean_window() {
  // The mean of the windowed values, summed from 0.0 in index order: the same
  // products and the same sum as windowing a scratch copy and summing it, without
  // the copy.
  const std::uint32_t n = vect.get_num();
  if (n == 0) return;
  double sum = 0.0;
  for (std::uint32_t i = 0; i < n; i++) sum += vect.vec[i] * window.vec[i];
  sum = sum / static_cast<double>(n);
  vect.add_const(-sum);
  window.apply(vect);
}

// ---- Power view ----

void DCTPowerVect::to_power() {
  // Squared before the view moves, so the hidden element 0 is squared too.
  vect.mul(vect);
  vect.vec++;
  vect.set_num(static_cast<std::uint32_t>(dim - 1));
}

void DCTPowerVect::restore_dc() {
  vect.set_num(static_cast<std::uint32_t>(dim));
  vect.vec--;
}

void DCTPowerVect::dealloc_power() {
  restore_dc();
  dealloc();
}

// ---- The analysis window ----

void DCTPowerVect::window_alloc() { window.alloc(dim); }

void DCTPowerVect::window_hann() { window.hann(static_cast<std::uint32_t>(dim)); }

void DCTPowerVect::window_print() const { window.print(); }

void DCTPowerVect::window_dealloc() { window.dealloc(); }

}  // namespace vectkit
