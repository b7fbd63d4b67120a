// The package's plan of a length and the store that keeps it: which passes a
// complex transform of P points runs, their twiddles, the real DFT's and the cosine
// transform's tables, and each thread's scratch for the passes. Internal to the
// package (fft_plan.cpp builds; the lookups below are inline in the operations).
//
// One entry per power of two of complex points P, holding the complex transform of
// P points and what the real DFT and the cosine transform of 2P values add to it.
// Entries are built on first use and never released. Threads: an entry, and each
// table added to it later, is built under one mutex and then published through an
// atomic pointer (release), which the lookups read (acquire) without a lock. A
// published table never changes.
#pragma once

#include <atomic>
#include <bit>
#include <cstddef>

#include "vectkit/transforms/pass_attributes_internal.h"
#include "vectkit/transforms/thread_state_internal.h"

namespace vectkit::internal {

// Passes of the longest plan: P < 2^30 takes at most ten radix-8 passes.
constexpr int kMaxPasses = 16;

// The largest radix: a scratch array is read in at most this many segments.
constexpr std::size_t kMaxRadix = 8;

// From kPadFrom points on, scratch between two passes is cut into segments of P / R
// doubles (R the radix of the pass that reads it), each followed by kSegmentPad
// unused doubles. A pass reads its R inputs one segment apart; at those lengths
// unpadded segments start at the same offset modulo 4 KiB, and the loads of a
// butterfly then compete for one set of the L1 cache. (Below, the padding measured
// slower.) The first pass reads, and the last writes, unpadded arrays.
constexpr std::size_t kSegmentPad = 8;
constexpr std::size_t kPadFrom = 4096;

// The four scratch arrays are spaced this many doubles (a few cache lines) more than
// their length apart. Without that, for long transforms they start at the same
// offset modulo the 4 KiB of an L1 way, and the streams of a pass (up to 8 reads and
// 8 writes per array) all compete for one cache set.
constexpr std::size_t kScratchPad = 24;

struct Plan {
  std::size_t points;                   // complex points P
  int passes;                           // number of passes
  int radix[kMaxPasses];                // their radices, in pass order
  double* tw;                           // pass twiddles (layout above build_twiddles)
  std::size_t step;                     // distance of the four scratch arrays (scratch_for)
  std::atomic<const double*> real_tw;   // cos/sin(2 pi k / 2P), k <= P/2; null until a real DFT asks
  std::atomic<const double*> shift_tw;  // cos/sin(pi k / 4P), k <= P; null until a cosine transform asks
};

// Indexed by log2 P (order_of). Lengths reach the package as an int count of
// doubles, so P < 2^30. An entry is published in plan_store once it is complete.
constexpr int kMaxOrder = 32;
extern std::atomic<const Plan*> plan_store[kMaxOrder];

// log2 P for a power of two P; the mask only tells the compiler that the index
// stays inside the store.
VK_INLINE unsigned order_of(std::size_t points) {
  return static_cast<unsigned>(std::countr_zero(points)) & (kMaxOrder - 1);
}

// The calling thread's scratch of the passes: [buffer][re/im], P doubles each and
// the padding, for the longest length the thread has run.
extern constinit VK_THREAD_LOCAL ThreadScratch pass_scratch;

struct Buffers {
  double* buf[2][2];
};

// Builds the complex part of the entry for P >= 32 points, unless another thread
// has meanwhile. Out of line, so that the lookup of a built entry below stays a
// load and a test in its callers.
VK_COLD const Plan& build_plan(std::size_t points);

// The complex part of the entry for P >= 32 points, built if it is not yet.
VK_INLINE const Plan& plan_for(std::size_t points) {
  const Plan* p = plan_store[order_of(points)].load(std::memory_order_acquire);
  return p != nullptr ? *p : build_plan(points);
}

// The calling thread's scratch buffers for the entry's length.
VK_INLINE Buffers scratch_for(const Plan& p) {
  const std::size_t step = p.step;
  double* s = scratch_of(pass_scratch, 4 * step);
  return {{{s, s + step}, {s + 2 * step, s + 3 * step}}};
}

// The entry of a real DFT or a cosine transform of n = 2P values with its tables.
struct RealPlan {
  const Plan& plan;
  const double* real_tw;
  const double* shift_tw;  // null for a real DFT
};

// Adds the real DFT's (and with_shift, the cosine transform's) tables to the entry
// of n = 2P values, where another thread has not yet.
VK_COLD void build_real_tables(std::size_t n, bool with_shift);

// The entry for a real DFT (with_shift false) or a cosine transform (true) of
// n = 2P >= 64 values.
VK_INLINE RealPlan real_plan_for(std::size_t n, bool with_shift) {
  const Plan& p = plan_for(n / 2);
  const double* real_tw = p.real_tw.load(std::memory_order_acquire);
  const double* shift_tw = with_shift ? p.shift_tw.load(std::memory_order_acquire) : nullptr;
  if (real_tw == nullptr || (with_shift && shift_tw == nullptr)) {
    build_real_tables(n, with_shift);
    real_tw = p.real_tw.load(std::memory_order_acquire);
    if (with_shift) shift_tw = p.shift_tw.load(std::memory_order_acquire);
  }
  return {p, real_tw, shift_tw};
}

}  // namespace vectkit::internal
