// Helpers for the window tests: a window to own, and the shapes evaluated from
// their defining formulas in long double with pi from the library, so that a
// slip in the toolkit's constant, offset or denominator shows.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "vectkit/windows/window_d.h"

namespace windows_test {

using namespace vectkit;

// Within this of the formula value: far above the rounding of a few double
// operations, far below any change of shape.
constexpr double kShapeTolerance = 1e-12;

// A Window_d allocated to n weights, for an Owned to take over.
inline Window_d window_of(std::int32_t n) {
  Window_d w;
  w.alloc(n);
  return w;
}

inline double hann_formula(std::uint32_t i, std::uint32_t n) {
  const long double pi = std::numbers::pi_v<long double>;
  return static_cast<double>(0.5L * (1.0L - std::cos(2.0L * pi * (i + 0.5L) / (n + 1.0L))));
}

inline double half_hann_formula(std::uint32_t i, std::uint32_t n) {
  const long double pi = std::numbers::pi_v<long double>;
  return static_cast<double>(0.5L * (1.0L + std::cos(pi * i / n)));
}

// sigma = n / 14, peak at the truncated half n / 2.
inline double gauss_formula(std::uint32_t i, std::uint32_t n) {
  const long double sigma = n / 14.0L;
  const long double x = (static_cast<long double>(i) - static_cast<long double>(n / 2)) / sigma;
  return static_cast<double>(std::exp(-x * x / 2.0L));
}

// Checks the parameter header a text file starts with (the time line by shape,
// then the default parameter "config") and hands back what follows it.
inline ::testing::AssertionResult SplitHeader(const std::string& content, std::string* body) {
  static const std::string kTimeLine = "#\t\t:Aaa Aaa 99 99:99:99 9999 []\n";
  static const std::string kConfigLine = "# -config\t config.dat\n";
  const std::size_t eol = content.find('\n');
  if (eol == std::string::npos) return ::testing::AssertionFailure() << "no line in: " << content;
  const std::string first = content.substr(0, eol + 1);
  if (!vectkit_test::has_shape(first, kTimeLine)) return ::testing::AssertionFailure() << "time line: " << first;
  if (content.compare(eol + 1, kConfigLine.size(), kConfigLine) != 0) {
    return ::testing::AssertionFailure() << "no config line after the time line in: " << content;
  }
  *body = content.substr(eol + 1 + kConfigLine.size());
  return ::testing::AssertionSuccess();
}

// A value line of the text files: "%.30f\n".
inline std::string Line30(double x) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.30f\n", x);
  return buf;
}

}  // namespace windows_test
