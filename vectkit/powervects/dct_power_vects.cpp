#include "vectkit/powervects/dct_power_vects.h"

#include <iostream>

void DCTPowerVects::set_size(std::int32_t d, std::int32_t n) {
  dim = d;
  sample_size = n;
  dim_x = 0;
  dim_y = 0;
  vects.size(static_cast<std::uint32_t>(dim), static_cast<std::uint32_t>(sample_size));
}

void DCTPowerVects::set_size(std::int32_t dx, std::int32_t dy, std::int32_t n) {
  dim_x = dx;
  dim_y = dy;
  sample_size = n;
  dim = dim_x * dim_y;
  vects.size(static_cast<std::uint32_t>(dim), static_cast<std::uint32_t>(sample_size));
}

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
