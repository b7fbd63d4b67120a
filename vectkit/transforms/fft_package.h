// The FFT package under the transform drivers: three unscaled in-place transforms of
// power-of-two length on arrays of doubles. Each call takes an integer work area `ip`
// and a double table `w` that belong to the caller and persist between calls, sized
// for the call's length n as follows (N = n2 / 2 complex points for complex_dft):
//   complex_dft        (unsigned)sqrt(N) + 2 ints,           N / 2 doubles;
//   real_dft           (unsigned)sqrt(n * 0.5) + 2 ints,      n / 2 doubles;
//   cosine_transform   (unsigned)ceil(sqrt(n * 0.5)) + 2 ints, 5 n / 4 doubles.
// A call reads and writes nothing beyond those sizes. ip[0] = 0 asks the package to
// prepare for the call's length; what it prepares (plans, twiddles, scratch) it keeps
// in a store of its own, one entry per length, built on the first call of a length
// and kept for the life of the process; only the scratch the transforms write is
// each thread's own. So only a thread's first call of a length allocates.
//
// Threads: safe from any thread, on any lengths at once; calls that run at the same
// time need work areas of their own, since each writes its marker in ip[0].
//
// Two builds provide these functions: our own FFT (fft_package.cpp and the fft_*.cpp
// files beside it) and, with the CMake option VECTKIT_FFTW, FFTW3 re-packed to the
// same definitions (fft_package_fftw.cpp). Callers cannot tell them apart beyond
// rounding.
#pragma once

namespace vectkit {

// Complex DFT of N = n2/2 interleaved values (re, im at 2k, 2k+1):
//   a[k] <- sum_j a[j] * exp(sign * 2*pi*i * j*k / N),  0 <= k < N.
// N is a power of two, N >= 1; `sign` is +1 or -1. No scaling.
void complex_dft(int n2, int sign, double* a, int* ip, double* w);

// Real DFT of n values, n a power of two >= 2.
// sign +1: with R[k] = sum_j a[j] cos(2 pi j k / n), I[k] = sum_j a[j] sin(2 pi j k / n),
//   stores a[0] = R[0], a[1] = R[n/2], a[2k] = R[k], a[2k+1] = I[k] (0 < k < n/2).
// sign -1: reads that packing and stores
//   a[j] = (R[0] + R[n/2] cos(pi j)) / 2 + sum_{0<k<n/2} (R[k] cos + I[k] sin)(2 pi j k / n),
//   so that sign -1 after sign +1 gives back n/2 times the input.
void real_dft(int n, int sign, double* a, int* ip, double* w);

// Cosine transform of n values, n a power of two >= 2.
// sign -1 (DCT-II): a[k] <- sum_j a[j] cos(pi (j + 1/2) k / n).
// sign +1 (DCT-III): a[k] <- sum_j a[j] cos(pi j (k + 1/2) / n).
// DCT-III of a DCT-II result with a[0] halved gives back n/2 times the input.
void cosine_transform(int n, int sign, double* a, int* ip, double* w);

}  // namespace vectkit
