// Vect_d: a vector of doubles, the record the whole toolkit passes around.
//
// A plain value record: copying it copies the pointer, never the elements, so a
// by-value copy is a second handle onto the same doubles. Storage is obtained and
// given back only by alloc and dealloc, once, through one record; going out of
// scope frees nothing. Nothing checks an index or a count: each operation states
// the sizes its caller guarantees.
#pragma once

#include <cstdint>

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
};
