// Shared by the int, complex and three-dimensional container files, beside
// container_file_internal.h: the checked close in both name widths behind one
// call, and the binary blocks of ints.
#pragma once

#include <cstddef>
#include <cstdio>

#include "vectkit/files/file_close.h"

namespace vectkit::internal {

// file_close or file_close_t by the name's width: a write or close that failed is
// reported once with the name and "write failed". 0, or -1 on any failure.
inline int close_written(std::FILE* fp, const char* name) { return file_close(fp, name); }
inline int close_written(std::FILE* fp, const wchar_t* name) { return file_close_t(fp, name); }

// Reads up to n ints into dst in one block and returns how many whole ones
// arrived. As with read_doubles, the count is first cut to the whole elements a
// seekable file holds, so a torn last element never reaches dst.
inline std::size_t read_ints(std::FILE* fp, int* dst, std::size_t n) {
  if (n == 0) return 0;  // an empty container may have no storage at all
  if (std::fseek(fp, 0, SEEK_END) == 0) {
    long end = std::ftell(fp);
    if (end >= 0) {
      std::size_t whole = static_cast<std::size_t>(end) / sizeof(int);
      if (whole < n) n = whole;
    }
    std::fseek(fp, 0, SEEK_SET);
  }
  return std::fread(dst, sizeof(int), n, fp);
}

// Writes n ints in one block; a failure shows in the stream's error flag, which
// close_written reports.
inline void write_ints(std::FILE* fp, const int* src, std::size_t n) {
  if (n == 0) return;
  std::size_t put = std::fwrite(src, sizeof(int), n, fp);
  (void)put;
}

}  // namespace vectkit::internal
