// Real and complex FFT drivers, and the two-dimensional real FFT.
//
// Direction codes of every driver: 1 forward, -1 inverse, 0 nothing (returns 0 and
// touches nothing), any other value rejected (returns -1, touches nothing).
// In-place use (src == dst) is the rule. When the arrays differ, src is work space
// and both hold the result afterwards.
//
// Threads: every function here is safe from any thread, on any lengths at once.
// Each thread has its own table caches (one length per driver) over tables that
// all threads share.
#pragma once

namespace vectkit {

// Real FFT of n values, n a power of two >= 2. Forward leaves the packed spectrum
// (2/n) sum_j x[j] exp(+2 pi i j k / n): [0] = R[0], [1] = R[n/2], [2k] = R[k],
// [2k+1] = I[k] for 0 < k < n/2. Inverse takes that packing back to the n values.
// Returns 0, or -1 for a rejected `dir`. Any other n (0, 1, non-powers of two)
// silently does nothing and returns 0.
int rfft(int dir, double* src, double* dst, int n);

// rfft along every line of `rows` x `cols` values (element (r, c) at r*cols + c),
// then along every column of the packed lines, as if they were real data: the
// composition, not a two-dimensional complex spectrum. Returns 0, or -1 for a
// rejected `dir`. Allocates one scratch line per call.
int rfft2d(int dir, double* src, double* dst, int cols, int rows);

// Unitary complex FFT of N values (2N doubles, re/im interleaved), N a power of two
// >= 2: forward X[k] = N^-1/2 sum_j x[j] exp(-2 pi i j k / N), inverse with +.
// Returns 0, or -1 for a rejected `dir`; any other N silently does nothing.
int cfft(int dir, double* src, double* dst, int N);

}  // namespace vectkit
