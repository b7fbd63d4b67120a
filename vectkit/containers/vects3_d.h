// Vects3_d: a three-dimensional array of doubles held as `planes` matrices, each
// an ordinary Vects_d of rows x cols with its own row array and buffer. Element
// (p, r, c) is plane[p].row[r].vec[c]. A plain record like the others: copies
// share everything and nothing is freed automatically.
//
// Thread-compatible: several threads may work on distinct records at once; one
// record (and every copy sharing its elements) needs outside locking.
#pragma once

#include <cstdint>

#include "vectkit/containers/vects_d.h"

namespace vectkit {

struct Vects3_d {
  std::uint32_t planes;  // number of planes
  std::uint32_t rows;    // rows of every plane
  std::uint32_t cols;    // columns of every plane
  Vects_d* plane;        // the planes, or null

  Vects3_d() : planes(0), rows(0), cols(0), plane(nullptr) {}

  // Innermost dimension first. Gives back what the record held (dealloc), sets
  // the three counts, then sizes `planes` matrices of cols x rows, each with its
  // own fresh, uninitialised buffer. 0 planes, rows or columns make a valid,
  // empty array.
  void size(std::uint32_t cols, std::uint32_t rows, std::uint32_t planes);
  // Gives back every plane's buffer and row array, then the plane array; plane =
  // null, the counts kept. Does nothing on a record that holds nothing.
  void dealloc();
  std::uint32_t get_planes() const { return planes; }
  std::uint32_t get_rows() const { return rows; }
  std::uint32_t get_cols() const { return cols; }
  void fill(double x);   // every element of every plane
  void scale(double x);  // every element of every plane times x

  // Text files. The writer opens through file_open / file_open_t, puts the
  // parameter header and a dimension line, then for each plane and each of its
  // rows every element as "%.30f\t" and "\n", with "#\n" after each plane. The
  // dimension line differs by name width: "#[%lu][%lu]-[%lu]\n" with cols, rows,
  // planes for a narrow name, "#[%lu]-[%lu][%lu]\n" with planes, cols, rows for a
  // wide one. A write that cannot create its file writes nothing; one that fails
  // on the way is reported once through error_msg2 / error_msg2_t with the name
  // and "write failed". Returns true when every write and the close succeeded,
  // false when it could not create its file or lost part of it.
  bool write_txt(const char* name) const;
  bool write_txt(const wchar_t* name) const;
  // Reads planes * rows * cols numbers with read_double, plane by plane and row by
  // row, skipping every '#' comment; missing numbers read as 0. There is no narrow
  // twin. A file file_open_t cannot open leaves the array as it was.
  void read_txt(const wchar_t* name);
};

}  // namespace vectkit
