// Vect_d: a vector of doubles, the record the whole toolkit passes around.
//
// A plain value record: copying it copies the pointer, never the elements, so a
// by-value copy is a second handle onto the same doubles. Storage is obtained and
// given back only by alloc and dealloc, once, through one record; going out of
// scope frees nothing. Nothing checks an index or a count: each operation states
// the sizes its caller guarantees.
//
// Thread-compatible: several threads may work on distinct records at once; one
// record (and every copy sharing its elements) needs outside locking.
#pragma once

#include <cstdint>

namespace vectkit {

struct Vect_c;
struct Vect_i;
struct Vects_d;

struct Vect_d {
  std::uint32_t num;  // elements exposed; every loop runs over 0 .. num - 1
  double stat_sum;    // result slot of the sum statistics
  double stat_pow;    // result slot of the power statistics
  double* vec;        // first of num contiguous doubles, or null

  Vect_d() : num(0), stat_sum(0.0), stat_pow(0.0), vec(nullptr) {}

  // Zeroes the fields of an existing record; frees nothing.
  void reset();
  // num = n and fresh, uninitialised storage for n doubles. Storage held before is
  // not given back. If the allocator throws, num already holds n and vec is kept.
  void alloc(std::uint32_t n);
  // Gives the storage back (if any) and nulls vec; num and the slots are kept.
  void dealloc();
  std::uint32_t get_num() const { return num; }
  // Narrows or widens the view; vec is untouched.
  void set_num(std::uint32_t n) { num = n; }
  void fill(double x);
  // "\tVect_d[%lu]\n", then "\t\t%f\n" per element, on standard output.
  void print() const;

  // Loading values into the existing elements; none allocates or changes num.
  void copy_from(const double* src);           // reads exactly num values
  void copy_from(const int* src);              // reads exactly num values
  void copy_from(Vect_d v);                    // min(num, v.num) values
  void copy_first(std::uint32_t n, Vect_d v);  // n values; both hold at least n
  // From the int and complex vectors (defined with them, in vect_i.cpp and
  // vect_c.cpp): v.vec[i] converted to double, the real part, re^2 + im^2.
  void copy_from(Vect_i v);                    // min(num, v.num) values
  void real_part(Vect_c v);                    // min(num, v.num) values
  void real_first(std::uint32_t n, Vect_c v);  // n values; both hold at least n
  void power_of(Vect_c v);                     // min(num, v.num) values

  // Views: num and vec taken from another record (the slots stay this record's).
  void attach(Vect_d v);
  void attach_row(Vects_d m, std::uint32_t index);

  // Element-wise with a second vector holding at least num elements. `v` may share
  // elements with this record: each index is read before it is written, in
  // ascending order, so v.mul(v) squares every element.
  void mul(Vect_d v);
  void add(Vect_d v);
  void sub(Vect_d v);
  void add_scaled(Vect_d v, double x);  // vec[i] + v.vec[i] * x
  // Sum of v.vec[i] * vec[i], accumulated from 0.0 in index order.
  double dot(Vect_d v) const;

  // Arithmetic with a scalar and element transforms, in place. IEEE rules apply
  // without traps: sqrt and log of a negative give NaN, log of 0 gives -inf.
  void add_const(double x);
  void scale(double x);
  void square();
  void sqrt();
  // Natural logarithm, then raised to `floor` where it is below: log(0) becomes
  // floor, a NaN (log of a negative) stays NaN since no comparison holds for it.
  void log_floor(double floor);
  void exp();

  // Statistics. Sums run from 0.0 in index order, with no pairwise or compensated
  // summation, so results match a plain loop bit for bit.
  // Sum of the elements, also left in stat_sum.
  double calc_sum();
  // Sum of squares, also left in stat_pow.
  double calc_power();
  // Sum of squared deviations from the mean (not divided by num), left in
  // stat_pow; stat_sum is left holding the mean. An empty vector returns 0.0 and
  // leaves NaN (0.0 / 0) in stat_sum.
  double calc_var();
  // Subtracts the mean from every element; stat_sum keeps the sum, not the mean.
  void remove_mean();
  // Scales the elements to sum 1; a sum of exactly 0.0 leaves them unchanged.
  void normalize_sum();
  // Multiplies every element by the Euclidean norm (it does not divide by it);
  // stat_pow is left holding the sum of squares.
  void scale_by_norm();

  // Extrema. Comparisons are strict, so the first element reaching an extreme wins
  // a tie. max() starts from -DBL_MAX and min() from DBL_MAX, which is what an
  // empty vector yields; NaN elements never win.
  double max() const;
  double min() const;
  // Index of the element max() / min() returns; 0 for an empty vector or when no
  // element passes the starting value.
  std::uint32_t max_index() const;
  std::uint32_t min_index() const;
  // Index of the largest element in the window k * width - width / 2 - 1 up to,
  // not including, k * width + width / 2 + 1 (unsigned 32-bit arithmetic, so with
  // k or width 0 the start wraps and the window is empty), compared against a
  // starting value vec[k] that usually lies outside it. The search stops at num.
  // Returns k when nothing beats vec[k]. Needs k < num.
  std::uint32_t max_index_near(std::uint32_t k, std::uint32_t width) const;

