// Windows_d: building, shaping and applying the bank, and its text file.
#include "vectkit/windows/windows_d.h"

#include <cstdio>
#include <utility>

#include "vectkit/containers/container_file_internal.h"
#include "vectkit/containers/vect_c.h"
#include "vectkit/containers/vects_d.h"
#include "vectkit/params/param_echo.h"

namespace vectkit {

namespace {

// The containers' text-file open ("w" through file_open or file_open_t) and
// checked close, picked by the name's width.
using vectkit::internal::close_written;
using vectkit::internal::Mode;

// The window count as a loop bound; a negative num means no windows.
std::uint32_t count(const Windows_d& b) { return b.num > 0 ? static_cast<std::uint32_t>(b.num) : 0u; }

template <class Name>
void write_txt_as(const Windows_d& b, Name name) {
  std::FILE* fp = vectkit::internal::open(name, Mode::write_text);
  if (fp == nullptr) return;  // reported by the open
  put_param_header(fp);
  std::fprintf(fp, "#[%lu]\n", static_cast<unsigned long>(b.num));
  // Each window is written by its width, not its num: after gauss_all window i
  // holds i values. A failed stream loses every later line; the close reports it.
  for (std::uint32_t i = 0; i < count(b) && std::ferror(fp) == 0; i++) {
    const Window_d& w = b.window[i];
    std::fprintf(fp, "#[%lu]\n", static_cast<unsigned long>(w.get_width()));
    for (std::uint32_t j = 0; std::cmp_less(j, w.get_width()); j++) std::fprintf(fp, "%.30f\n", w.get(j));
    std::fputs("#\n", fp);
  }
  close_written(fp, name);
}

}  // namespace

// ---- Life cycle ----

void Windows_d::build(std::int32_t n) {
  num = n;
  window = new Window_d[count(*this)];
  for (std::uint32_t i = 0; i < count(*this); i++) {
    window[i].alloc(n);
    window[i].zero();
  }
}

void Windows_d::dealloc() {
  if (window == nullptr) return;
  for (std::uint32_t i = 0; i < count(*this); i++) window[i].dealloc();
  delete[] window;
  window = nullptr;
}

void Windows_d::print() const {
  for (std::uint32_t i = 0; i < count(*this); i++) window[i].print();
}

void Windows_d::zero() {
  for (std::uint32_t i = 0; i < count(*this); i++) window[i].zero();
}

Vect_d Windows_d::get(std::uint32_t k) const { return window[k].as_vect(); }

// ---- Shapes ----

void Windows_d::hann_all() {
  for (std::uint32_t i = 1; i < count(*this); i++) window[i].hann(i);
}

void Windows_d::half_hann_all() {
  for (std::uint32_t i = 0; i < count(*this); i++) window[i].half_hann(i);
}

void Windows_d::gauss_all() {
  for (std::uint32_t i = 1; i < count(*this); i++) window[i].gauss(i);
}

// ---- Application ----

void Windows_d::apply(std::uint32_t k, Vect_d v) const { window[k].apply(v); }

void Windows_d::apply_rows(std::uint32_t k, Vects_d m) const {
  // The progress mark, once per call.
  std::printf("+");
  for (std::uint32_t i = 0; i < m.get_rows(); i++) apply(k, m.row[i]);
}

void Windows_d::apply_mean(std::uint32_t k, Vect_d v) { window[k].apply_mean(v); }

void Windows_d::apply_mean(std::uint32_t k, Vect_c c) { window[k].apply_mean(c); }

void Windows_d::apply_mean_rows(std::uint32_t k, Vects_d m) {
  std::printf("+");
  for (std::uint32_t i = 0; i < m.get_rows(); i++) apply_mean(k, m.row[i]);
}

// ---- Files ----

void Windows_d::write_txt(const char* name) const { write_txt_as(*this, name); }
void Windows_d::write_txt(const wchar_t* name) const { write_txt_as(*this, name); }

}  // namespace vectkit
