// Records built from literal values for the test programs of this folder.
#pragma once

#include <complex>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "vectkit/containers/vect_c.h"
#include "vectkit/containers/vect_d.h"
#include "vectkit/containers/vect_i.h"
#include "vectkit/containers/vects_d.h"

namespace containers_test {

using namespace vectkit;

// Records filled from literal values, for an Owned (support/test_support.h) to
// take over: none of them gives its storage back by itself.

// A Vect_d of the given values.
inline Vect_d vect_d_of(const std::vector<double>& values) {
  Vect_d v;
  v.alloc(static_cast<std::uint32_t>(values.size()));
  v.copy_from(values.data());
  return v;
}

// A Vect_d of n elements, all x.
inline Vect_d vect_d_filled(std::uint32_t n, double x) { return vect_d_of(std::vector<double>(n, x)); }

// A Vect_i of the given values.
inline Vect_i vect_i_of(const std::vector<int>& values) {
  Vect_i v;
  v.alloc(static_cast<std::uint32_t>(values.size()));
  v.copy_from(values.data());
  return v;
}

// A Vect_c of the given values.
inline Vect_c vect_c_of(const std::vector<std::complex<double>>& values) {
  Vect_c v;
  v.alloc(static_cast<std::uint32_t>(values.size()));
  for (std::uint32_t i = 0; i < v.num; i++) v.vec[i] = values[i];
  return v;
}

// A Vects_d sized to the given rows (all of one length).
inline Vects_d vects_d_of(std::initializer_list<std::initializer_list<double>> rows) {
  Vects_d m;
  m.size(static_cast<std::uint32_t>(rows.begin()->size()), static_cast<std::uint32_t>(rows.size()));
  std::uint32_t i = 0;
  for (const auto& r : rows) {
    std::uint32_t j = 0;
    for (double x : r) m.row[i].vec[j++] = x;
    i++;
  }
  return m;
}

// A Vects_d of cols x rows elements, all x.
inline Vects_d vects_d_filled(std::uint32_t cols, std::uint32_t rows, double x) {
  Vects_d m;
  m.size(cols, rows);
  m.fill(x);
  return m;
}

}  // namespace containers_test
