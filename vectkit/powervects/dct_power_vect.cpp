#include "vectkit/powervects/dct_power_vect.h"

#include <iostream>

#include "vectkit/powervects/power_vects_internal.h"

namespace vectkit {

using vectkit::internal::block_count;
using vectkit::internal::loop_count;
using vectkit::internal::size_vector;

// ---- Sizing and listing ----

bool DCTPowerVect::set_size(std::int32_t d) { return size_vector(*this, d, 0, 0); }

bool DCTPowerVect::set_size(std::int32_t dx, std::int32_t dy) {
  return size_vector(*this, block_count(dx, dy), dx, dy);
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

// In the power view vect starts one element later while dim keeps the full
// length, so a transform of dim values would end one past the storage: it runs
// in the plain view only, where vect exposes dim values.
void DCTPowerVect::dct() {
  if (vect.num != loop_count(dim)) return;
  if (dim_x != 0) {
    vect.dct2(dim_x, dim_y);
  } else {
    vect.dct(dim);
  }
}

void DCTPowerVect::idct() {
  if (vect.num != loop_count(dim)) return;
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

// A vector of no values has no element to hide: its view stays where it is, and
// restore_dc, which knows the same dim, leaves it there too.
void DCTPowerVect::to_power() {
  // Squared before the view moves, so the hidden element 0 is squared too.
  vect.mul(vect);
  if (dim <= 0) return;
  vect.vec++;
  vect.set_num(static_cast<std::uint32_t>(dim - 1));
}

void DCTPowerVect::restore_dc() {
  if (dim <= 0) return;
  vect.set_num(static_cast<std::uint32_t>(dim));
  vect.vec--;
}

void DCTPowerVect::dealloc_power() {
  restore_dc();
  dealloc();
}

// ---- The analysis window ----

void DCTPowerVect::window_alloc() { window.alloc(static_cast<std::int32_t>(loop_count(dim))); }

void DCTPowerVect::window_hann() { window.hann(loop_count(dim)); }

void DCTPowerVect::window_print() const { window.print(); }

void DCTPowerVect::window_dealloc() { window.dealloc(); }

}  // namespace vectkit