  // 0 when every one of the num elements equals v's (v holds at least num). At the
  // first difference, a NaN on either side included, prints "[%lu][%f][%f]\n"
  // (index, this value, v's value) on standard output and returns 1.
  int compare(Vect_d v) const;

  // vec[i] = m.row[i].dot(v) for i < num: this vector becomes the product of the
  // matrix and v. m has at least num rows, v as many elements as each row.
  void product(Vects_d m, Vect_d v);
  // Centred FIR filter of this vector into res: res is zeroed over all its res.num
  // elements, then for start <= i < end, res.vec[i] = sum over j = -w .. w of
  // vec[i + j] * coef.vec[j + w], with w = (coef.num - 1) / 2 (signed, truncated).
  // The kernel is stored from its first tap: coef.vec[0] weighs the oldest sample
  // vec[i - w], coef.vec[2w] the newest vec[i + w]; the filter does not reverse it.
  // An empty kernel leaves res all zero. The caller keeps w <= start, end <= num - w
  // and end <= res.num.
  void fir(std::int32_t start, std::int32_t end, Vect_d coef, Vect_d res);

  // In-place orthonormal DCTs through the transform drivers (DCT-II forward,
  // DCT-III inverse). Each returns the driver's result: 0, or -1 for a direction
  // the driver rejects (never the case here).
  int dct();                // length num
  int dct(std::int32_t n);  // the first n elements
  // height blocks of width elements stored one after another, as one 2-D block.
  int dct2(std::int32_t width, std::int32_t height);
  int idct();
  int idct(std::int32_t n);
  int idct2(std::int32_t width, std::int32_t height);

  // Files. Narrow names open through file_open, wide names through file_open_t;
  // each call opens, works and closes. A narrow-name read of a missing file ends
  // the process inside file_open (status 255); a wide-name read that gets no
  // stream, and any write that cannot create its file, returns having read or
  // written nothing; a write that fails on the way is reported once through
  // error_msg2 / error_msg2_t with the name and "write failed". Each writer returns
  // true when every write and the close succeeded, false when it could not create
  // its file or lost part of it. Readers fill the num elements this record already
  // has.
  // Binary: the num doubles as raw host-order bytes, nothing else. A shorter file
  // fills the leading whole elements and leaves the rest (and any element only
  // partly present) as they were.
  bool write_bin(const char* name) const;
  bool write_bin(const wchar_t* name) const;
  void read_bin(const char* name);
  void read_bin(const wchar_t* name);
  // Text: the parameter header, "#[%lu]\n" with num, then "%.30f\n" per element.
  // The reader takes num numbers with read_double, skipping every '#' comment; a
  // file holding fewer gives 0 for each missing value (read_double at end of input).
  bool write_txt(const char* name) const;
  bool write_txt(const wchar_t* name) const;
  void read_txt(const char* name);
  void read_txt(const wchar_t* name);
  // Reads a text file by its shape: the dimension line "#[num]" that write_txt puts
  // after the parameter header sizes the record (alloc), then the numbers are read as
  // read_txt reads them. Storage held before is not given back, as alloc. Refused, with
  // error_msg2(name, reason) (error_msg2_t for a wide name), false and the record
  // untouched: no dimension line before the numbers, sizes the file's length cannot
  // hold, fewer numbers than the sizes, a record more than memory holds. A missing file
  // is met as by the other readers (a narrow name ends the process in file_open).
  bool load_txt(const char* name);
  bool load_txt(const wchar_t* name);
  // numpy's .npy file: version 1.0 (2.0 for a header beyond 64 KiB), the dict
  // {'descr': '<f8', 'fortran_order': False, 'shape': (num,), } padded so the data
  // starts at a multiple of 64 bytes, then the doubles in C order. True when every
  // write and the close succeeded; failures are reported as the other writers report
  // them.
  bool write_npy(const char* name) const;
  bool write_npy(const wchar_t* name) const;
  // Reads a .npy file of shape (num,), '<f8' (versions 1.0 to 3.0) and sizes the record
  // to it (alloc). Storage held before is not given back, as alloc. The header is
  // checked and the shape bounded by the file's length before anything is allocated.
  // Refused, with error_msg2(name, reason) (error_msg2_t), false and the record
  // untouched: another magic, version, type or number of dimensions, a malformed
  // header, a file shorter than its shape, a record more than memory holds. A missing
  // file is met as by the other readers (a narrow name ends the process in file_open).
  bool read_npy(const char* name);
  bool read_npy(const wchar_t* name);
  // Four columns, "%.30f\t%.30f\t%.30f\t%.30f\n": element i of this record, a, b
  // and c, for i < num (a, b and c hold at least num). Header and "#[%lu]\n" first.
  bool write_txt4(const char* name, Vect_d a, Vect_d b, Vect_d c) const;
};

}  // namespace vectkit
