// The two-dimensional drivers, dct2d and rfft2d: one algorithm over the
// one-dimensional driver of their kind.
#pragma once

#include <algorithm>
#include <cstddef>

namespace vectkit::internal {

// Runs `driver` along every line of `rows` x `cols` values (line after line, in
// place or from src to dst), then along every column, gathered into a scratch line
// and scattered back. The one-dimensional results are not looked at. With
// cols != rows each call rebuilds the driver's table cache twice: at the first line
// and at the first column.
inline int separable_2d(int (*driver)(int, double*, double*, int), int dir, double* src, double* dst, int cols,
                        int rows) {
  if (dir == 0) return 0;
  if (dir != 1 && dir != -1) return -1;
  if (cols < 0 || rows < 0) return -1;  // refused before anything is touched
  const std::size_t ncols = static_cast<std::size_t>(cols);
  const std::size_t nrows = static_cast<std::size_t>(rows);
  double* line = new double[std::max(ncols, nrows)];
  for (std::size_t r = 0; r < nrows; ++r) driver(dir, src + r * ncols, dst + r * ncols, cols);
  for (std::size_t c = 0; c < ncols; ++c) {
    for (std::size_t r = 0; r < nrows; ++r) line[r] = dst[c + r * ncols];
    driver(dir, line, line, rows);
    for (std::size_t r = 0; r < nrows; ++r) dst[c + r * ncols] = line[r];
  }
  delete[] line;
  return 0;
}

}  // namespace vectkit::internal
