// Orthonormal DCT drivers: DCT-II forward, DCT-III inverse, in one and two dimensions,
// the direct O(n^2) evaluation, and the DCT matrix.
//
// Direction codes of every driver: 1 forward, -1 inverse, 0 nothing (returns 0 and
// touches nothing), any other value rejected (returns -1, touches nothing).
// In-place use (src == dst) is the rule. When the arrays differ, src is work space.
//
// Threads: every function here is safe from any thread, on any lengths at once.
#pragma once

namespace vectkit {

// Orthonormal DCT of n values:
//   forward X[k] = sqrt(2/n) c_k sum_j x[j] cos(pi k (2j+1) / 2n),
//   inverse x[j] = sqrt(2/n) sum_k c_k X[k] cos(pi k (2j+1) / 2n),
// with c_0 = sqrt(0.5), c_k = 1 otherwise. Returns 0, or -1 for a rejected `dir`;
// length 0 returns 0 before `dir` is looked at. Power-of-two n go through the FFT
// package with a cached table (the first call of a new length rebuilds it); the
// result is left in src and copied to dst. Other n >= 2 take an O(n log n) path
// with dct_direct's conventions (0.7071067812 for c_0, src left as dct_direct
// leaves it) and a plan kept per length, a few lengths at a time: a call on a kept
// length allocates nothing. n = 1 uses dct_direct. Each thread has its own cache
// and scratch over tables that all threads share, so what is said of the cache
// holds for each thread: its first call of a length pays for its cache and
// scratch (and for the tables when no thread has built them yet).
int dct(int dir, double* src, double* dst, int n);

// Separable DCT of `rows` lines of `cols` values (element (r, c) at r*cols + c):
// dct along every line from src into dst, then along every column of dst.
// Returns 0, or -1 for a rejected `dir`. Allocates one scratch line per call; with
// cols != rows the cached table is rebuilt twice per call.
int dct2d(int dir, double* src, double* dst, int cols, int rows);

// The O(n^2) DCT with the same definition as dct, angles accumulated step by step
// and 0.7071067812 for sqrt(0.5). Forward leaves src unchanged; inverse multiplies
// src[0] by 0.7071067812 before use. src == dst is safe. Other `dir` values and
// n = 0 do nothing. Allocates a scratch array of n doubles per call.
void dct_direct(int dir, double* src, double* dst, int n);

// Newly allocated n*n row-major matrix M (owned by the caller, freed with delete[])
// such that M times a column vector is the forward (dir 1) or inverse (dir -1)
// orthonormal DCT. Any other `dir` returns the array with its elements unset.
double* dct_matrix(int dir, int n);

}  // namespace vectkit
