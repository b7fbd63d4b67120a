// Vects_c: a matrix of complex values held as rows, built like Vects_d. Every row
// is a Vect_c viewing one contiguous buffer of (real, imaginary) pairs, row after
// row; the buffer is owned through row 0. Copies share the row records and the
// buffer. Unlike Vects_d, size gives the earlier storage back first.
//
// Thread-compatible: several threads may work on distinct records at once; one
// record (and every copy sharing its elements) needs outside locking.
#pragma once

#include <cstdint>

#include "vectkit/containers/vect_c.h"

namespace vectkit {

struct Vects_d;
struct Vects_i;

struct Vects_c {
  std::uint32_t rows;  // number of rows
  std::uint32_t cols;  // complex elements in each row
  Vect_c* row;         // the row records, or null

  Vects_c() : rows(0), cols(0), row(nullptr) {}

  // Column count first. Gives back what the record held (dealloc), then builds
  // `rows` row records over one fresh, uninitialised buffer of cols * rows
  // elements; row i starts i * cols elements in. A matrix of 0 rows holds one
  // hidden row record for the (empty) buffer, so it releases like any other. If
  // the allocator throws, row is null and the counts hold the new values.
  void size(std::uint32_t cols, std::uint32_t rows);
  // Gives the buffer back through row 0 (which must point at its start again),
  // then the row array; row = null, rows and cols kept.
  void dealloc();
  std::uint32_t get_rows() const { return rows; }
  std::uint32_t get_cols() const { return cols; }
  void set_rows(std::uint32_t r) { rows = r; }
  // Every element = (re, im).
  void fill(double re, double im);
  // "\tVects_d[<cols>][<rows>]\n" (the listing has always carried the double
  // matrix's label), then "\t\t%.30f\t%.30f\n" (real, imaginary) per element and
  // an empty line after each row, on standard output.
  void print() const;

  // Copying values row by row over min(rows, m.rows) rows, each row with the
  // Vect_c operation of the same name; nothing is allocated.
  void copy_from(Vects_c m);
  void copy_first(std::uint32_t n, Vects_c m);
  void copy_from(Vects_d m);                    // imaginary parts 0
  void copy_from(Vects_i m);                    // imaginary parts 0
  void real_first(std::uint32_t n, Vects_d m);  // imaginary parts kept

  // Row-wise arithmetic over this matrix's rows; m has at least as many.
  void add(Vects_c m);
  void sub(Vects_c m);
  void add_scaled(Vects_c m, double x);
  void scale(double x);

  // Text files through the row views. Narrow names open through file_open, wide
  // names through file_open_t; each call opens, works and closes. A narrow-name
  // read of a missing file ends the process inside file_open (status 255); a
  // wide-name read that gets no stream leaves the matrix as it was. A write that
  // cannot create its file writes nothing; one that fails on the way is reported
  // once through error_msg2 / error_msg2_t with the name and "write failed". Each
  // writer returns true when every write and the close succeeded, false when it
  // could not create its file or lost part of it.
  // write_txt: the parameter header, "#[%lu][%lu]\n" with cols then rows, then per
  // row its elements as "%.30f\t%.30f\n" (real, imaginary) and a "#\n" line.
  // write_rows: the same, each row ended by "\n#\n" instead. The reader takes
  // rows * cols elements, two numbers each (real first), with read_double,
  // skipping every '#' comment; missing numbers read as 0.
  bool write_txt(const char* name) const;
  bool write_txt(const wchar_t* name) const;
  void read_txt(const char* name);
  void read_txt(const wchar_t* name);
  bool write_rows(const char* name) const;
  bool write_rows(const wchar_t* name) const;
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
  // {'descr': '<c16', 'fortran_order': False, 'shape': (rows, cols), } padded so the
  // data starts at a multiple of 64 bytes, then the complex values in C order through
  // the row views (a power view writes what its rows show). True when every write and
  // the close succeeded; failures are reported as the other writers report them.
  bool write_npy(const char* name) const;
  bool write_npy(const wchar_t* name) const;
  // Reads a .npy file of shape (rows, cols), '<c16' (versions 1.0 to 3.0) and sizes
  // the record to it (size). The storage held before is given back, as size. The
  // header is checked and the shape bounded by the file's length before anything is
  // allocated; a file in Fortran order (numpy's save of a transposed array) is read
  // into rows. Refused, with error_msg2(name, reason) (error_msg2_t), false and the
  // record untouched: another magic, version, type or number of dimensions, a
  // malformed header, a file shorter than its shape, more than 65536 rows of no columns, a record more than memory
  // holds. A missing file is met as by the other readers (a narrow name ends the process in file_open).
  bool read_npy(const char* name);
  bool read_npy(const wchar_t* name);
  // Decibels of the power re^2 + im^2 of each element: d = 10 log10(power),
  // raised to 10 log10(floor) where smaller (floor is a power above 0), each as
  // "\t%f" with lines ending in "\n". Narrow name: header and dimension line, then
  // one line per column across the rows (the transpose). Wide name: no header and
  // no dimension line, one line per row. The layouts of Vects_d::write_db.
  bool write_db(const char* name, double floor) const;
  bool write_db(const wchar_t* name, double floor) const;
};

}  // namespace vectkit
