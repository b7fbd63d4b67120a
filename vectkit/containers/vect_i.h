// Vect_i: a vector of 32-bit ints, the integer sibling of Vect_d.
//
// A plain value record like Vect_d: copies share the elements, storage is obtained
// and given back only by alloc and dealloc, and nothing checks an index or a count.
// Where it differs from Vect_d: alloc gives the old storage back first, whole-vector
// copies run over this vector's num without taking the source's into account, and
// every conversion from a double rounds half up as floor(x + 0.5), so 2.5 becomes 3
// and -2.5 becomes -2. A double that rounds outside the int range is outside the
// range of these operations.
//
// Thread-compatible: several threads may work on distinct records at once; one
// record (and every copy sharing its elements) needs outside locking.
#pragma once

#include <cstdint>

#include "vectkit/containers/vect_d.h"

namespace vectkit {

struct Vect_c;

struct Vect_i {
  std::uint32_t num;  // elements exposed; every loop runs over 0 .. num - 1
  double stat_sum;    // result slot of calc_sum
  double stat_pow;    // result slot of calc_power
  int* vec;           // first of num contiguous ints, or null

  // The slots are zeroed too, so a record never holds an indeterminate value.
  Vect_i() : num(0), stat_sum(0.0), stat_pow(0.0), vec(nullptr) {}

  // Zeroes the fields of an existing record; frees nothing.
  void reset();
  // Gives back the storage held before (if any), then num = n and fresh,
  // uninitialised storage for n ints. If the allocator throws, vec is null and num
  // keeps its old value.
  void alloc(std::uint32_t n);
  // Gives the storage back (if any) and nulls vec; num and the slots are kept.
  void dealloc();
  std::uint32_t get_num() const { return num; }
  // Narrows or widens the view; vec is untouched.
  void set_num(std::uint32_t n) { num = n; }
  void fill(int x);
  // "\tVect_i[%lu]\n" with num, then "\t\t%d\n" per element, on standard output.
  void print() const;

  // Loading values into the existing elements; none allocates or changes num.
  void copy_from(const int* src);              // reads exactly num values
  void copy_from(Vect_i v);                    // num values: v holds at least num
  void copy_first(Vect_i v, std::uint32_t n);  // n values (note: vector first)
  void round_from(Vect_d v);                   // num values, floor(v.vec[i] + 0.5)
  void round_real(Vect_c v);                   // num values, floor(real part + 0.5)

  // Arithmetic over this record's num; operands hold at least num elements and may
  // share elements with this record.
  // Integer addition and subtraction, element by element.
  void add(Vect_i v);
  void sub(Vect_i v);
  // vec[i] + floor(v.vec[i] * x + 0.5), the product formed in double.
  void add_scaled(Vect_i v, double x);
  // floor(vec[i] * x + 0.5), the product formed in double.
  void scale(double x);
  // Sum of vec[i] * v.vec[i]. Each product is formed exactly in 64 bits (no int
  // product can overflow there) and added to a double from 0.0 in index order:
  // while every product fits an int this is the 32-bit product's value, bit for bit.
  double dot(Vect_i v) const;
  // Sum of the elements in double from 0.0, also left in stat_sum.
  double calc_sum();
  // Sum of squares, each square formed in 64 bits and added in double from 0.0 as
  // in dot; also left in stat_pow.
  double calc_power();

  // Files. Narrow names open through file_open, wide names through file_open_t;
  // each call opens, works and closes. A narrow-name read of a missing file ends
  // the process inside file_open (status 255); a wide-name read that gets no
  // stream leaves the vector as it was. A write that cannot create its file writes
  // nothing; one that fails on the way is reported once through error_msg2 /
  // error_msg2_t with the name and "write failed". Each writer returns true when
  // every write and the close succeeded, false when it could not create its file
  // or lost part of it.
  // Binary: the num ints as raw 4-byte host-order words, nothing else. The reader
  // returns how many whole elements it read (0 when it got no stream): a shorter
  // file fills the leading whole elements and leaves the rest, and any element only
  // partly present, as they were.
  bool write_bin(const char* name) const;
  bool write_bin(const wchar_t* name) const;
  std::uint32_t read_bin(const char* name);
  std::uint32_t read_bin(const wchar_t* name);
  // Text: the parameter header, "#[%lu]\n" with num, then "%15d\n" per element. The
  // reader takes num whole numbers with read_int, skipping every '#' comment;
  // missing numbers read as 0.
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
  // {'descr': '<i4', 'fortran_order': False, 'shape': (num,), } padded so the data
  // starts at a multiple of 64 bytes, then the ints in C order. True when every write
  // and the close succeeded; failures are reported as the other writers report them.
  bool write_npy(const char* name) const;
  bool write_npy(const wchar_t* name) const;
  // Reads a .npy file of shape (num,), '<i4' (versions 1.0 to 3.0) and sizes the record
  // to it (alloc). The storage held before is given back, as alloc. The header is
  // checked and the shape bounded by the file's length before anything is allocated.
  // Refused, with error_msg2(name, reason) (error_msg2_t), false and the record
  // untouched: another magic, version, type or number of dimensions, a malformed
  // header, a file shorter than its shape, a record more than memory holds. A missing
  // file is met as by the other readers (a narrow name ends the process in file_open).
  bool read_npy(const char* name);
  bool read_npy(const wchar_t* name);
};

}  // namespace vectkit
