// The per-length table cache each fast transform driver keeps: one length, one work
// area and one table, for each thread its own (the package's tables behind it are
// shared), never released while the thread runs.
#pragma once

#include <cmath>
#include <cstddef>

#include "vectkit/transforms/thread_state_internal.h"

namespace vectkit {

namespace internal {

struct TableCache {
  int length;    // length the arrays were obtained for; 0 = nothing obtained yet
  int* ip;       // package work area; ip[0] = 0 asks the package to rebuild the table
  double* w;     // package table
  double scale;  // the driver's normalisation for `length`, worked out once with it
};

// The lengths with a fast path and a cache entry: powers of two from 2 on, the n
// with pow2_order(n) != 0. Tested here inline, since every call of a driver asks.
inline bool cached_length(unsigned n) { return n >= 2 && (n & (n - 1)) == 0; }

// Sizes of the package's work area (ints) and table (doubles) for each driver's
// length n (for cfft, n complex points).
inline std::size_t dct_work_ints(std::size_t n) {
  return static_cast<std::size_t>(static_cast<unsigned>(std::ceil(std::sqrt(static_cast<double>(n) * 0.5)))) + 2;
}
inline std::size_t dct_table_doubles(std::size_t n) { return 5 * n / 4; }
inline std::size_t rfft_work_ints(std::size_t n) {
  return static_cast<std::size_t>(static_cast<unsigned>(std::sqrt(static_cast<double>(n) * 0.5))) + 2;
}
inline std::size_t rfft_table_doubles(std::size_t n) { return n / 2; }
inline std::size_t cfft_work_ints(std::size_t n) {
  return static_cast<std::size_t>(static_cast<unsigned>(std::sqrt(static_cast<double>(n)))) + 2;
}
inline std::size_t cfft_table_doubles(std::size_t n) { return n / 2; }

// Gives a thread's cache back when the thread ends, leaving it empty.
inline void release_table_cache(void* state) {
  auto& cache = *static_cast<TableCache*>(state);
  if (cache.length != 0) {
    delete[] cache.ip;
    delete[] cache.w;
  }
  cache = {0, nullptr, nullptr, 0.0};
}

// Makes `cache` (the calling thread's) hold arrays for `length`, replacing those of
// another length, sized by the given size functions. Only a change of length
// allocates: a call with the cached length touches nothing. Returns true when the
// arrays are new, so that the caller can work out what it keeps with them.
inline bool table_cache_fit(TableCache& cache, int length, std::size_t (*work_ints)(std::size_t),
                            std::size_t (*table_doubles)(std::size_t)) {
  if (cache.length == length) return false;
  if (cache.length != 0) {
    delete[] cache.ip;
    delete[] cache.w;
  } else {
    release_at_thread_exit(release_table_cache, &cache);
  }
  const std::size_t len = static_cast<std::size_t>(length);
  cache.ip = new int[work_ints(len)];
  cache.w = new double[table_doubles(len)];
  cache.ip[0] = 0;
  cache.length = length;
  return true;
}

}  // namespace internal

}  // namespace vectkit
