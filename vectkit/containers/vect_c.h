// Vect_c: a vector of complex values, the complex sibling of Vect_d.
//
// An element is two contiguous doubles, real part then imaginary part (the layout
// std::complex<double> guarantees), and elements follow each other without gaps,
// so the storage is also an array of 2 * num doubles. A plain value record like
// Vect_d: copies share the elements, storage is obtained and given back only by
// alloc and dealloc, and nothing checks an index or a count.
//
// Thread-compatible: several threads may work on distinct records at once; one
// record (and every copy sharing its elements) needs outside locking.
#pragma once

#include <complex>
#include <cstdint>

#include "vectkit/containers/vect_d.h"

namespace vectkit {

struct Vect_i;

struct Vect_c {
  std::uint32_t num;          // complex elements exposed; loops run over 0 .. num - 1
  std::complex<double>* vec;  // first of num contiguous elements, or null
  double sum_re;              // result slot of calc_sum: the sum of the real parts
  double sum_im;              // result slot of calc_sum: the sum of the imaginary parts

  // The slots are zeroed too, so a record never holds an indeterminate value.
  Vect_c() : num(0), vec(nullptr), sum_re(0.0), sum_im(0.0) {}

  // Gives back the storage held before (if any), then num = n and fresh,
  // uninitialised storage for n elements. If the allocator throws, num already
  // holds n and vec is null.
  void alloc(std::uint32_t n);
  // Gives the storage back (if any) and nulls vec; num and the slots are kept.
  void dealloc();
  std::uint32_t get_num() const { return num; }
  // Narrows or widens the view; vec is untouched.
  void set_num(std::uint32_t n) { num = n; }
  // Every element = (re, im).
  void fill(double re, double im);
  // "\tVect_c[%lu]\n" with num, then both parts of every element, real first, one
  // "\t\t%.30f\n" line per value, on standard output.
  void print() const;

  // Loading values into the existing elements; none allocates or changes num.
  void copy_from(Vect_c v);                    // min(num, v.num) elements
  void copy_first(std::uint32_t n, Vect_c v);  // n elements; both hold at least n
  void copy_from(Vect_d v);                    // min(num, v.num): (v.vec[i], 0.0)
  void copy_from(Vect_i v);                    // min(num, v.num): (v.vec[i], 0.0)
  // Real part of element i = v.vec[i] for i < n; the imaginary parts stay as they
  // were. Both hold at least n.
  void real_first(std::uint32_t n, Vect_d v);

  // Arithmetic over this record's num; operands hold at least num elements and
  // may share elements with this record (each index is read before it is written).
  void add(Vect_c v);                   // both parts
  void sub(Vect_c v);                   // both parts
  void add_scaled(Vect_c v, double x);  // (re + v.re * x, im + v.im * x)
  // With a real operand only the real part changes: (re + v.vec[i] * x, im).
  void add_scaled_real(Vect_d v, double x);
  // (re * v.vec[i], im): the imaginary part is not multiplied. A window applied
  // to a complex vector is this operation.
  void mul_real(Vect_d v);
  void scale(double x);  // both parts times x
  // The real part of the inner product with v conjugated: the sum of
  // v.re * re + v.im * im. The 2 * num products are added from 0.0 in storage
  // order (real 0, imaginary 0, real 1, ...), one at a time.
  double dot(Vect_c v) const;
  // Sum of v.vec[i] * re from 0.0 in index order; the imaginary parts take no part.
  double dot_real(Vect_d v) const;
  // sum_re and sum_im = the sums of the real and of the imaginary parts, each from
  // 0.0 in index order.
  void calc_sum();

  // Text files. Narrow names open through file_open, wide names through
  // file_open_t; each call opens, works and closes. The writer puts the parameter
  // header, "#[%lu]\n" with num, then "%.30f\t%.30f\n" (real, imaginary) per
  // element; a write that cannot create its file writes nothing, and one that fails
  // on the way is reported once through error_msg2 / error_msg2_t with the name and
  // "write failed". The writer returns true when every write and the close
  // succeeded, false when it could not create its file or lost part of it. The
  // reader takes 2 * num numbers with read_double, real and
  // imaginary parts alternating, skipping every '#' comment; missing numbers read
  // as 0. A narrow-name read of a missing file ends the process inside file_open
  // (status 255); a wide-name read that gets no stream leaves the vector as it was.
  bool write_txt(const char* name) const;
  bool write_txt(const wchar_t* name) const;
  void read_txt(const char* name);
  void read_txt(const wchar_t* name);
  // Reads a text file by its shape: the dimension line "#[num]" that write_txt puts
  // after the parameter header sizes the record (alloc), then the numbers are read as
  // read_txt reads them. The storage held before is given back, as alloc. Refused, with
  // error_msg2(name, reason) (error_msg2_t for a wide name), false and the record
  // untouched: no dimension line before the numbers, sizes the file's length cannot
  // hold, fewer numbers than the sizes, a record more than memory holds. A missing file
  // is met as by the other readers (a narrow name ends the process in file_open).
  bool load_txt(const char* name);
  bool load_txt(const wchar_t* name);
  // numpy's .npy file: version 1.0 (2.0 for a header beyond 64 KiB), the dict
  // {'descr': '<c16', 'fortran_order': False, 'shape': (num,), } padded so the data
  // starts at a multiple of 64 bytes, then the complex values in C order. True when
  // every write and the close succeeded; failures are reported as the other writers
  // report them.
  bool write_npy(const char* name) const;
  bool write_npy(const wchar_t* name) const;
  // Reads a .npy file of shape (num,), '<c16' (versions 1.0 to 3.0) and sizes the
  // record to it (alloc). The storage held before is given back, as alloc. The header
  // is checked and the shape bounded by the file's length before anything is allocated.
  // Refused, with error_msg2(name, reason) (error_msg2_t), false and the record
  // untouched: another magic, version, type or number of dimensions, a malformed
  // header, a file shorter than its shape, a record more than memory holds. A missing
  // file is met as by the other readers (a narrow name ends the process in file_open).
  bool read_npy(const char* name);
  bool read_npy(const wchar_t* name);
};

}  // namespace vectkit
