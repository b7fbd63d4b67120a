// Power-of-two test shared by the transform drivers.
//
// Threads: safe from any thread.
#pragma once

namespace vectkit {

// Returns k when n = 2^k with k >= 1, and 0 for every other n: 0, 1 and all values
// that are not powers of two. The drivers take 0 to mean "no fast path".
int pow2_order(unsigned int n);

}  // namespace vectkit
