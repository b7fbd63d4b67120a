// Vects_i: a matrix of 32-bit ints held as rows, built like Vects_d. Every row is
// a Vect_i viewing one contiguous buffer, row after row; the buffer is owned
// through row 0. Copies share the row records and the buffer.
//
// Where it differs from Vects_d: size gives the earlier storage back first, and
// reshape sets the counts before it narrows the rows. Conversions from doubles
// round half up as floor(x + 0.5).
//
// Thread-compatible: several threads may work on distinct records at once; one
// record (and every copy sharing its elements) needs outside locking.
#pragma once

#include <cstdint>

#include "vectkit/containers/vect_i.h"

namespace vectkit {

struct Vects_c;
struct Vects_d;

struct Vects_i {
  std::uint32_t rows;  // number of rows
  std::uint32_t cols;  // elements in each row
  Vect_i* row;         // the row records, or null

  Vects_i() : rows(0), cols(0), row(nullptr) {}

  // Zeroes the fields of an existing record; frees nothing.
  void reset();
  // Column count first. Gives back what the record held (dealloc), then builds
  // `rows` row records over one fresh, uninitialised buffer of cols * rows ints;
  // row i starts i * cols elements in. A matrix of 0 rows holds one hidden row
  // record for the (empty) buffer, so it releases like any other. If the allocator
  // throws, row is null and the counts hold the new values.
  void size(std::uint32_t cols, std::uint32_t rows);
  // Gives the buffer back through row 0 (which must point at its start again),
  // then the row array; row = null, rows and cols kept.
  void dealloc();
  std::uint32_t get_rows() const { return rows; }
  std::uint32_t get_cols() const { return cols; }
  void set_cols(std::uint32_t c) { cols = c; }
  void set_rows(std::uint32_t r) { rows = r; }
  // Sets cols and rows, then gives each of the new `rows` row records num = cols.
  // No storage moves; the new rows do not exceed the row records size made.
  void reshape(std::uint32_t cols, std::uint32_t rows);
  void fill(int x);
  // "\tVects_i[<cols>][<rows>]\n", then "\t\t%16d\n" per element and an empty line
  // after each row, on standard output.
  void print() const;

  // Copying values row by row over min(rows, m.rows) rows; nothing is allocated.
  void copy_from(Vects_i m);   // each row over its own num
  void round_from(Vects_d m);  // floor(x + 0.5)
  void round_real(Vects_c m);  // floor(real part + 0.5)

  // Row-wise arithmetic over this matrix's rows; m has at least as many.
  void add(Vects_i m);
  void sub(Vects_i m);
  void add_scaled(Vects_i m, double x);  // rounded half up, as Vect_i::add_scaled
  void scale(double x);                  // rounded half up, as Vect_i::scale

  // res = the transposed matrix times w: res is zeroed over its num, then
  // res.vec[i] = sum over rows j of w.vec[j] * element (j, i), for i < cols. The
  // sums are formed in 64 bits and cut to int at the end, so the result is the
  // 32-bit one whenever that is in range, and never undefined. res holds at least
  // cols elements and w at least rows; res shares no elements with either.
  void combine(Vect_i res, Vect_i w) const;
  // combine(a.row[i], b.row[i]) for each row i of this matrix.
  void product_rows(Vects_i a, Vects_i b) const;
  // The quadratic form: combine into a temporary t of cols ints (given back before
  // returning), then t.dot(v). For a square matrix this is v' M v.
  double quad(Vect_i v) const;

  // Files. Narrow names open through file_open, wide names through file_open_t;
  // each call opens, works and closes. A narrow-name read of a missing file ends
  // the process inside file_open (status 255); a wide-name read that gets no
  // stream leaves the matrix as it was. A write that cannot create its file writes
  // nothing; one that fails on the way is reported once through error_msg2 /
  // error_msg2_t with the name and "write failed". Each writer returns true when
  // every write and the close succeeded, false when it could not create its file
  // or lost part of it.
  // Binary: rows * cols ints, row after row, cols from each row's vec (for a matrix
  // as size lays it out, the buffer from row 0's vec onward), raw host-order
  // bytes; the reader fills the rows the same way. A shorter file fills the
  // leading whole elements and leaves the rest, and any element only partly
  // present, as they were.
  bool write_bin(const char* name) const;
  bool write_bin(const wchar_t* name) const;
  void read_bin(const char* name);
  void read_bin(const wchar_t* name);
  // Text through the row views: the parameter header, "#[%lu][%lu]\n" with cols
  // then rows, then per row its elements as "%d\n" and a "#\n" line. The reader
  // takes rows * cols whole numbers with read_int, row by row, skipping every '#'
  // comment; missing numbers read as 0.
  bool write_txt(const char* name) const;
  bool write_txt(const wchar_t* name) const;
  void read_txt(const char* name);
  void read_txt(const wchar_t* name);
  // Reads a text file by its shape: the dimension line "#[cols][rows]" that write_txt
  // puts after the parameter header sizes the record (size), then the numbers are read
  // as read_txt reads them. The storage held before is given back, as size. Refused,
  // with error_msg2(name, reason) (error_msg2_t for a wide name), false and the record
  // untouched: no dimension line before the numbers, sizes the file's length cannot
  // hold, fewer numbers than the sizes, more than 65536 rows of no columns, a record
  // more than memory holds. A missing file is met as by the other readers (a narrow
  // name ends the process in file_open).
  bool load_txt(const char* name);
  bool load_txt(const wchar_t* name);
  // numpy's .npy file: version 1.0 (2.0 for a header beyond 64 KiB), the dict
  // {'descr': '<i4', 'fortran_order': False, 'shape': (rows, cols), } padded so the
  // data starts at a multiple of 64 bytes, then the ints in C order through the row
  // views (a power view writes what its rows show). True when every write and the
  // close succeeded; failures are reported as the other writers report them.
  bool write_npy(const char* name) const;
  bool write_npy(const wchar_t* name) const;
  // Reads a .npy file of shape (rows, cols), '<i4' (versions 1.0 to 3.0) and sizes the
  // record to it (size). The storage held before is given back, as size. The header is
  // checked and the shape bounded by the file's length before anything is allocated; a
  // file in Fortran order (numpy's save of a transposed array) is read into rows.
  // Refused, with error_msg2(name, reason) (error_msg2_t), false and the record
  // untouched: another magic, version, type or number of dimensions, a malformed
  // header, a file shorter than its shape, more than 65536 rows of no columns, a record
  // more than memory holds. A missing file is met as by the other readers (a narrow
  // name ends the process in file_open).
  bool read_npy(const char* name);
  bool read_npy(const wchar_t* name);
};

}  // namespace vectkit
