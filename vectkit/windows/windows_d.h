// Windows_d: a bank of windows, one per width. Window i of a bank of n has room for
// n weights and, once shaped, a shape i weights wide followed by zeros, so a caller
// windowing signals of varying length picks the window by the length. The bank
// owns its array and, through each window, the weights; like every container it
// has no destructor.
//
// Nothing is checked: a window index k stays below num, and window k is applied
// only to vectors of at most num values.
//
// Threads: safe from several threads on distinct banks; one bank is for one
// thread at a time, as apply_mean leaves the window's power in that window's
// record.
#pragma once

#include <cstdint>

#include "vectkit/windows/window_d.h"

namespace vectkit {

struct Vect_c;
struct Vects_d;

struct Windows_d {
  std::int32_t num = 0;        // number of windows
  Window_d* window = nullptr;  // the num windows, or null

  // ---- Life cycle ----

  // num = n and a new array of n windows, each with num = width = n and all
  // weights 0.0. A bank held before is not given back.
  void build(std::int32_t n);
  // Gives back every window's weights, then the array. num is kept; the handle is
  // nulled, so a second dealloc (or one on a bank never built) does nothing. The
  // bank must be built again before any other use.
  void dealloc();
  // Window after window, each by the Vect_d listing of its num weights.
  void print() const;
  // Every weight of every window 0.0.
  void zero();
  // Window k's Vect_d part, sharing its weights.
  Vect_d get(std::uint32_t k) const;

  // ---- Shapes ----
  // Window 0 of a shaped bank holds no shape: apply_mean with it leaves the vector
  // all zero (see Window_d::apply_mean).

  // window[i].hann(i) for i = 1 .. num - 1; every width stays num. Window 0 is
  // left as it was.
  void hann_all();
  // window[i].half_hann(i) for i = 0 .. num - 1 (window 0 gets nothing written).
  void half_hann_all();
  // window[i].gauss(i) for i = 1 .. num - 1, so window i's width becomes i. Window
  // 0 is left as it was, width num included.
  void gauss_all();

  // ---- Application ----
  // Operands by value: the weights go into the caller's elements.

  // window[k].apply(v).
  void apply(std::uint32_t k, Vect_d v) const;
  // Prints one "+" (no line feed) on standard output, then window k on every row.
  void apply_rows(std::uint32_t k, Vects_d m) const;
  // window[k].apply_mean(v); window k's stat_pow keeps its power.
  void apply_mean(std::uint32_t k, Vect_d v);
  // window[k].apply_mean(c): the real parts only.
  void apply_mean(std::uint32_t k, Vect_c c);
  // Prints one "+" (no line feed) on standard output, then apply_mean on every row.
  void apply_mean_rows(std::uint32_t k, Vects_d m);

  // ---- Files ----

  // The whole bank as text: the parameter header, "#[%lu]\n" with num, then per
  // window "#[%lu]\n" with its width, width lines "%.30f\n" and a "#\n" line. Both
  // name widths write the same text. A file that cannot be created is reported
  // by the open and nothing is written; a failed write or close is reported once
  // ("write failed") by the checked close. No reader exists for this file.
  void write_txt(const char* name) const;
  void write_txt(const wchar_t* name) const;
};

}  // namespace vectkit
