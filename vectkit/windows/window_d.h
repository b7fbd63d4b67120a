// Window_d: a vector of window weights multiplied into signals before a transform.
// It is a Vect_d with the width the window was sized or shaped for; passed where a
// Vect_d is expected, it is its Vect_d part. Every Vect_d operation applies to it:
// dealloc, print and scale are the Vect_d ones (dealloc leaves width as it was).
//
// Like Vect_d it is a plain record without a destructor; copies share the weights.
// Nothing checks a count: the shapes stay within the storage given to alloc, and a
// window is applied only to vectors no longer than its own num.
//
// Threads: safe from several threads on distinct records. One window may be
// applied (apply, apply_rows) from several threads at once, as that only reads
// the weights; every other member writes the record and is for one thread at a
// time.
#pragma once

#include <cstdint>

#include "vectkit/containers/vect_d.h"

namespace vectkit {

struct Vect_c;
struct Vects_d;

struct Window_d : Vect_d {
  // The width the window was sized (alloc) or shaped (gauss) for: hann writes its
  // trailing zeros up to it, and the bank's file writes this many values.
  std::int32_t width = 0;

  // ---- Life cycle ----

  // width = n, then storage for n weights (uninitialised) and num = n, as
  // Vect_d::alloc: storage held before is not given back.
  void alloc(std::int32_t n);
  // Every weight 0.0.
  void zero();

  // ---- Shapes ----
  // Each writes the first n weights (n within the storage); 2 pi is
  // 6.283185307179586 throughout.

  // Raised cosine 0.5 (1 - cos(2 pi (i + 0.5) / (n + 1))) for i < n, then 0.0 for
  // n <= i < width. The n + 1 and the half sample make it slightly asymmetric;
  // width is kept, so a window sized wider ends in zeros (num is not consulted).
  void hann(std::uint32_t n);
  // Falling half cosine (cos(2 pi i / n * 0.5) + 1) * 0.5 for i < n: 1 at i = 0,
  // towards 0 at the end. Weights from n on and width are left as they were.
  void half_hann(std::uint32_t n);
  // Gaussian: width = n, all num weights 0.0, then for i < n
  // exp(-x * x * 0.5) with x = (i - n / 2) / sigma, sigma = n / 14 and n / 2 the
  // truncated integer half: the peak 1.0 sits at n / 2 and the ends lie 7 sigma
  // from it (half a sample left of the middle for odd n).
  void gauss(std::uint32_t n);

  // ---- Application ----
  // The operands are by value: the weights go into the caller's elements. Each
  // needs this window to hold at least as many weights as the operand's num.

  // v.vec[i] *= vec[i] for i < v.num.
  void apply(Vect_d v) const;
  // Real parts only: re(c.vec[i]) *= vec[i] for i < c.num; imaginary parts kept.
  void apply(Vect_c c) const;
  // apply(m.row[i]) for every row of m.
  void apply_rows(Vects_d m) const;
  // Windows v and removes its window-weighted mean: v[i] becomes
  // w[i] (x[i] - mu), mu = sum w[k]^2 x[k] / sum w[k]^2, so the result is
  // orthogonal to the window. The divisor is this window's power over its own
  // num, left in its stat_pow. A window of power 0 (all weights zero) makes w (x -
  // mu) zero for every mu: the mean step is skipped and v is left as the windowed
  // zeros, not 0/0.
  void apply_mean(Vect_d v);
  // The same on the real parts of c (mu from the real parts); the imaginary parts
  // are never touched, with a window of power 0 too.
  void apply_mean(Vect_c c);

  // ---- Files ----

  // The Vect_d text file: the parameter header, "#[%lu]\n" with num, then
  // "%.30f\n" per weight, in both name widths (width is not written). A file that
  // cannot be created is reported by the open and nothing is written; a failed
  // write or close is reported once ("write failed") by the checked close.
  void write_txt(const char* name) const;
  void write_txt(const wchar_t* name) const;

  // ---- Access ----

  std::int32_t get_width() const { return width; }
  // The Vect_d part, sharing the weights.
  Vect_d as_vect() const { return *this; }
  // Weight i; i is not checked.
  double get(std::uint32_t i) const { return vec[i]; }
};

}  // namespace vectkit
