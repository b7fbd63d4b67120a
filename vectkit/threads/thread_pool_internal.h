// The row-splitting helper behind set_threads, for the toolkit's own row loops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace vectkit::internal {

// Below this many doubles of work a run is not worth handing to another thread.
// Measured with Vects_d::scale on 15 threads, fastest of 300: 131 072 doubles take
// 22 us on one thread and as long split four ways; 524 288 take 74 us on one and
// 51 us split; 2 M take 295 us and 141 us. Jobs are split so that no run is
// smaller than this, so a job of less than twice this runs on its caller.
inline constexpr std::size_t kMinRunWork = std::size_t{1} << 16;

// Work for rows [first, last) of a job; `context` is the caller's.
using RowRange = void (*)(void* context, std::size_t first, std::size_t last);

// Calls range(context, first, last) over contiguous runs of rows that together
// cover [0, count) once each, on up to get_threads() threads (the caller's among
// them), and returns when all have run. `work` is the job's size in doubles read
// or written; below a measured threshold, with one thread, or when the threads
// are busy with another job (a loop inside a loop), the whole range runs on the
// caller as range(context, 0, count). Run boundaries fall on multiples of
// `grain` rows (at least 1), for bodies whose arithmetic groups rows. An
// exception thrown by a run is rethrown here after every run has finished.
void split_rows(std::size_t count, std::size_t work, std::size_t grain, RowRange range, void* context);

// How many jobs split_rows has handed to the pool since the process started: the
// tests and benchmarks see from it whether a loop was split.
std::size_t shared_jobs();

// The same for a callable body(first, last).
template <class Body>
void split_rows(std::size_t count, std::size_t work, std::size_t grain, Body&& body) {
  using B = std::remove_reference_t<Body>;
  split_rows(
      count, work, grain,
      [](void* context, std::size_t first, std::size_t last) { (*static_cast<B*>(context))(first, last); },
      static_cast<void*>(&body));
}

// True when [a, a + a_count) and [b, b + b_count) share no element. Loops whose
// rows or operands could overlap run on one thread unless they are apart, so that
// an overlap keeps the order of the one-thread loop. The blocks may be distinct
// allocations: they are compared as addresses.
inline bool spans_apart(const double* a, std::size_t a_count, const double* b, std::size_t b_count) {
  if (a_count == 0 || b_count == 0) return true;
  const auto at = reinterpret_cast<std::uintptr_t>(a);
  const auto bt = reinterpret_cast<std::uintptr_t>(b);
  return at + a_count * sizeof(double) <= bt || bt + b_count * sizeof(double) <= at;
}

}  // namespace vectkit::internal
