// Vects_d: a matrix of doubles held as rows. Every row is a Vect_d viewing one
// contiguous buffer, row after row; the buffer is owned through row 0. Copies of
// the record share the row records and the buffer, so a function taking a matrix
// by value writes into its caller's elements.
//
// Thread-compatible: several threads may work on distinct records at once; one
// record (and every copy sharing its elements) needs outside locking.
#pragma once

#include <cstdint>

#include "vectkit/containers/vect_d.h"

namespace vectkit {

struct Vects_c;
struct Vects_i;

struct Vects_d {
  std::uint32_t rows;  // number of rows
  std::uint32_t cols;  // elements in each row
  Vect_d* row;         // the rows records, or null

  Vects_d() : rows(0), cols(0), row(nullptr) {}

  // Zeroes the fields of an existing record; frees nothing.
  void reset();
  // Column count first. Builds `rows` row records over one fresh, uninitialised
  // buffer of cols * rows doubles; row i starts i * cols elements in. A matrix of
  // 0 rows holds an empty buffer, given back by dealloc as any other. Storage held
  // before is not given back.
  void size(std::uint32_t cols, std::uint32_t rows);
  // Gives the buffer back through row 0 (which must point at its start again),
  // then the row array; row = null, rows and cols kept.
  void dealloc();
  std::uint32_t get_rows() const { return rows; }
  std::uint32_t get_cols() const { return cols; }
  void set_rows(std::uint32_t r) { rows = r; }
  // Narrows the view without moving storage: each current row gets num = cols,
  // then cols and rows take the new values. Stays within the sizes given to size.
  void reshape(std::uint32_t cols, std::uint32_t rows);
  // Moves every row view by k elements; the caller keeps the rows in the buffer.
  void shift(std::int32_t k);
  void fill(double x);
  // "\tVects_d[%lu][%lu]\n" (cols, rows), then "\t[%lu][%lu]\t%.30f\n" (row,
  // column, value) per element and an empty line after each row.
  void print() const;

  // Copying values row by row into the existing elements; nothing is allocated.
  void copy_from(Vects_d m);                    // min(rows, m.rows) rows
  void copy_first(std::uint32_t n, Vects_d m);  // n values of min(rows, m.rows) rows
  // Row at + i takes m's row i, for every row of m; at + m.rows stays within rows.
  void paste_rows(std::uint32_t at, Vects_d m);
  // From the int and complex matrices (defined with them, in vects_i.cpp and
  // vects_c.cpp), over min(rows, m.rows) rows and the smaller count in each:
  // the ints converted to double, the real parts.
  void copy_from(Vects_i m);
  void real_part(Vects_c m);

  // Row-wise arithmetic: each applies the Vect_d operation of the same name to
  // row 0, 1, ... in order, each over that row's own num. Matrix operands have at
  // least `rows` rows; a vector operand is long enough for every row.
  void add_const(double x);
  void scale(double x);
  void sqrt();
  void log_floor(double floor);
  void exp();
  void add(Vects_d m);                   // row i += m.row[i]
  void sub(Vects_d m);                   // row i -= m.row[i]
  void add_scaled(Vects_d m, double x);  // row i += m.row[i] * x
  void mul(Vect_d v);                    // every row times the same v, element-wise
  // res.vec[i] = sum of squares of row i (res holds at least `rows` elements);
  // each row's stat_pow is left holding it.
  void power_to(Vect_d res);
  // Per-row DCTs through Vect_d's members; the drivers' results are ignored.
  void dct();
  void dct(std::int32_t n);
  void dct2(std::int32_t width, std::int32_t height);  // each row a height x width block
  void idct();
  void idct(std::int32_t n);
  void idct2(std::int32_t width, std::int32_t height);

  // Normalisations. Both leave each row's stat_sum holding its sum before scaling.
  // normalize_mean_sum scales the whole matrix so that the row sums average 1,
  // with no test on that average (a zero total gives inf or NaN elements).
  // normalize_rows scales each row with a positive sum to sum 1 and leaves rows
  // whose sum is 0 or negative unchanged.
  void normalize_mean_sum();
  void normalize_rows();

  // Linear algebra (vects_d_linalg.cpp) on square matrices of n = cols: each
  // takes cols for the row count too, so the matrix has at least cols rows. Rows
  // are taken to be distinct: no two row views share elements. Element (r, c) is
  // row[r].vec[c].
  // Adds x to elements (i, i), i < n.
  void add_diag(double x);
  // Gauss-Jordan inversion in place, pivot by pivot down the diagonal with no
  // pivot search; returns the determinant, the product of the pivots. A zero
  // pivot is divided by all the same (inf and NaN follow); nothing is reported. A
  // matrix of 0 columns returns 1.0.
  double invert();
  // add_diag(x), then invert(); returns the determinant of the loaded matrix.
  double invert_reg(double x);
  // Writes the inverse into res; this matrix is left unchanged. Both are taken as
  // n x n from row 0's vec onward (element (r, c) at r * n + c), the layout size
  // makes for an n x n matrix; res is at least that large.
  // Gauss-Jordan by column operations on a copy: where a pivot's magnitude is
  // below 1e-9 (absolute), the next columns i + 1, i + 2, ... are added to column
  // i in turn until it is not. When every column up to n - 1 has been added and
  // the pivot is still below 1e-9 the matrix is singular to that tolerance: res is
  // filled with NaN and error_msg2("inverse_to", "singular matrix") reports it
  // (with its key wait). The working copy is given back before returning.
  void inverse_to(Vects_d res) const;
  // This n x n matrix becomes the Gram matrix of the first n rows of x: element
  // (i, j) = x.row[i].dot(x.row[j]), each dot product computed once (j <= i) and
  // mirrored. x shares no elements with this matrix.
  void gram(Vects_d x);
  // Element (i, j) = a.row[i].dot(b.row[j]) for i, j < n; a and b share no
  // elements with this matrix.
  void cross_gram(Vects_d a, Vects_d b);
  // res = the transposed matrix times w: res is zeroed over its num, then
  // res.vec[i] = the sum over rows j ascending of element (j, i) * w.vec[j], for
  // i < cols. res holds at least cols elements, w at least rows (none are read
  // when cols is 0), and res shares no elements with the matrix or w.
  void combine(Vect_d res, Vect_d w) const;
  // combine(a.row[i], b.row[i]) for each row i of this matrix.
  void product_rows(Vects_d a, Vects_d b) const;
  // The quadratic form: combine into a temporary t of cols doubles (given back
  // before returning), then t.dot(v). For a square matrix this is v' M v; a matrix
  // of 0 columns gives 0.0 and reads nothing of v.
  double quad(Vect_d v) const;

