// Shared by the container file sources, so that each format is written once as a
// template over the name type (const char* or const wchar_t*) and over the element
// type. A writer follows one pattern:
//
//   std::FILE* fp = open(name, Mode::write_text);
//   if (fp == nullptr) return false;               // the open reported it
//   const WriteBuffer buffer(fp, bytes_of(...));   // for many values
//   put_param_header(fp);
//   for (i = 0; i < n; i++) {
//     if (std::fprintf(fp, ...) < 0) break;        // the device is full: stop
//   }
//   return close_written(fp, name) == 0;           // reports a failed write once
//
// A failed write sets the stream's error flag, which close_written reads; the
// loop stops on the result of the write itself (a negative fprintf, an EOF from
// fputs), which costs nothing where asking ferror per element would lock the
// stream each time. A binary writer calls write_block, a reader read_block; the
// matrices' binary files go through write_matrix_bin and read_matrix_bin. Every
// writer returns true when all its writes and its close succeeded.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>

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

// A stream buffer of its own for a writer of many values, declared right after
// the open so that it outlives the close that flushes it. stdio's buffer is the
// file system's block, 4 KiB here, and a matrix whose rows are views (the power
// view, a reshape) is written a row at a time: vectkit-features made one write
// call per row of its .npy files. With 256 KiB it ran 14 % faster on one worker
// and on fifteen (1 MiB measured the same, 64 KiB slower on fifteen), and a
// 1000 x 1000 write_txt 10 % faster.
// `bytes` is what the file will hold, or a lower bound for text; a file of
// 64 KiB or less keeps stdio's buffer, as does one when the block cannot be had.
class WriteBuffer {
 public:
  WriteBuffer(std::FILE* fp, std::uint64_t bytes) {
    constexpr std::uint64_t kLargest = std::uint64_t{1} << 18;
    if (bytes <= kLargest / 4) return;
    const auto size = static_cast<std::size_t>(bytes < kLargest ? bytes : kLargest);
    block_ = new (std::nothrow) char[size];
    if (block_ != nullptr && std::setvbuf(fp, block_, _IOFBF, size) != 0) {
      delete[] block_;
      block_ = nullptr;
    }
  }
  WriteBuffer(const WriteBuffer&) = delete;
  WriteBuffer& operator=(const WriteBuffer&) = delete;
  ~WriteBuffer() { delete[] block_; }

 private:
  char* block_ = nullptr;
};

// The values of a rows x cols matrix times `each` bytes, for WriteBuffer.
inline std::uint64_t bytes_of(std::uint32_t rows, std::uint32_t cols, std::size_t each) {
  return std::uint64_t{rows} * cols * each;
}

// ---- Sizing a record from a file ----

// A matrix of no columns holds no numbers for its file to bear its rows out, yet
// each row costs a row record: the readers that size a matrix by the file's shape
// (load_txt, read_npy) refuse more empty rows than this. Without the bound a
// 128-byte .npy header of shape (4000000000, 0) asked for 4e9 row records (some
// 200 GB) and ended the process in the allocator.
inline constexpr std::uint32_t kMaxEmptyRows = 1u << 16;

// The report of a shape the file bears out but memory cannot hold.
inline constexpr const char* kNoMemory = "too large for the memory there is";

// ---- Binary blocks ----

// Writes n elements in one block; false when fewer went out. A short write sets
// the stream's error flag, which close_written reports.
template <class T>
bool write_block(std::FILE* fp, const T* src, std::size_t n) {
  if (n == 0) return true;  // an empty container may have no storage at all
  return std::fwrite(src, sizeof(T), n, fp) == n;
}

// Reads elements of T from one stream into one destination after another. The
// bytes land in a scratch block first and only whole elements are copied out, so
// an input that ends inside an element leaves that element as it was, even when
// the file shrinks while it is read: no size taken beforehand is trusted. fread
// gives fewer bytes than asked only at the end of the input or on an error, and
// either ends the reading.
template <class T>
class ElementReader {
 public:
  // `expected` bounds the scratch block: no more than that many elements are read.
  ElementReader(std::FILE* fp, std::size_t expected)
      : fp_(fp), chunk_(expected < kChunk ? expected : kChunk), scratch_(new unsigned char[chunk_ * sizeof(T)]) {}
  ~ElementReader() { delete[] scratch_; }
  ElementReader(const ElementReader&) = delete;
  ElementReader& operator=(const ElementReader&) = delete;

