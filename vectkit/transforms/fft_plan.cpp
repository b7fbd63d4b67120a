// The package's plans and their store: the radices of a length, the pass twiddles,
// the real DFT's and the cosine transform's tables, and the memory they live in.
// Everything here runs once per length, under the store's mutex.
#include "vectkit/transforms/fft_plan_internal.h"

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <new>

#include "platform/memory_hint.h"
#include "vectkit/transforms/transform_constants_internal.h"

namespace vectkit::internal {

std::atomic<const Plan*> plan_store[kMaxOrder];

constinit VK_THREAD_LOCAL ThreadScratch pass_scratch = {nullptr, 0};

namespace {

using std::size_t;

std::mutex store_mutex;  // held while anything of the store is built

// The entries behind plan_store, written only under store_mutex.
Plan entries[kMaxOrder];

// ---------------------------------------------------------------------------
// Plan of the complex transform of P >= 32 points (shorter ones have kernels of
// their own): radix-8 passes, ending in radix 4 (4, 4 when the exponent leaves 1
// over) so that every pass after the first has a stride of at least 4 for the
// vector lanes.

// Radices in pass order; returns their count.
int plan_radices(size_t points, int radix[kMaxPasses]) {
  const int bits = std::countr_zero(points);
  int count = 0;
  int eights = bits / 3;
  int fours = 0;
  if (bits % 3 == 1) {
    eights -= 1;
    fours = 2;
  } else if (bits % 3 == 2) {
    fours = 1;
  }
  if (fours > 0) radix[count++] = 4;
  for (int i = 0; i < eights; ++i) radix[count++] = 8;
  for (int i = 1; i < fours; ++i) radix[count++] = 4;
  return count;
}

// Doubles of twiddles for a P-point transform: 2 (R - 1) m for each pass but the
// last (whose twiddles are all 1), with m = len / R.
size_t twiddle_size(size_t points, const int radix[], int passes) {
  size_t total = 0;
  size_t len = points;
  for (int i = 0; i + 1 < passes; ++i) {
    const size_t r = static_cast<size_t>(radix[i]);
    total += 2 * (r - 1) * (len / r);
    len /= r;
  }
  return total;
}

// Fills the twiddles for the forward (exp(-i...)) transform: per pass, re and im of
// W_len^(j p) for j = 1 .. R-1 and p < m, stored in the order the pass reads them.
// The first pass takes four p at a time into the vector lanes: per block of four p,
// for each j, four re then four im, from 64 points on in the lane order 0 2 1 3 of
// pass_lanes_p (the 32-point kernel reads them in order). A later pass broadcasts
// one p at a time: per p, for each j, re then im. Either way a pass reads its
// twiddles as one sequential stream.
void build_twiddles(size_t points, const int radix[], int passes, double* tw) {
  size_t len = points;
  for (int i = 0; i + 1 < passes; ++i) {
    const size_t r = static_cast<size_t>(radix[i]);
    const size_t m = len / r;
    for (size_t p = 0; p < m; ++p) {
      for (size_t j = 1; j < r; ++j) {
        const long double angle = turn_angle(j * p, len);
        const size_t lane = points >= 64 && (p % 4 == 1 || p % 4 == 2) ? 3 - p % 4 : p % 4;
        const size_t at = i == 0 ? 2 * (r - 1) * (p - p % 4) + 8 * (j - 1) + lane : 2 * (r - 1) * p + 2 * (j - 1);
        const size_t im_step = i == 0 ? 4 : 1;
        tw[at] = static_cast<double>(std::cos(angle));
        tw[at + im_step] = static_cast<double>(-std::sin(angle));
      }
    }
    tw += 2 * (r - 1) * m;
    len /= r;
  }
}

// ---------------------------------------------------------------------------
// The memory of the entries' tables. A transform walks a few hundred KiB of them in
// strides; on 4 KiB pages that overflows the TLB, and each miss costs a page walk
// (two, nested, in a virtual machine). So the arrays are carved, in the order they
// are built, out of blocks of 2 MiB aligned to 2 MiB that the kernel is asked to
// back with huge pages. Measured on a virtual machine, with the hint taken: 10-20 %
// faster at most lengths from 1024 values up.
//
// Each array starts on a cache line. One of half a block or more gets a block (or
// blocks) of its own; a smaller one that does not fit in the rest of the current
// block starts a new one, so a block is left with less than half of it unused.
// Never released. Called with store_mutex held.
constexpr size_t kTableBlock = size_t{2} << 20;
constexpr size_t kCacheLineDoubles = 8;

double* table_doubles(size_t count) {
  static double* free_at = nullptr;  // the unused rest of the current block
  static size_t free_count = 0;      // its length in doubles
  const size_t doubles = (count + kCacheLineDoubles - 1) & ~(kCacheLineDoubles - 1);  // whole cache lines
  if (doubles > free_count) {
    const size_t bytes = doubles * sizeof(double);
    const size_t size = (bytes + kTableBlock - 1) / kTableBlock * kTableBlock;
    void* block = std::aligned_alloc(kTableBlock, size);
    if (block == nullptr) throw std::bad_alloc();
    hint_large_block(block, size);
    double* const start = static_cast<double*>(block);
    if (bytes >= kTableBlock / 2) return start;
    free_at = start;
    free_count = size / sizeof(double);
  }
  double* const array = free_at;
  free_at += doubles;
  free_count -= doubles;
  return array;
}

// cos/sin(2 pi k / n) for 0 <= k <= n/4: the half-length twiddles of the real DFT,
// cos first, then sin.
double* build_real_twiddles(size_t n) {
  const size_t count = n / 4 + 1;
  double* t = table_doubles(2 * count);
  for (size_t k = 0; k < count; ++k) {
    const long double angle = turn_angle(k, n);
    t[k] = static_cast<double>(std::cos(angle));
    t[count + k] = static_cast<double>(std::sin(angle));
  }
  return t;
}

// cos/sin(pi k / 2n) for 0 <= k <= n/2: the quarter-sample shifts of the DCT.
double* build_shift_twiddles(size_t n) {
  const size_t count = n / 2 + 1;
  double* t = table_doubles(2 * count);
  for (size_t k = 0; k < count; ++k) {
    const long double angle = turn_angle(k, 4 * n);
    t[k] = static_cast<double>(std::cos(angle));
    t[count + k] = static_cast<double>(std::sin(angle));
  }
  return t;
}

}  // namespace

// ---------------------------------------------------------------------------
// The entries.

const Plan& build_plan(size_t points) {
  const std::lock_guard<std::mutex> hold(store_mutex);
  const unsigned order = order_of(points);
  if (const Plan* built = plan_store[order].load(std::memory_order_acquire)) return *built;
  Plan& p = entries[order];
  p.passes = plan_radices(points, p.radix);
  p.tw = table_doubles(twiddle_size(points, p.radix, p.passes));
  build_twiddles(points, p.radix, p.passes, p.tw);
  p.step = points + (points >= kPadFrom ? kMaxRadix * kSegmentPad : 0) + kScratchPad;
  p.points = points;
  plan_store[order].store(&p, std::memory_order_release);
  return p;
}

void build_real_tables(size_t n, bool with_shift) {
  const std::lock_guard<std::mutex> hold(store_mutex);
  Plan& p = entries[order_of(n / 2)];
  if (p.real_tw.load(std::memory_order_acquire) == nullptr)
    p.real_tw.store(build_real_twiddles(n), std::memory_order_release);
  if (with_shift && p.shift_tw.load(std::memory_order_acquire) == nullptr)
    p.shift_tw.store(build_shift_twiddles(n), std::memory_order_release);
}

}  // namespace vectkit::internal
