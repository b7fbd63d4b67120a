// Entry point for bench/dct_scipy.py, which loads this module with ctypes and times
// our dct on a batch of rows against scipy.fft.dct on the same rows, alternating
// the two in one process.
#include "vectkit/transforms/dct.h"

// What the Python side declares with ctypes.
extern "C" {
int vk_dct_rows(int dir, double* rows, int n, int count);
}

extern "C" {

// dct(dir, ...) in place on each of `count` rows of n doubles, stored one after
// another. Returns 0, or -1 when a row's call rejects `dir` (the later rows are
// left as they were).
int vk_dct_rows(int dir, double* rows, int n, int count) {
  for (int r = 0; r < count; r++) {
    double* row = rows + static_cast<long>(r) * n;
    if (vectkit::dct(dir, row, row, n) != 0) return -1;
  }
  return 0;
}

}  // extern "C"
