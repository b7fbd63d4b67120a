// The DCT for lengths that are not powers of two, in O(n log n): up to 33 values
// as two folded matrix products; longer ones by Makhoul's reordering onto a real
// DFT of n points, done as a complex FFT of n/2 points (even n), as a two-factor
// transform of real rows (odd n with two factors, coprime or of a prime power),
// or as a complex FFT of n points (other odd n). The FFTs are mixed-radix
// Stockham FFTs over radices 2, 3, 4, 5, 7, 11, 13 and odd primes up to 31; a
// larger prime factor takes a direct DFT (up to 53, or 89 on real inputs), Rader's
// convolution of p - 1 or Bluestein's (mixed_radix_fft_internal.h).
//
// Plans (factors, twiddles) are built on the first call of a length, shared by all
// threads and kept in a small process-wide store (the least recently used one
// gives way to a new length); each thread also keeps the few it used last, and its
// own scratch, so a call on a length the thread has run lately takes no lock and
// allocates nothing. Safe from any thread.
#pragma once

namespace vectkit {

namespace internal {

// Orthonormal DCT of n values with dct_direct's conventions, for any n >= 2:
// dir 1 is the DCT-II, then index 0 times 0.7071067812; dir -1 first multiplies
// index 0 by 0.7071067812, then the DCT-III; both scaled by sqrt(2/n). The results
// go to dst; src is read whole before dst is written, so src == dst is safe. When
// they differ, src is left as dct_direct leaves it: unchanged going forward, its
// first value times 0.7071067812 going back. Any dir other than 1 and -1, and
// n < 2, do nothing.
void any_length_dct(int dir, double* src, double* dst, int n);

}  // namespace internal

}  // namespace vectkit