  // Fills dst[0 .. n) from the input and returns how many elements arrived; the
  // others stay as they were. Fewer than n means the input has ended, and every
  // later call returns 0.
  std::size_t read(T* dst, std::size_t n) {
    std::size_t done = 0;
    while (!ended_ && done < n) {
      const std::size_t want = (n - done < chunk_ ? n - done : chunk_) * sizeof(T);
      const std::size_t got = std::fread(scratch_, 1, want, fp_);
      const std::size_t whole = got / sizeof(T);
      std::memcpy(dst + done, scratch_, whole * sizeof(T));
      done += whole;
      ended_ = got < want;
    }
    return done;
  }

 private:
  // Elements per read: 64 KiB stays in the caches for the copy out and below the
  // allocator's mmap threshold, so a call takes no fresh pages. The copy has its
  // price: a 1000 x 1000 matrix read from the page cache takes about 1.8 times
  // one plain fread (containers_bench, file/read_bin against plain/fread), and
  // 256 KiB or 1 MiB blocks measured no better.
  static constexpr std::size_t kChunk = std::size_t{65536} / sizeof(T);
  std::FILE* fp_;
  std::size_t chunk_;  // elements the scratch block holds
  unsigned char* scratch_;
  bool ended_ = false;  // the input gave out: nothing more is read
};

// Reads up to n elements into dst and returns how many arrived (see ElementReader).
template <class T>
std::size_t read_block(std::FILE* fp, T* dst, std::size_t n) {
  if (n == 0) return 0;
  ElementReader<T> reader(fp, n);
  return reader.read(dst, n);
}

// ---- Matrix binary ----

// Calls f(first, count) for each run of a matrix's rows that follow one another
// in memory, cols elements from each row, row 0 first, and stops early when f
// returns false. A matrix as size lays it out is one run, its whole buffer; once
// its views are moved or narrowed (a reshape, the power view of the DCT records)
// the rows are runs of their own, and a binary file then holds what the rows
// show, exactly as a text file does.
template <class Matrix, class F>
void for_each_run(const Matrix& m, F f) {
  if (m.row == nullptr || m.rows == 0 || m.cols == 0) return;
  auto* first = m.row[0].vec;
  std::size_t count = m.cols;
  for (std::uint32_t i = 1; i < m.rows; i++) {
    if (m.row[i].vec == first + count) {
      count += m.cols;
      continue;
    }
    if (!f(first, count)) return;
    first = m.row[i].vec;
    count = m.cols;
  }
  f(first, count);
}

// The binary file of a matrix: rows * cols elements, row after row. Returns true
// when every write and the close succeeded.
template <class Matrix, class Name>
bool write_matrix_bin(const Matrix& m, Name name) {
  std::FILE* fp = open(name, Mode::write_bin);
  if (fp == nullptr) return false;  // the open reported it
  const WriteBuffer buffer(fp, bytes_of(m.rows, m.cols, sizeof(*m.row[0].vec)));
  for_each_run(m, [fp](const auto* first, std::size_t count) { return write_block(fp, first, count); });
  return close_written(fp, name) == 0;
}

// Fills the matrix's rows, row after row, from a binary file; a shorter file
// fills the leading whole elements and leaves the rest as they were.
template <class Matrix, class Name>
void read_matrix_bin(Matrix& m, Name name) {
  std::FILE* fp = open(name, Mode::read_bin);
  if (fp == nullptr) return;
  using T = std::remove_pointer_t<decltype(m.row[0].vec)>;
  ElementReader<T> reader(fp, static_cast<std::size_t>(m.rows) * m.cols);
  for_each_run(m, [&reader](T* first, std::size_t count) { return reader.read(first, count) == count; });
  file_close_read(fp);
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
// the rows as lines. True when every write and the close succeeded.
template <class Matrix, class Name, class Power>
bool write_db_as(const Matrix& m, Name name, double floor, Power power) {
  constexpr bool narrow = std::is_same_v<Name, const char*>;
  std::FILE* fp = open(name, Mode::write_text);
  if (fp == nullptr) return false;
  const WriteBuffer buffer(fp, bytes_of(m.rows, m.cols, 9));  // "\t%f" at least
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
  return close_written(fp, name) == 0;
}

}  // namespace internal

}  // namespace vectkit
