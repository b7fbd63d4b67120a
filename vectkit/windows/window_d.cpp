// Window_d: the shapes, their application to vectors and rows, and the text file.
// The shapes are compared with stored files, so each is evaluated exactly as its
// formula is written: the same operations in the same order, in double.
#include "vectkit/windows/window_d.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "vectkit/containers/container_file_internal.h"
#include "vectkit/containers/row_loops_internal.h"
#include "vectkit/containers/vect_c.h"
#include "vectkit/containers/vects_d.h"
#include "vectkit/params/param_echo.h"

namespace vectkit {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The containers' text-file open ("w" through file_open or file_open_t) and
// checked close, picked by the name's width.
using vectkit::internal::close_written;
using vectkit::internal::Mode;

template <class Name>
void write_txt_as(const Window_d& w, Name name) {
  std::FILE* fp = vectkit::internal::open(name, Mode::write_text);
  if (fp == nullptr) return;  // reported by the open
  put_param_header(fp);
  std::fprintf(fp, "#[%lu]\n", static_cast<unsigned long>(w.num));
  // Once the stream has failed every further line is lost too; the close reports it.
  for (std::uint32_t i = 0; i < w.num && std::ferror(fp) == 0; i++) std::fprintf(fp, "%.30f\n", w.vec[i]);
  close_written(fp, name);
}

}  // namespace

// ---- Life cycle ----

void Window_d::alloc(std::int32_t n) {
  width = n;
  Vect_d::alloc(static_cast<std::uint32_t>(n));
}

void Window_d::zero() { fill(0.0); }

// ---- Shapes ----

void Window_d::hann(std::uint32_t n) {
  const double denominator = static_cast<double>(n) + 1.0;
  for (std::uint32_t i = 0; i < n; i++) {
    vec[i] = 0.5 * (1.0 - std::cos(kTwoPi * (static_cast<double>(i) + 0.5) / denominator));
  }
  // Up to width, not num: a window reshaped by set_num keeps its sized width here.
  for (std::uint32_t i = n; std::cmp_less(i, width); i++) vec[i] = 0.0;
}

void Window_d::half_hann(std::uint32_t n) {
  const double length = static_cast<double>(n);
  for (std::uint32_t i = 0; i < n; i++) vec[i] = (std::cos(kTwoPi * static_cast<double>(i) / length * 0.5) + 1.0) * 0.5;
}

void Window_d::gauss(std::uint32_t n) {
  width = static_cast<std::int32_t>(n);
  const double sigma = static_cast<double>(n) * 0.5 / 7.0;
  fill(0.0);
  // The offset from the truncated half is a signed integer before it is scaled.
  const std::int64_t centre = static_cast<std::int64_t>(n / 2);
  for (std::uint32_t i = 0; i < n; i++) {
    const double x = static_cast<double>(static_cast<std::int64_t>(i) - centre) / sigma;
    vec[i] = std::exp(-x * x * 0.5);
  }
}

// ---- Application ----

void Window_d::apply(Vect_d v) const { v.mul(*this); }

void Window_d::apply(Vect_c c) const { c.mul_real(*this); }

void Window_d::apply_rows(Vects_d m) const {
  // Split over the threads of set_threads where the rows lie apart from one
  // another and from the weights; each row's products are the same.
  vectkit::internal::each_row(m, m.get_rows(), 0, vec, num, 1, [&](std::uint32_t i) { apply(m.row[i]); });
}

void Window_d::apply_mean(Vect_d v) {
  apply(v);
  // d is taken from the windowed values: sum w x w = sum w^2 x.
  const double d = v.dot(*this);
  const double e = calc_power();
  if (e == 0.0) return;  // an all-zero window: v is already w (x - mu) = 0
  v.add_scaled(*this, -d / e);
}

void Window_d::apply_mean(Vect_c c) {
  apply(c);
  const double d = c.dot_real(*this);
  const double e = calc_power();
  if (e == 0.0) return;
  c.add_scaled_real(*this, -d / e);
}

// ---- Files ----

void Window_d::write_txt(const char* name) const { write_txt_as(*this, name); }
void Window_d::write_txt(const wchar_t* name) const { write_txt_as(*this, name); }

}  // namespace vectkit
