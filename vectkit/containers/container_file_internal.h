// Shared by the container file sources, so that each format is written once as a
// template over the name type (const char* or const wchar_t*) and over the element
// type. A writer follows one pattern:
//
//   std::FILE* fp = open(name, Mode::write_text);
//   if (fp == nullptr) return;                     // the open reported it
//   put_param_header(fp);
//   for (i = 0; i < n; i++) {
//     if (std::fprintf(fp, ...) < 0) break;        // the device is full: stop
//   }
//   close_written(fp, name);                       // reports a failed write once
//
// A failed write sets the stream's error flag, which close_written reads; the
// loop stops on the result of the write itself (a negative fprintf, an EOF from
// fputs), which costs nothing where asking ferror per element would lock the
// stream each time. A binary writer calls write_block, a reader read_block.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "platform/file_system.h"
#include "vectkit/files/file_close.h"
#include "vectkit/files/file_open.h"
#include "vectkit/params/param_echo.h"

namespace vectkit {

namespace internal {

// ---- Opening and closing ----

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

// Closes a file a writer opened. A failed write or close is reported once, as
// error_msg2(name, "write failed") or error_msg2_t for a wide name, with the key
// wait; 0 or -1 as file_close. Readers close with plain fclose.
inline int close_written(std::FILE* fp, const char* name) { return file_close(fp, name); }
inline int close_written(std::FILE* fp, const wchar_t* name) { return file_close_t(fp, name); }

// ---- Binary blocks ----

// Writes n elements in one block. A short write sets the stream's error flag,
// which close_written reports.
template <class T>
void write_block(std::FILE* fp, const T* src, std::size_t n) {
  if (n == 0) return;  // an empty container may have no storage at all
  std::size_t put = std::fwrite(src, sizeof(T), n, fp);
  (void)put;
}

// Reads up to n elements into dst and returns how many arrived; the others stay
// as they were. Only whole elements are stored: the bytes of a torn last element
// are dropped, not left in the element they would have landed in. A regular
// file's size says how many elements it holds, so they are read straight into
// dst; a device, a pipe or a stream without a descriptor (whose size says
// nothing) is read through a small buffer until n elements or the end.
template <class T>
std::size_t read_block(std::FILE* fp, T* dst, std::size_t n) {
  if (n == 0) return 0;
  std::int64_t bytes = 0;
  if (regular_file_size(fp, &bytes) == 0) {
    const auto whole = static_cast<std::uint64_t>(bytes) / sizeof(T);
    if (whole < n) n = static_cast<std::size_t>(whole);
    return std::fread(dst, sizeof(T), n, fp);
  }
  constexpr std::size_t kChunk = 4096 / sizeof(T);  // elements per buffered read
  unsigned char buf[kChunk * sizeof(T)];
  std::size_t done = 0;
  while (done < n) {
    const std::size_t want = (n - done < kChunk ? n - done : kChunk) * sizeof(T);
    // fread returns less than asked only at the end of input or on an error.
    const std::size_t got = std::fread(buf, 1, want, fp);
    const std::size_t elements = got / sizeof(T);
    std::memcpy(dst + done, buf, elements * sizeof(T));
    done += elements;
    if (got < want) break;
  }
  return done;
}

// ---- Matrix text ----

// The dimension line of a matrix's text file: "#[cols][rows]".
template <class Matrix>
void put_dimensions(std::FILE* fp, const Matrix& m) {
  std::fprintf(fp, "#[%lu][%lu]\n", static_cast<unsigned long>(m.cols), static_cast<unsigned long>(m.rows));
}

// The decibel table of a matrix whose element (i, j) has the power
// power(m.row[i].vec[j]): 10 log10 of it, raised to 10 log10(floor) where smaller
// (a power of 0 gives -inf and so the floor), each value as "\t%f". The narrow
// form is the transpose, one line per column read across the rows, after the
// parameter header and the dimension line; the wide form has neither and keeps
// the rows as lines.
template <class Matrix, class Name, class Power>
void write_db_as(const Matrix& m, Name name, double floor, Power power) {
  constexpr bool narrow = std::is_same_v<Name, const char*>;
  std::FILE* fp = open(name, Mode::write_text);
  if (fp == nullptr) return;
  if constexpr (narrow) {
    put_param_header(fp);
    put_dimensions(fp, m);
  }
  const double db_floor = 10.0 * std::log10(floor);
  const std::uint32_t lines = narrow ? m.cols : m.rows;
  const std::uint32_t across = narrow ? m.rows : m.cols;
  bool ok = true;  // false from the first failed write on
  for (std::uint32_t a = 0; ok && a < lines; a++) {
    for (std::uint32_t b = 0; ok && b < across; b++) {
      const double d = 10.0 * std::log10(narrow ? power(m.row[b].vec[a]) : power(m.row[a].vec[b]));
      ok = std::fprintf(fp, "\t%f", d < db_floor ? db_floor : d) >= 0;
    }
    ok = ok && std::fputs("\n", fp) != EOF;
  }
  close_written(fp, name);
}

}  // namespace internal

}  // namespace vectkit
