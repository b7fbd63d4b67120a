// Row loops over a Vects_d that may split their rows over the threads of
// set_threads: for the row-wise operations of Vects_d and the power-vector records.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vectkit/containers/vects_d.h"
#include "vectkit/threads/thread_pool.h"
#include "vectkit/threads/thread_pool_internal.h"

namespace vectkit::internal {

// Rows 0 .. count - 1 of m as a loop touches them, each from its vec over its own
// num or over `extent` elements where that is more. The rows may be views into
// distinct blocks, so their places are compared as addresses.
struct RowSpan {
  bool apart;          // each row starts at or after the end of the one before
  const double* head;  // first element of the first row touched, or null
  std::size_t length;  // elements from head to the end of the last row (when apart)
  std::size_t widest;  // the longest row touched
};

inline RowSpan row_span(const Vects_d& m, std::uint32_t count, std::size_t extent) {
  RowSpan s = {true, nullptr, 0, 0};
  std::uintptr_t end = 0;
  for (std::uint32_t i = 0; i < count; i++) {
    const std::size_t len = extent > m.row[i].num ? extent : m.row[i].num;
    if (len == 0) continue;  // an empty row touches nothing
    const auto at = reinterpret_cast<std::uintptr_t>(m.row[i].vec);
    if (s.head == nullptr) {
      s.head = m.row[i].vec;
    } else if (at < end) {
      s.apart = false;
    }
    end = at + len * sizeof(double);
    if (len > s.widest) s.widest = len;
  }
  if (s.apart && s.head != nullptr) s.length = (end - reinterpret_cast<std::uintptr_t>(s.head)) / sizeof(double);
  return s;
}

// The elements rows 0 .. count - 1 of m reach, each over its own num, in
// whatever order the rows lie: from the lowest first element to the highest end.
struct RowBounds {
  const double* head;  // lowest element of any row, or null for none
  std::size_t length;  // elements from there to the highest end
};

inline RowBounds row_bounds(const Vects_d& m, std::uint32_t count) {
  RowBounds b = {nullptr, 0};
  std::uintptr_t low = 0;
  std::uintptr_t high = 0;
  for (std::uint32_t i = 0; i < count; i++) {
    if (m.row[i].num == 0) continue;
    const auto first = reinterpret_cast<std::uintptr_t>(m.row[i].vec);
    const std::uintptr_t end = first + m.row[i].num * sizeof(double);
    if (b.head == nullptr || first < low) {
      low = first;
      b.head = m.row[i].vec;
    }
    if (end > high) high = end;
  }
  if (b.head != nullptr) b.length = (high - low) / sizeof(double);
  return b;
}

// True when rows 0 .. count - 1 of m (each over its num, or `extent` elements
// where that is more) follow one another without sharing an element, and the
// `operand_count` elements of `operand` (or as many as the widest row, where that
// is more; null: no operand) lie apart from them all. Then no row's work reads
// what another row's writes, and the rows may run in any order, on any thread, or
// through several steps one row at a time, with the results of the plain loops.
inline bool rows_independent(const Vects_d& m, std::uint32_t count, std::size_t extent, const double* operand,
                             std::size_t operand_count) {
  const RowSpan s = row_span(m, count, extent);
  if (!s.apart) return false;
  return operand == nullptr ||
         spans_apart(operand, operand_count > s.widest ? operand_count : s.widest, s.head, s.length);
}

// Runs body(i) for i = 0 .. count - 1 of rows already known to be independent,
// split in contiguous runs over the threads of set_threads (on the caller when
// the job is small). `width` is the elements a row's work touches and `cost`
// weighs one against a multiplication (about 10 for a transform).
template <class Body>
void split_each_row(std::uint32_t count, std::size_t width, std::size_t cost, Body&& body) {
  split_rows(count, static_cast<std::size_t>(count) * width * cost, 1, [&body](std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; i++) body(static_cast<std::uint32_t>(i));
  });
}

// Runs body(i) for i = 0 .. count - 1 (rows, extent and operand as for
// rows_independent). With more than one thread and independent rows, the rows are
// split in contiguous runs over the threads; otherwise, or for a small job, the
// loop runs in ascending order on the caller, so that rows sharing elements see
// each other's writes as they always did.
template <class Body>
void each_row(const Vects_d& m, std::uint32_t count, std::size_t extent, const double* operand,
              std::size_t operand_count, std::size_t cost, Body&& body) {
  if (get_threads() > 1 && count > 1 && rows_independent(m, count, extent, operand, operand_count)) {
    // The work is weighed by the matrix's columns: close enough to decide a split.
    split_each_row(count, extent > m.cols ? extent : m.cols, cost, body);
    return;
  }
  for (std::uint32_t i = 0; i < count; i++) body(i);
}

}  // namespace vectkit::internal
