// Helpers for the power-vector tests: loading rows from literals, reading a view
// back, and taking captured standard output with printf's buffer flushed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vectkit/containers/vect_d.h"
#include "vectkit/containers/vects_d.h"

namespace powervects_test {

using namespace vectkit;

// Row i of m takes the i-th list; each list fits its row's storage.
inline void set_rows(Vects_d m, std::initializer_list<std::initializer_list<double>> rows) {
  std::uint32_t i = 0;
  for (const auto& r : rows) {
    std::uint32_t j = 0;
    for (double x : r) m.row[i].vec[j++] = x;
    i++;
  }
}

inline void set_values(Vect_d v, std::initializer_list<double> values) {
  std::uint32_t j = 0;
  for (double x : values) v.vec[j++] = x;
}

// The num values v exposes.
inline std::vector<double> values(const Vect_d& v) { return std::vector<double>(v.vec, v.vec + v.num); }

// Everything printed since CaptureStdout, through either stream.
inline std::string TakeStdout() {
  std::cout.flush();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

}  // namespace powervects_test
