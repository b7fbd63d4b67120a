// Vects_d linear algebra: inversion in place and into a second matrix, Gram
// matrices, the transposed product and the quadratic form.
//
// Each operation is defined element by element: a fixed sequence of operations
// per element, with the eliminations written column by column, rows ascending.
// The code below keeps every element's own sequence of multiplications,
// subtractions and divisions, operand for operand, so the results are the same
// bit for bit; only independent work is reordered. The build must not contract a
// product and a sum into one fused operation (CMakeLists.txt turns that off for
// this file), which would round once instead of twice.
//
// Small matrices walk the rows contiguously, one pass over the matrix per pivot.
// From kBlockedFrom columns on, the eliminations and the Gram matrix take the
// pivots (or the dot products' terms) in blocks, and the bulk of the work becomes
// a matrix product whose every element still takes its terms in order; see
// "Blocked eliminations" for how an element's sequence is kept.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "vectkit/containers/vects_d.h"
#include "vectkit/diag/error_msg.h"

namespace vectkit {

namespace {

// Below this magnitude a pivot of inverse_to is too small to divide by; absolute,
// not relative to the size of the elements.
constexpr double kPivotTolerance = 1e-9;

// ---- Instruction sets ----

// The update kernels are compiled three times on x86-64 GCC (baseline SSE2,
// AVX2, AVX-512) and the widest the processor runs is picked once. The kernels
// use separate multiplies and subtractions at every width, so each gives the
// same bits. Clang, other targets and a build without clones get the baseline.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(VECTKIT_NO_CLONES)
#define VK_LINALG_DISPATCH 1
#define VK_LINALG_V3 __attribute__((target("arch=x86-64-v3")))
#define VK_LINALG_V4 __attribute__((target("arch=x86-64-v4")))
#endif

#if defined(__GNUC__)
#define VK_LINALG_INLINE inline __attribute__((always_inline))
#define VK_LINALG_UNROLL _Pragma("GCC unroll 16")
#else
#define VK_LINALG_INLINE inline
#define VK_LINALG_UNROLL
#endif

// A kernel tile is kRows rows by kVecs vectors of kWidth doubles, its
// accumulators held in registers: 8 of the 16 xmm, 12 of the 16 ymm, 16 of the
// 32 zmm registers.
struct Sse2 {
  typedef double V __attribute__((vector_size(16)));
  static constexpr std::uint32_t kWidth = 2, kRows = 4, kVecs = 2;
};
#ifdef VK_LINALG_DISPATCH
struct Avx2 {
  typedef double V __attribute__((vector_size(32)));
  static constexpr std::uint32_t kWidth = 4, kRows = 6, kVecs = 2;
};
struct Avx512 {
  typedef double V __attribute__((vector_size(64)));
  static constexpr std::uint32_t kWidth = 8, kRows = 8, kVecs = 2;
};
#endif

#ifdef VK_LINALG_DISPATCH
enum class Level { kBase, kAvx2, kAvx512 };

Level machine_level() {
  static const Level level = __builtin_cpu_supports("x86-64-v4")   ? Level::kAvx512
                             : __builtin_cpu_supports("x86-64-v3") ? Level::kAvx2
                                                                   : Level::kBase;
  return level;
}
#endif

// ---- Update kernels ----

// The one product shape of the blocked code: for rows r of a set (c[r] the start
// of each) and columns j of a range,
//   c[r][j] = c[r][j] - a(q, r) * b(q, j)   for q = 0, 1, ..., nq - 1 in turn,
// with a(q, r) = a[q * lda + r] and b(q, j) = b[q * ldb + j]; kAdd adds the
// products instead, kZero starts the element from 0.0 instead of c[r][j]. Each
// product is rounded, then subtracted (or added) and rounded, in q order. kAB
// writes the product a * b, otherwise b * a, as the definition it stands for
// does: the values are the same, and so is the NaN that x86 passes on when both
// operands are NaN.

// One tile of kR rows at r0 and kV vectors of columns at j.
template <class Isa, std::uint32_t kR, std::uint32_t kV, bool kAdd, bool kZero, bool kAB>
VK_LINALG_INLINE void update_tile(double* const* c, std::uint32_t r0, std::uint32_t j, const double* a, std::size_t lda,
                                  const double* b, std::size_t ldb, std::uint32_t nq) {
  using V = typename Isa::V;
  constexpr std::size_t kW = Isa::kWidth;
  V acc[kR][kV];
  VK_LINALG_UNROLL
  for (std::uint32_t r = 0; r < kR; r++) {
    VK_LINALG_UNROLL
    for (std::uint32_t v = 0; v < kV; v++) {
      if (kZero) {
        acc[r][v] = V{};
      } else {
        std::memcpy(&acc[r][v], c[r0 + r] + j + v * kW, sizeof(V));
      }
    }
  }
  for (std::uint32_t q = 0; q < nq; q++) {
    const double* bq = b + q * ldb + j;
    const double* aq = a + q * lda + r0;
    V bv[kV];
    VK_LINALG_UNROLL
    for (std::uint32_t v = 0; v < kV; v++) std::memcpy(&bv[v], bq + v * kW, sizeof(V));
    VK_LINALG_UNROLL
    for (std::uint32_t r = 0; r < kR; r++) {
      const double f = aq[r];
      VK_LINALG_UNROLL
      for (std::uint32_t v = 0; v < kV; v++) {
        const V p = kAB ? f * bv[v] : bv[v] * f;
        acc[r][v] = kAdd ? acc[r][v] + p : acc[r][v] - p;
      }
    }
  }
  VK_LINALG_UNROLL
  for (std::uint32_t r = 0; r < kR; r++) {
    VK_LINALG_UNROLL
    for (std::uint32_t v = 0; v < kV; v++) std::memcpy(c[r0 + r] + j + v * kW, &acc[r][v], sizeof(V));
  }
}

// kR rows at r0 over the columns [j0, j1): whole tiles, then single vectors, then
// single elements.
template <class Isa, std::uint32_t kR, bool kAdd, bool kZero, bool kAB>
VK_LINALG_INLINE void update_rows(double* const* c, std::uint32_t r0, std::uint32_t j0, std::uint32_t j1,
                                  const double* a, std::size_t lda, const double* b, std::size_t ldb,
                                  std::uint32_t nq) {
  constexpr std::uint32_t kW = Isa::kWidth;
  constexpr std::uint32_t kTile = Isa::kVecs * kW;
  std::uint32_t j = j0;
  for (; j + kTile <= j1; j += kTile) update_tile<Isa, kR, Isa::kVecs, kAdd, kZero, kAB>(c, r0, j, a, lda, b, ldb, nq);
  for (; j + kW <= j1; j += kW) update_tile<Isa, kR, 1, kAdd, kZero, kAB>(c, r0, j, a, lda, b, ldb, nq);
  for (; j < j1; j++) {
    for (std::uint32_t r = r0; r < r0 + kR; r++) {
      double s = kZero ? 0.0 : c[r][j];
      for (std::uint32_t q = 0; q < nq; q++) {
        const double p = kAB ? a[q * lda + r] * b[q * ldb + j] : b[q * ldb + j] * a[q * lda + r];
        s = kAdd ? s + p : s - p;
      }
      c[r][j] = s;
    }
  }
}

// Rows 0 .. m - 1 of the set over the columns [j0, j1).
template <class Isa, bool kAdd, bool kZero, bool kAB>
VK_LINALG_INLINE void update(double* const* c, std::uint32_t m, std::uint32_t j0, std::uint32_t j1, const double* a,
                             std::size_t lda, const double* b, std::size_t ldb, std::uint32_t nq) {
  if (j0 >= j1) return;
  std::uint32_t r = 0;
  for (; r + Isa::kRows <= m; r += Isa::kRows)
    update_rows<Isa, Isa::kRows, kAdd, kZero, kAB>(c, r, j0, j1, a, lda, b, ldb, nq);
  for (; r < m; r++) update_rows<Isa, 1, kAdd, kZero, kAB>(c, r, j0, j1, a, lda, b, ldb, nq);
}

// ---- Blocked eliminations ----

// Both eliminations are a sequence of rank-one updates: at pivot i every element
// (k, j) outside the pivot's own row and column loses f(k) * p(j), where f(k)
// comes from column i and p(j) from row i as they stand at that pivot. For a
// block of pivots i0 .. i1 - 1:
//  (a) the block's rows are taken through its pivots in full, as the small-matrix
//      loops do, which gives each pivot's row p (kept in `pivot_rows`);
//  (b) the block's columns of every other row (the panel, held transposed) are
//      taken through the same pivots, which gives each f (kept in `factors`);
//  (c) every other element then takes its b updates in pivot order, from the
//      kept p and f: the product kernel above.
// An element sees the same operands in the same order as pivot by pivot; only
// the time of each update moves.
constexpr std::uint32_t kBlock = 32;        // pivots per block
constexpr std::uint32_t kBlockedFrom = 64;  // columns from which blocks pay
constexpr std::uint32_t kPanelVecs = 4;     // vectors of panel rows taken through a block at once

// The kept rows (pivot rows, factors, the panel) are ld apart: a multiple of 8
// doubles that is odd, so that the kernel's walk down b of them at a time spreads
// over the cache's sets. A power-of-two n otherwise puts them all in one set and
// the loads miss (measured: the Gram matrix at n = 512 ran at half speed).
std::size_t padded(std::uint32_t n) { return ((static_cast<std::size_t>(n) + 7) & ~std::size_t{7}) | 8; }

// Step (b): the panel is b columns by m rows, transposed (panel[c * ld + k] is
// row k's element in the block's column c). For pivot q of the block, with t its
// pivot and p its row: f = panel(q, k) / t, panel(c, k) -= f * p(i0 + c) for the
// other columns c, panel(q, k) = f; each f is also kept in factors[q * ld + k].
// kAB as for update().
//
// Column c's own sequence is: the updates of pivots 0 .. c - 1, its division (it
// becomes f of pivot c), the updates of pivots c + 1 .. nq - 1; a column past nq
// takes all nq updates. So the columns are finished one at a time, held in
// registers for kC vectors of rows: a first sweep up to each division, which
// needs only the factors before it, and a second for the updates after.
template <class Isa, std::uint32_t kC, bool kAB>
VK_LINALG_INLINE void panel_rows(double* panel, double* factors, std::uint32_t k, std::uint32_t b, std::uint32_t nq,
                                 const double* pivot_rows, std::size_t ld, std::uint32_t i0, const double* pivots) {
  using V = typename Isa::V;
  constexpr std::size_t kW = Isa::kWidth;
  for (std::uint32_t col = 0; col < b; col++) {
    double* pc = panel + col * ld + k;
    V v[kC];
    VK_LINALG_UNROLL
    for (std::uint32_t x = 0; x < kC; x++) std::memcpy(&v[x], pc + x * kW, sizeof(V));
    const std::uint32_t before = std::min(col, nq);
    for (std::uint32_t q = 0; q < before; q++) {
      const double u = pivot_rows[q * ld + i0 + col];
      const double* fq = factors + q * ld + k;
      VK_LINALG_UNROLL
      for (std::uint32_t x = 0; x < kC; x++) {
        V f;
        std::memcpy(&f, fq + x * kW, sizeof(V));
        v[x] = v[x] - (kAB ? f * u : u * f);
      }
    }
    if (col < nq) {
      const double t = pivots[col];
      double* fc = factors + col * ld + k;
      VK_LINALG_UNROLL
      for (std::uint32_t x = 0; x < kC; x++) {
        v[x] = v[x] / t;
        std::memcpy(fc + x * kW, &v[x], sizeof(V));
      }
    }
    VK_LINALG_UNROLL
    for (std::uint32_t x = 0; x < kC; x++) std::memcpy(pc + x * kW, &v[x], sizeof(V));
  }
  for (std::uint32_t col = 0; col + 1 < nq; col++) {
    double* pc = panel + col * ld + k;
    V v[kC];
    VK_LINALG_UNROLL
    for (std::uint32_t x = 0; x < kC; x++) std::memcpy(&v[x], pc + x * kW, sizeof(V));
    for (std::uint32_t q = col + 1; q < nq; q++) {
      const double u = pivot_rows[q * ld + i0 + col];
      const double* fq = factors + q * ld + k;
      VK_LINALG_UNROLL
      for (std::uint32_t x = 0; x < kC; x++) {
        V f;
        std::memcpy(&f, fq + x * kW, sizeof(V));
        v[x] = v[x] - (kAB ? f * u : u * f);
      }
    }
    VK_LINALG_UNROLL
    for (std::uint32_t x = 0; x < kC; x++) std::memcpy(pc + x * kW, &v[x], sizeof(V));
  }
}

// The same for one row k, in doubles.
template <bool kAB>
VK_LINALG_INLINE void panel_row(double* panel, double* factors, std::uint32_t k, std::uint32_t b, std::uint32_t nq,
                                const double* pivot_rows, std::size_t ld, std::uint32_t i0, const double* pivots) {
  for (std::uint32_t q = 0; q < nq; q++) {
    const double f = panel[q * ld + k] / pivots[q];
    factors[q * ld + k] = f;
    const double* p = pivot_rows + q * ld + i0;
    for (std::uint32_t col = 0; col < b; col++) {
      if (col != q) panel[col * ld + k] -= kAB ? f * p[col] : p[col] * f;
    }
    panel[q * ld + k] = f;
  }
}

template <class Isa, bool kAB>
VK_LINALG_INLINE void panel_steps(double* panel, double* factors, std::uint32_t m, std::uint32_t b, std::uint32_t nq,
                                  const double* pivot_rows, std::size_t ld, std::uint32_t i0, const double* pivots) {
  constexpr std::uint32_t kW = Isa::kWidth;
  constexpr std::uint32_t kC = kPanelVecs;
  std::uint32_t k = 0;
  for (; k + kC * kW <= m; k += kC * kW) panel_rows<Isa, kC, kAB>(panel, factors, k, b, nq, pivot_rows, ld, i0, pivots);
  for (; k + kW <= m; k += kW) panel_rows<Isa, 1, kAB>(panel, factors, k, b, nq, pivot_rows, ld, i0, pivots);
  for (; k < m; k++) panel_row<kAB>(panel, factors, k, b, nq, pivot_rows, ld, i0, pivots);
}

// Steps (b) and (c) for the rows `others` (m of them, n columns each), then the
// panel back into them.
template <class Isa, bool kAB>
VK_LINALG_INLINE void finish_block(double* const* others, std::uint32_t m, std::uint32_t n, std::uint32_t i0,
                                   std::uint32_t b, std::uint32_t nq, const double* pivot_rows, const double* pivots,
                                   double* panel, double* factors, std::size_t ld) {
  if (m == 0 || nq == 0) return;
  for (std::uint32_t k = 0; k < m; k++) {
    for (std::uint32_t col = 0; col < b; col++) panel[col * ld + k] = others[k][i0 + col];
  }
  panel_steps<Isa, kAB>(panel, factors, m, b, nq, pivot_rows, ld, i0, pivots);
  update<Isa, false, false, kAB>(others, m, 0, i0, factors, ld, pivot_rows, ld, nq);
  update<Isa, false, false, kAB>(others, m, i0 + b, n, factors, ld, pivot_rows, ld, nq);
  for (std::uint32_t k = 0; k < m; k++) {
    for (std::uint32_t col = 0; col < b; col++) others[k][i0 + col] = panel[col * ld + k];
  }
}

// Working space of a blocked elimination: b rows of n for the pivot rows, the
// factors and the panel, and the row pointers.
struct BlockSpace {
  std::size_t ld;  // distance between kept rows
  std::vector<double> pivot_rows, factors, panel;
  std::vector<double> pivots;
  std::vector<double> mult;  // mult[q * kBlock + r]: block row r's multiplier at pivot q
  std::vector<double*> others;
  explicit BlockSpace(std::uint32_t n)
      : ld(padded(n)),
        pivot_rows(kBlock * ld),
        factors(kBlock * ld),
        panel(kBlock * ld),
        pivots(kBlock),
        mult(static_cast<std::size_t>(kBlock) * kBlock),
        others(n) {}
  // The rows of `rows` outside [i0, i1), in order; returns their count.
  std::uint32_t gather_others(double* const* rows, std::uint32_t n, std::uint32_t i0, std::uint32_t i1) {
    std::uint32_t m = 0;
    for (std::uint32_t k = 0; k < n; k++) {
      if (k < i0 || k >= i1) others[m++] = rows[k];
    }
    return m;
  }
};

// Step (a) outside the block's columns: the block's b rows (rows[r]) over a run
// of columns, through nq pivots. With g(q, r) = mult[q * kBlock + r], row r's
// own sequence is: the updates of pivots 0 .. r - 1 (it loses g(q, r) times row
// q as row q stood at pivot q), then its own pivot (its value is kept in
// pivot_rows as row r's, and it becomes -p / t for invert, p - p * g(r, r) for
// inverse_to), then the updates of pivots r + 1 .. nq - 1. The rows are finished
// one at a time over kC vectors of columns held in registers, in two sweeps as
// the panel's columns are.
template <class Isa, std::uint32_t kC, bool kInvert>
VK_LINALG_INLINE void block_rows(double* const* rows, std::uint32_t j, std::uint32_t b, std::uint32_t nq,
                                 const double* mult, double* pivot_rows, std::size_t ld, const double* pivots) {
  using V = typename Isa::V;
  constexpr std::size_t kW = Isa::kWidth;
  for (std::uint32_t r = 0; r < b; r++) {
    double* x = rows[r] + j;
    V v[kC];
    VK_LINALG_UNROLL
    for (std::uint32_t c = 0; c < kC; c++) std::memcpy(&v[c], x + c * kW, sizeof(V));
    const std::uint32_t before = std::min(r, nq);
    for (std::uint32_t q = 0; q < before; q++) {
      const double* p = pivot_rows + q * ld + j;
      const double g = mult[q * kBlock + r];
      VK_LINALG_UNROLL
      for (std::uint32_t c = 0; c < kC; c++) {
        V pv;
        std::memcpy(&pv, p + c * kW, sizeof(V));
        v[c] = v[c] - (kInvert ? g * pv : pv * g);
      }
    }
    if (r < nq) {
      double* p = pivot_rows + r * ld + j;
      const double t = pivots[r];
      const double g = mult[r * kBlock + r];
      VK_LINALG_UNROLL
      for (std::uint32_t c = 0; c < kC; c++) {
        std::memcpy(p + c * kW, &v[c], sizeof(V));
        v[c] = kInvert ? -v[c] / t : v[c] - v[c] * g;
      }
    }
    VK_LINALG_UNROLL
    for (std::uint32_t c = 0; c < kC; c++) std::memcpy(x + c * kW, &v[c], sizeof(V));
  }
  for (std::uint32_t r = 0; r + 1 < nq; r++) {
    double* x = rows[r] + j;
    V v[kC];
    VK_LINALG_UNROLL
    for (std::uint32_t c = 0; c < kC; c++) std::memcpy(&v[c], x + c * kW, sizeof(V));
    for (std::uint32_t q = r + 1; q < nq; q++) {
      const double* p = pivot_rows + q * ld + j;
      const double g = mult[q * kBlock + r];
      VK_LINALG_UNROLL
      for (std::uint32_t c = 0; c < kC; c++) {
        V pv;
        std::memcpy(&pv, p + c * kW, sizeof(V));
        v[c] = v[c] - (kInvert ? g * pv : pv * g);
      }
    }
    VK_LINALG_UNROLL
    for (std::uint32_t c = 0; c < kC; c++) std::memcpy(x + c * kW, &v[c], sizeof(V));
  }
}

// The same for one column j, pivot by pivot.
template <bool kInvert>
VK_LINALG_INLINE void block_column(double* const* rows, std::uint32_t j, std::uint32_t b, std::uint32_t nq,
                                   const double* mult, double* pivot_rows, std::size_t ld, const double* pivots) {
  for (std::uint32_t q = 0; q < nq; q++) {
    const double p = rows[q][j];
    pivot_rows[q * ld + j] = p;
    for (std::uint32_t r = 0; r < b; r++) {
      const double g = mult[q * kBlock + r];
      if (r != q) {
        rows[r][j] -= kInvert ? g * p : p * g;
      } else {
        rows[r][j] = kInvert ? -p / pivots[q] : p - p * g;
      }
    }
  }
}

// Columns [j0, j1) of the block's rows.
template <class Isa, bool kInvert>
VK_LINALG_INLINE void block_rows_over(double* const* rows, std::uint32_t j0, std::uint32_t j1, std::uint32_t b,
                                      std::uint32_t nq, const double* mult, double* pivot_rows, std::size_t ld,
                                      const double* pivots) {
  if (nq == 0) return;
  constexpr std::uint32_t kW = Isa::kWidth;
  constexpr std::uint32_t kC = kPanelVecs;
  std::uint32_t j = j0;
  for (; j + kC * kW <= j1; j += kC * kW) block_rows<Isa, kC, kInvert>(rows, j, b, nq, mult, pivot_rows, ld, pivots);
  for (; j + kW <= j1; j += kW) block_rows<Isa, 1, kInvert>(rows, j, b, nq, mult, pivot_rows, ld, pivots);
  for (; j < j1; j++) block_column<kInvert>(rows, j, b, nq, mult, pivot_rows, ld, pivots);
}

// ---- Inversion in place ----

// Per pivot i, with t the pivot: column i is divided by t, element (i, i) becomes
// 1 / t, every other element (k, j) loses (k, i) * (i, j) with (k, i) already
// divided, and the rest of row i becomes -(i, j) / t. Row i is needed unchanged by
// every other row, so it is rewritten last. Rows [r0, r1) other than i take the
// pivot; the caller rewrites row i after.
VK_LINALG_INLINE void invert_pivot_rows(double* const* rows, std::uint32_t n, std::uint32_t i, std::uint32_t r0,
                                        std::uint32_t r1, double t) {
  const double* pivot_row = rows[i];
  for (std::uint32_t k = r0; k < r1; k++) {
    if (k == i) continue;
    double* r = rows[k];
    const double f = r[i] / t;
    for (std::uint32_t j = 0; j < n; j++) r[j] -= f * pivot_row[j];
    r[i] = f;
  }
}

VK_LINALG_INLINE void invert_rewrite_pivot_row(double* pivot_row, std::uint32_t n, std::uint32_t i, double t) {
  const double inverse = pivot_row[i];
  for (std::uint32_t j = 0; j < n; j++) pivot_row[j] = -pivot_row[j] / t;
  pivot_row[i] = inverse;
}

template <class Isa>
VK_LINALG_INLINE double invert_rows(double* const* rows, std::uint32_t n) {
  double det = 1.0;
  if (n < kBlockedFrom) {
    for (std::uint32_t i = 0; i < n; i++) {
      const double t = rows[i][i];
      rows[i][i] = 1.0 / t;
      invert_pivot_rows(rows, n, i, 0, n, t);
      invert_rewrite_pivot_row(rows[i], n, i, t);
      det *= t;
    }
    return det;
  }
  BlockSpace s(n);
  for (std::uint32_t i0 = 0; i0 < n; i0 += kBlock) {
    const std::uint32_t b = std::min(kBlock, n - i0);
    const std::uint32_t i1 = i0 + b;
    // The corner: the block's rows over its columns, pivot by pivot.
    for (std::uint32_t q = 0; q < b; q++) {
      const std::uint32_t i = i0 + q;
      double* pivot_row = rows[i];
      const double t = pivot_row[i];
      pivot_row[i] = 1.0 / t;
      double* kept = &s.pivot_rows[q * s.ld];
      for (std::uint32_t c = i0; c < i1; c++) kept[c] = pivot_row[c];
      for (std::uint32_t k = i0; k < i1; k++) {
        if (k == i) continue;
        double* r = rows[k];
        const double f = r[i] / t;
        s.mult[q * kBlock + (k - i0)] = f;
        for (std::uint32_t c = i0; c < i1; c++) r[c] -= f * pivot_row[c];
        r[i] = f;
      }
      const double inverse = pivot_row[i];
      for (std::uint32_t c = i0; c < i1; c++) pivot_row[c] = -pivot_row[c] / t;
      pivot_row[i] = inverse;
      s.pivots[q] = t;
      det *= t;
    }
    block_rows_over<Isa, true>(rows + i0, 0, i0, b, b, s.mult.data(), s.pivot_rows.data(), s.ld, s.pivots.data());
    block_rows_over<Isa, true>(rows + i0, i1, n, b, b, s.mult.data(), s.pivot_rows.data(), s.ld, s.pivots.data());
    const std::uint32_t m = s.gather_others(rows, n, i0, i1);
    finish_block<Isa, true>(s.others.data(), m, n, i0, b, b, s.pivot_rows.data(), s.pivots.data(), s.panel.data(),
                            s.factors.data(), s.ld);
  }
  return det;
}

// ---- Inversion into a second matrix ----

// One pivot of inverse_to, whole, on temp and out (n x n, rows temp_rows[r] and
// out_rows[r]): the column additions while the pivot is below the tolerance, then
// per row m, g = temp(m, i) / pivot and h = out(m, i) / pivot, f(l) * g taken
// from temp(m, l) and f(l) * h from out(m, l), f being row i of temp as it stood
// (saved in `factor` first, as the pass rewrites that row), and column i set to g
// and h. Returns false when every column up to n - 1 has been added and the pivot
// is still below the tolerance.
VK_LINALG_INLINE bool inverse_pivot(double* const* temp_rows, double* const* out_rows, double* factor, std::uint32_t n,
                                    std::uint32_t i) {
  double* ti = temp_rows[i];
  double pivot = ti[i];
  std::uint32_t offset = 0;
  while (std::fabs(pivot) < kPivotTolerance) {
    // Column n - 1 is the last one to add; past it the matrix is singular to
    // the tolerance.
    if (i + offset + 1 >= n) return false;
    offset++;
    for (std::uint32_t l = 0; l < n; l++) {
      temp_rows[l][i] += temp_rows[l][i + offset];
      out_rows[l][i] += out_rows[l][i + offset];
    }
    pivot = ti[i];
  }
  for (std::uint32_t l = 0; l < n; l++) factor[l] = ti[l];
  for (std::uint32_t m = 0; m < n; m++) {
    double* tm = temp_rows[m];
    double* om = out_rows[m];
    const double g = tm[i] / pivot;
    const double h = om[i] / pivot;
    for (std::uint32_t l = 0; l < n; l++) {
      tm[l] -= factor[l] * g;
      om[l] -= factor[l] * h;
    }
    tm[i] = g;
    om[i] = h;
  }
  return true;
}

// Column operations on the working copy and on out, pivot by pivot. A block runs
// its pivots on its own rows of temp until a pivot falls below the tolerance;
// the pivots before it are then finished for every other element, and that pivot,
// with its column additions (which read columns outside the block), runs whole.
// Returns false when the matrix is singular to the tolerance.
template <class Isa>
VK_LINALG_INLINE bool inverse_rows(double* const* temp_rows, double* const* out_rows, std::uint32_t n) {
  std::vector<double> factor(n);
  if (n < kBlockedFrom) {
    for (std::uint32_t i = 0; i < n; i++) {
      if (!inverse_pivot(temp_rows, out_rows, factor.data(), n, i)) return false;
    }
    return true;
  }
  BlockSpace s(n);
  std::uint32_t i = 0;
  while (i < n) {
    const std::uint32_t i0 = i;
    const std::uint32_t b = std::min(kBlock, n - i0);
    const std::uint32_t i1 = i0 + b;
    // The corner: the block's rows of temp over its columns, pivot by pivot.
    std::uint32_t nq = 0;
    for (; nq < b; nq++) {
      const std::uint32_t ip = i0 + nq;
      const double* ti = temp_rows[ip];
      const double pivot = ti[ip];
      if (std::fabs(pivot) < kPivotTolerance) break;
      double* f = &s.pivot_rows[nq * s.ld];
      for (std::uint32_t c = i0; c < i1; c++) f[c] = ti[c];
      for (std::uint32_t r = i0; r < i1; r++) {
        double* tr = temp_rows[r];
        const double g = tr[ip] / pivot;
        s.mult[nq * kBlock + (r - i0)] = g;
        for (std::uint32_t c = i0; c < i1; c++) tr[c] -= f[c] * g;
        tr[ip] = g;
      }
      s.pivots[nq] = pivot;
    }
    block_rows_over<Isa, false>(temp_rows + i0, 0, i0, b, nq, s.mult.data(), s.pivot_rows.data(), s.ld,
                                s.pivots.data());
    block_rows_over<Isa, false>(temp_rows + i0, i1, n, b, nq, s.mult.data(), s.pivot_rows.data(), s.ld,
                                s.pivots.data());
    // temp: the rows outside the block; out: every row, as none of its rows is a
    // pivot row.
    std::uint32_t m = s.gather_others(temp_rows, n, i0, i1);
    finish_block<Isa, false>(s.others.data(), m, n, i0, b, nq, s.pivot_rows.data(), s.pivots.data(), s.panel.data(),
                             s.factors.data(), s.ld);
    m = s.gather_others(out_rows, n, n, n);
    finish_block<Isa, false>(s.others.data(), m, n, i0, b, nq, s.pivot_rows.data(), s.pivots.data(), s.panel.data(),
                             s.factors.data(), s.ld);
    i = i0 + nq;
    if (nq < b) {
      if (!inverse_pivot(temp_rows, out_rows, factor.data(), n, i)) return false;
      i++;
    }
  }
  return true;
}

// ---- Gram matrices ----

// The dot products a.dot(b0) .. a.dot(b3) of Vect_d::dot, each accumulated from
// 0.0 in index order as that member does; the four run side by side, so their
// additions overlap instead of waiting on each other.
void dot4(const double* a, std::uint32_t n, const double* b0, const double* b1, const double* b2, const double* b3,
          double out[4]) {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  for (std::uint32_t k = 0; k < n; k++) {
    s0 += b0[k] * a[k];
    s1 += b1[k] * a[k];
    s2 += b2[k] * a[k];
    s3 += b3[k] * a[k];
  }
  out[0] = s0;
  out[1] = s1;
  out[2] = s2;
  out[3] = s3;
}

// dst(i, j) = a.row[i].dot(b.row[j]) for j in [j0, j1), four at a time.
void dot_row(const Vects_d& a, std::uint32_t i, const Vects_d& b, std::uint32_t j0, std::uint32_t j1, double* dst) {
  const Vect_d ai = a.row[i];
  std::uint32_t j = j0;
  for (; j + 4 <= j1; j += 4) {
    double out[4];
    dot4(ai.vec, ai.num, b.row[j].vec, b.row[j + 1].vec, b.row[j + 2].vec, b.row[j + 3].vec, out);
    for (int q = 0; q < 4; q++) dst[j + static_cast<std::uint32_t>(q)] = out[q];
  }
  for (; j < j1; j++) dst[j] = ai.dot(b.row[j]);
}

// Terms of the dot products taken per pass of the Gram kernel: each pass
// transposes kGramDepth columns of the input (kGramDepth x n doubles, in L2, and
// all the copy there is however long the rows), and the partial sums wait in the
// result between passes.
constexpr std::uint32_t kGramDepth = 128;

// The lower triangle (and the diagonal tiles' overhang, which the mirror then
// rewrites with the same values) of the Gram matrix of the n rows x of length
// len, into dst: element (i, j) sums x[i][k] * x[j][k] from 0.0 over k ascending.
template <class Isa>
VK_LINALG_INLINE void gram_rows(double* const* dst, const double* const* x, std::uint32_t n, std::uint32_t len) {
  const std::size_t ld = padded(n);
  std::vector<double> xt(kGramDepth * ld);
  constexpr std::uint32_t kR = Isa::kRows;
  for (std::uint32_t k0 = 0; k0 < len; k0 += kGramDepth) {
    const std::uint32_t kk = std::min(kGramDepth, len - k0);
    // xt[k * ld + i] = x[i][k0 + k]: both operands of the kernel read along i.
    for (std::uint32_t i = 0; i < n; i++) {
      for (std::uint32_t k = 0; k < kk; k++) xt[k * ld + i] = x[i][k0 + k];
    }
    const double* part = xt.data();
    std::uint32_t r = 0;
    for (; r + kR <= n; r += kR) {
      const std::uint32_t j1 = std::min(n, r + kR);
      if (k0 == 0) {
        update_rows<Isa, kR, true, true, false>(dst, r, 0, j1, part, ld, part, ld, kk);
      } else {
        update_rows<Isa, kR, true, false, false>(dst, r, 0, j1, part, ld, part, ld, kk);
      }
    }
    for (; r < n; r++) {
      if (k0 == 0) {
        update_rows<Isa, 1, true, true, false>(dst, r, 0, r + 1, part, ld, part, ld, kk);
      } else {
        update_rows<Isa, 1, true, false, false>(dst, r, 0, r + 1, part, ld, part, ld, kk);
      }
    }
  }
}

// ---- Entry points per instruction set ----

double invert_base(double* const* rows, std::uint32_t n) { return invert_rows<Sse2>(rows, n); }
bool inverse_base(double* const* t, double* const* o, std::uint32_t n) { return inverse_rows<Sse2>(t, o, n); }
void gram_base(double* const* d, const double* const* x, std::uint32_t n, std::uint32_t len) {
  gram_rows<Sse2>(d, x, n, len);
}
#ifdef VK_LINALG_DISPATCH
VK_LINALG_V3 double invert_avx2(double* const* rows, std::uint32_t n) { return invert_rows<Avx2>(rows, n); }
VK_LINALG_V3 bool inverse_avx2(double* const* t, double* const* o, std::uint32_t n) {
  return inverse_rows<Avx2>(t, o, n);
}
VK_LINALG_V3 void gram_avx2(double* const* d, const double* const* x, std::uint32_t n, std::uint32_t len) {
  gram_rows<Avx2>(d, x, n, len);
}
VK_LINALG_V4 double invert_avx512(double* const* rows, std::uint32_t n) { return invert_rows<Avx512>(rows, n); }
VK_LINALG_V4 bool inverse_avx512(double* const* t, double* const* o, std::uint32_t n) {
  return inverse_rows<Avx512>(t, o, n);
}
VK_LINALG_V4 void gram_avx512(double* const* d, const double* const* x, std::uint32_t n, std::uint32_t len) {
  gram_rows<Avx512>(d, x, n, len);
}
#endif

double invert_any(double* const* rows, std::uint32_t n) {
#ifdef VK_LINALG_DISPATCH
  switch (machine_level()) {
    case Level::kAvx512:
      return invert_avx512(rows, n);
    case Level::kAvx2:
      return invert_avx2(rows, n);
    case Level::kBase:
      break;
  }
#endif
  return invert_base(rows, n);
}

bool inverse_any(double* const* t, double* const* o, std::uint32_t n) {
#ifdef VK_LINALG_DISPATCH
  switch (machine_level()) {
    case Level::kAvx512:
      return inverse_avx512(t, o, n);
    case Level::kAvx2:
      return inverse_avx2(t, o, n);
    case Level::kBase:
      break;
  }
#endif
  return inverse_base(t, o, n);
}

void gram_any(double* const* d, const double* const* x, std::uint32_t n, std::uint32_t len) {
#ifdef VK_LINALG_DISPATCH
  switch (machine_level()) {
    case Level::kAvx512:
      return gram_avx512(d, x, n, len);
    case Level::kAvx2:
      return gram_avx2(d, x, n, len);
    case Level::kBase:
      break;
  }
#endif
  gram_base(d, x, n, len);
}

}  // namespace

// ---- Diagonal load ----

void Vects_d::add_diag(double x) {
  for (std::uint32_t i = 0; i < cols; i++) row[i].vec[i] += x;
}

// ---- Inversion ----

double Vects_d::invert() {
  const std::uint32_t n = cols;
  std::vector<double*> starts(n);
  for (std::uint32_t i = 0; i < n; i++) starts[i] = row[i].vec;
  return invert_any(starts.data(), n);
}

double Vects_d::invert_reg(double x) {
  add_diag(x);
  return invert();
}

// Both arrays are addressed as element (r, c) at r * n + c from row 0's vec.
void Vects_d::inverse_to(Vects_d res) const {
  const std::uint32_t n = cols;
  const std::size_t nn = static_cast<std::size_t>(n) * n;
  std::vector<double> temp(row[0].vec, row[0].vec + nn);
  res.fill(0.0);
  res.add_diag(1.0);
  double* out = res.row[0].vec;
  std::vector<double*> temp_rows(n), out_rows(n);
  for (std::uint32_t r = 0; r < n; r++) {
    temp_rows[r] = temp.data() + static_cast<std::size_t>(r) * n;
    out_rows[r] = out + static_cast<std::size_t>(r) * n;
  }
  const bool singular = !inverse_any(temp_rows.data(), out_rows.data(), n);
  // The working copy is given back before the report, whose key wait may end
  // the process.
  std::vector<double>().swap(temp);
  if (singular) {
    res.fill(std::numeric_limits<double>::quiet_NaN());
    error_msg2("inverse_to", "singular matrix");
  }
}

// ---- Gram matrices ----

void Vects_d::gram(Vects_d x) {
  const std::uint32_t n = cols;
  // The kernel takes one length for every row; rows of other lengths, and
  // matrices too small to repay the transposed copy, go dot product by dot
  // product.
  bool one_length = n >= kBlockedFrom && x.row[0].num > 0;
  for (std::uint32_t i = 1; i < n && one_length; i++) one_length = x.row[i].num == x.row[0].num;
  if (one_length) {
    std::vector<double*> dst(n);
    std::vector<const double*> src(n);
    for (std::uint32_t i = 0; i < n; i++) {
      dst[i] = row[i].vec;
      src[i] = x.row[i].vec;
    }
    gram_any(dst.data(), src.data(), n, x.row[0].num);
  } else {
    for (std::uint32_t i = 0; i < n; i++) dot_row(x, i, x, 0, i + 1, row[i].vec);
  }
  for (std::uint32_t i = 0; i < n; i++) {
    for (std::uint32_t j = i + 1; j < n; j++) row[i].vec[j] = row[j].vec[i];
  }
}

void Vects_d::cross_gram(Vects_d a, Vects_d b) {
  for (std::uint32_t i = 0; i < cols; i++) dot_row(a, i, b, 0, cols, row[i].vec);
}

// ---- Transposed product and quadratic form ----

// Row by row, each element of res gathers its terms in the same order, rows
// ascending, as a column-by-column loop would. A column-by-column loop reads w
// only for a column, so with no columns w is not read at all (it may be empty).
void Vects_d::combine(Vect_d res, Vect_d w) const {
  res.fill(0.0);
  if (cols == 0) return;
  for (std::uint32_t j = 0; j < rows; j++) {
    const double* r = row[j].vec;
    const double wj = w.vec[j];
    for (std::uint32_t i = 0; i < cols; i++) res.vec[i] += r[i] * wj;
  }
}

void Vects_d::product_rows(Vects_d a, Vects_d b) const {
  for (std::uint32_t i = 0; i < rows; i++) combine(a.row[i], b.row[i]);
}

double Vects_d::quad(Vect_d v) const {
  Vect_d t;
  t.alloc(cols);
  combine(t, v);
  double qp = t.dot(v);
  t.dealloc();
  return qp;
}

}  // namespace vectkit