  // Files. Narrow names open through file_open, wide names through file_open_t;
  // each call opens, works and closes. A narrow-name read of a missing file ends
  // the process inside file_open (status 255); a wide-name read that gets no
  // stream, and any write that cannot create its file, returns having read or
  // written nothing; a write that fails on the way is reported once through
  // error_msg2 / error_msg2_t with the name and "write failed". Each writer returns
  // true when every write and the close succeeded, false when it could not create
  // its file or lost part of it. Readers fill the matrix as already sized.
  // Binary: rows * cols doubles, row after row, cols from each row's vec (for a
  // matrix as size lays it out, the buffer from row 0's vec onward; for rows moved
  // apart, as in the power view, what the rows show), raw host-order bytes; the
  // reader fills the rows the same way. A shorter file fills the leading whole
  // elements and leaves the rest, and any element only partly present, as they
  // were.
  bool write_bin(const char* name) const;
  bool write_bin(const wchar_t* name) const;
  void read_bin(const char* name);
  void read_bin(const wchar_t* name);
  // Text through the row views (element (i, j) is row[i].vec[j], j < cols): the
  // parameter header, "#[%lu][%lu]\n" with cols then rows, then per row its
  // elements as "%.30f\n" ("%.25f\n" with a wide name) and a "#\n" line. The
  // reader takes rows * cols numbers with read_double, row by row, skipping every
  // '#' comment; missing numbers read as 0. It also reads write_rows and
  // write_table files.
  bool write_txt(const char* name) const;
  bool write_txt(const wchar_t* name) const;
  void read_txt(const char* name);
  void read_txt(const wchar_t* name);
  // Reads a text file by its shape: the dimension line "#[cols][rows]" that write_txt
  // puts after the parameter header sizes the record (size), then the numbers are read
  // as read_txt reads them. Storage held before is not given back, as size. Refused,
  // with error_msg2(name, reason) (error_msg2_t for a wide name), false and the record
  // untouched: no dimension line before the numbers, sizes the file's length cannot
  // hold, fewer numbers than the sizes, more than 65536 rows of no columns, a record
  // more than memory holds. A Vects_d needs a row: a file of 0 rows is refused. A
  // missing file is met as by the other readers (a narrow name ends the process in
  // file_open).
  bool load_txt(const char* name);
  bool load_txt(const wchar_t* name);
  // numpy's .npy file: version 1.0 (2.0 for a header beyond 64 KiB), the dict
  // {'descr': '<f8', 'fortran_order': False, 'shape': (rows, cols), } padded so the
  // data starts at a multiple of 64 bytes, then the doubles in C order through the row
  // views (a power view writes what its rows show). True when every write and the
  // close succeeded; failures are reported as the other writers report them.
  bool write_npy(const char* name) const;
  bool write_npy(const wchar_t* name) const;
  // Reads a .npy file of shape (rows, cols), '<f8' (versions 1.0 to 3.0) and sizes the
  // record to it (size). Storage held before is not given back, as size. The header is
  // checked and the shape bounded by the file's length before anything is allocated; a
  // file in Fortran order (numpy's save of a transposed array) is read into rows.
  // Refused, with error_msg2(name, reason) (error_msg2_t), false and the record
  // untouched: another magic, version, type or number of dimensions, a malformed
  // header, a file shorter than its shape, more than 65536 rows of no columns, a record
  // more than memory holds. A Vects_d needs a row: a file of 0 rows is refused. A
  // missing file is met as by the other readers (a narrow name ends the process in
  // file_open).
  bool read_npy(const char* name);
  bool read_npy(const wchar_t* name);
  // Header and dimension line as write_txt, then one line per row: each element as
  // "%.30f\t", then "\n#\n".
  bool write_rows(const char* name) const;
  bool write_rows(const wchar_t* name) const;
  // No header and no dimension line: one line per row, each element as "%.30f\t",
  // then "\n".
  bool write_table(const char* name) const;
  bool write_table(const wchar_t* name) const;
  // Decibels d = 10 log10(v), raised to 10 log10(floor) where smaller (floor is a
  // power value above 0; a negative v gives NaN, which is written as it is), each
  // as "\t%f" with lines ending in "\n". Narrow name: header and dimension line,
  // then one line per column across the rows (the transpose). Wide name: no header
  // and no dimension line, one line per row.
  bool write_db(const char* name, double floor) const;
  bool write_db(const wchar_t* name, double floor) const;
};

}  // namespace vectkit
