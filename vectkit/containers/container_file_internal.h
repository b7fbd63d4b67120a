// Shared by the container file sources: the guarded opens in both name widths
// behind one call, so each format is written once as a template over the name
// type, and the binary block read that stores whole elements only.
#pragma once

#include <cstddef>
#include <cstdio>

#include "vectkit/files/file_open.h"

namespace vectkit::internal {

enum class Mode { read_text, write_text, read_bin, write_bin };

// file_open with "r", "w", "rb" or "wb": a missing file opened for reading ends
// the process there; a write that fails after the directory walk gives null.
inline std::FILE* open(const char* name, Mode mode) {
  static const char* const kModes[] = {"r", "w", "rb", "wb"};
  return file_open(name, kModes[static_cast<int>(mode)]);
}

// file_open_t with the same modes: every failure, reading included, is reported
// on the console after a key wait and gives null.
inline std::FILE* open(const wchar_t* name, Mode mode) {
  static const wchar_t* const kModes[] = {L"r", L"w", L"rb", L"wb"};
  return file_open_t(name, kModes[static_cast<int>(mode)]);
}

// Reads up to n doubles into dst in one block. fread would leave the leading
// bytes of a torn last element in dst, changing an element the file does not
// hold; so on a seekable stream the count is cut to the whole elements present.
inline void read_doubles(std::FILE* fp, double* dst, std::size_t n) {
  if (n == 0) return;  // an empty container may have no storage at all
  if (std::fseek(fp, 0, SEEK_END) == 0) {
    long end = std::ftell(fp);
    if (end >= 0) {
      std::size_t whole = static_cast<std::size_t>(end) / sizeof(double);
      if (whole < n) n = whole;
    }
    std::fseek(fp, 0, SEEK_SET);
  }
  std::size_t got = std::fread(dst, sizeof(double), n, fp);
  (void)got;  // a short read is the file's length: the rest stays as it was
}

// Writes n doubles in one block; the result is not reported (writers return nothing).
inline void write_doubles(std::FILE* fp, const double* src, std::size_t n) {
  if (n == 0) return;
  std::size_t put = std::fwrite(src, sizeof(double), n, fp);
  (void)put;
}

}  // namespace vectkit::internal
