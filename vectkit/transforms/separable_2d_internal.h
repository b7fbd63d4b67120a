// The two-dimensional drivers, dct2d and rfft2d: one algorithm over the
// one-dimensional driver of their kind.
#pragma once

#include <algorithm>
#include <cstddef>

#include "vectkit/threads/thread_pool.h"
#include "vectkit/threads/thread_pool_internal.h"

namespace vectkit {

namespace internal {

// The calling thread's scratch line for the two-dimensional drivers, at least
// `doubles` long. It grows to the longest a thread has asked for and is kept until
// the thread ends, so a repeated shape allocates nothing.
double* separable_line(std::size_t doubles);

// The one-dimensional driver of a kind, `driver(dir, src, dst, n)`, and its batch
// form, `batch(dir, a, count, dist, stride, n, line)`: `count` transforms of length
// n in place, transform t at a + t * dist with element stride `stride`, the same
// results as the driver on each, gathered through the scratch `line` (room for
// four transforms) where the stride asks for it. The batch takes only the lengths of the driver's fast path
// and returns false for any other, which then go through the driver one by one.
struct Axis {
  int (*driver)(int, double*, double*, int);
  bool (*batch)(int, double*, std::size_t, std::size_t, std::size_t, int, double*);
};

// Runs the driver's transform along every line of `rows` x `cols` values (line
// after line, from src into dst), then along every column of dst, gathered into a
// scratch line and scattered back. The one-dimensional results are not looked at.
// On the fast path the lines are computed in src and copied to dst, as the driver
// does for each; with cols != rows each call rebuilds the driver's table cache
// twice: at the lines and at the columns.
//
// The lines, then the columns, are split over the threads of set_threads in runs
// that start on multiples of four: the batches group their transforms four at a
// time from the first of each call, so every transform is grouped, and rounded,
// as in one call over all of them. Each thread has its own scratch.
inline int separable_2d(const Axis& axis, int dir, double* src, double* dst, int cols, int rows) {
  if (dir == 0) return 0;
  if (dir != 1 && dir != -1) return -1;
  if (cols < 0 || rows < 0) return -1;  // refused before anything is touched
  const std::size_t ncols = static_cast<std::size_t>(cols);
  const std::size_t nrows = static_cast<std::size_t>(rows);
  // A transform costs about ten multiplications per element.
  const std::size_t work = 10 * ncols * nrows;
  // Room for four gathered columns: the batches take them four at a time.
  const std::size_t scratch = 4 * std::max(ncols, nrows);
  // A job split_rows would leave whole on this thread takes the straight route:
  // the same calls over all lines and columns, without the split's bookkeeping,
  // which cost a 64-value transform a fifth of its time.
  if (work < 2 * kMinRunWork || get_threads() <= 1) {
    double* line = separable_line(scratch);
    if (axis.batch(dir, src, nrows, ncols, 1, cols, line)) {
      if (dst != src) std::copy(src, src + nrows * ncols, dst);
    } else {
      for (std::size_t r = 0; r < nrows; ++r) axis.driver(dir, src + r * ncols, dst + r * ncols, cols);
    }
    if (!axis.batch(dir, dst, ncols, 1, ncols, rows, line)) {
      for (std::size_t c = 0; c < ncols; ++c) {
        for (std::size_t r = 0; r < nrows; ++r) line[r] = dst[c + r * ncols];
        axis.driver(dir, line, line, rows);
        for (std::size_t r = 0; r < nrows; ++r) dst[c + r * ncols] = line[r];
      }
    }
    return 0;
  }
  // A thread runs its runs one after another, so each takes its thread's line.
  split_rows(nrows, work, 4, [&](std::size_t first, std::size_t last) {
    double* line = separable_line(scratch);
    double* from = src + first * ncols;
    double* to = dst + first * ncols;
    if (axis.batch(dir, from, last - first, ncols, 1, cols, line)) {
      if (to != from) std::copy(from, from + (last - first) * ncols, to);
    } else {
      for (std::size_t r = first; r < last; ++r) axis.driver(dir, src + r * ncols, dst + r * ncols, cols);
    }
  });
  split_rows(ncols, work, 4, [&](std::size_t first, std::size_t last) {
    double* line = separable_line(scratch);
    if (axis.batch(dir, dst + first, last - first, 1, ncols, rows, line)) return;
    for (std::size_t c = first; c < last; ++c) {
      for (std::size_t r = 0; r < nrows; ++r) line[r] = dst[c + r * ncols];
      axis.driver(dir, line, line, rows);
      for (std::size_t r = 0; r < nrows; ++r) dst[c + r * ncols] = line[r];
    }
  });
  return 0;
}

}  // namespace internal

}  // namespace vectkit
