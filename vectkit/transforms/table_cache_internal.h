// The per-length table cache each fast transform driver keeps: one length, one work
// area and one table, process-wide, unsynchronised and never released.
#pragma once

#include <cstddef>

namespace vectkit::internal {

struct TableCache {
  int length;  // length the arrays were obtained for; 0 = nothing obtained yet
  int* ip;     // package work area; ip[0] = 0 asks the package to rebuild the table
  double* w;   // package table
};

// Makes `cache` hold arrays for `length`, replacing those of another length, sized
// by the package's size functions for its own length argument `package_length`.
// Only a change of length allocates: a call with the cached length touches nothing.
inline void table_cache_fit(TableCache& cache, int length, int package_length, std::size_t (*work_ints)(int),
                            std::size_t (*table_doubles)(int)) {
  if (cache.length == length) return;
  if (cache.length != 0) {
    delete[] cache.ip;
    delete[] cache.w;
  }
  cache.ip = new int[work_ints(package_length)];
  cache.w = new double[table_doubles(package_length)];
  cache.ip[0] = 0;
  cache.length = length;
}

}  // namespace vectkit::internal
