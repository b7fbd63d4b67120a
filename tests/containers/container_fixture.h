// Owning wrappers for the test programs of this folder: the records have no
// destructor, so these give their storage back when a test ends, and build them
// from literal values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "vectkit/containers/vect_d.h"
#include "vectkit/containers/vect_i.h"
#include "vectkit/containers/vects_d.h"

namespace containers_test {

using namespace vectkit;

// A Vect_d allocated to the given values, released at scope end.
struct OwnedVect {
  Vect_d v;
  explicit OwnedVect(const std::vector<double>& values) {
    v.alloc(static_cast<std::uint32_t>(values.size()));
    v.copy_from(values.data());
  }
  ~OwnedVect() { v.dealloc(); }
  OwnedVect(const OwnedVect&) = delete;
  OwnedVect& operator=(const OwnedVect&) = delete;
  static OwnedVect filled(std::uint32_t n, double x) { return OwnedVect(std::vector<double>(n, x)); }
  std::vector<double> values() const { return std::vector<double>(v.vec, v.vec + v.num); }
};

// A Vect_i allocated to the given values, released at scope end.
struct OwnedI {
  Vect_i v;
  explicit OwnedI(const std::vector<int>& values) {
    v.alloc(static_cast<std::uint32_t>(values.size()));
    v.copy_from(values.data());
  }
  ~OwnedI() { v.dealloc(); }
  OwnedI(const OwnedI&) = delete;
  OwnedI& operator=(const OwnedI&) = delete;
  std::vector<int> values() const { return std::vector<int>(v.vec, v.vec + v.num); }
};

// A Vects_d sized to the given rows (all of one length), released at scope end.
struct OwnedMatrix {
  Vects_d m;
  std::size_t total;  // elements in the buffer, fixed at sizing (reshape keeps it)
  explicit OwnedMatrix(std::initializer_list<std::initializer_list<double>> rows)
      : total(rows.size() * rows.begin()->size()) {
    m.size(static_cast<std::uint32_t>(rows.begin()->size()), static_cast<std::uint32_t>(rows.size()));
    std::uint32_t i = 0;
    for (const auto& r : rows) {
      std::uint32_t j = 0;
      for (double x : r) m.row[i].vec[j++] = x;
      i++;
    }
  }
  OwnedMatrix(std::uint32_t cols, std::uint32_t rows, double x) : total(static_cast<std::size_t>(cols) * rows) {
    m.size(cols, rows);
    m.fill(x);
  }
  ~OwnedMatrix() { m.dealloc(); }
  OwnedMatrix(const OwnedMatrix&) = delete;
  OwnedMatrix& operator=(const OwnedMatrix&) = delete;
  // Every element of the buffer, row after row, as size() laid it out.
  std::vector<double> buffer() const { return std::vector<double>(m.row[0].vec, m.row[0].vec + total); }
};

}  // namespace containers_test
