// Vects_d linear algebra: inversion in place and into a second matrix, Gram
// matrices, the transposed product and the quadratic form.
//
// Each operation is defined element by element: a fixed sequence of operations
// per element, with the eliminations written column by column, rows ascending.
// The loops below walk the rows contiguously instead (one pass over the matrix
// per pivot, one row at a time), which keeps every element's own sequence of
// operations, so the results are the same bit for bit; only independent work is
// reordered. Where a full-row loop also passes the pivot column, that column is
// saved first and put back after, which keeps the inner loops free of a branch.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "vectkit/containers/vects_d.h"
#include "vectkit/diag/error_msg.h"

namespace vectkit {

namespace {

// Below this magnitude a pivot of inverse_to is too small to divide by; absolute,
// not relative to the size of the elements.
constexpr double kPivotTolerance = 1e-9;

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

}  // namespace

// ---- Diagonal load ----

void Vects_d::add_diag(double x) {
  for (std::uint32_t i = 0; i < cols; i++) row[i].vec[i] += x;
}

// ---- Inversion in place ----

// Per pivot i, with t the pivot: column i is divided by t, element (i, i) becomes
// 1 / t, every other element (k, j) loses (k, i) * (i, j) with (k, i) already
// divided, and the rest of row i becomes -(i, j) / t. Row i is needed unchanged by
// every other row, so it is rewritten last.
double Vects_d::invert() {
  const std::uint32_t n = cols;
  double det = 1.0;
  for (std::uint32_t i = 0; i < n; i++) {
    double* pivot_row = row[i].vec;
    const double t = pivot_row[i];
    pivot_row[i] = 1.0 / t;
    // Each row's factor (k, i) / t is divided one row ahead, so the division runs
    // while the previous row is updated instead of holding up its own row.
    std::uint32_t k = i == 0 ? 1 : 0;
    double f = k < n ? row[k].vec[i] / t : 0.0;
    while (k < n) {
      const std::uint32_t next = k + 1 == i ? k + 2 : k + 1;
      const double f_next = next < n ? row[next].vec[i] / t : 0.0;
      double* r = row[k].vec;
      for (std::uint32_t j = 0; j < n; j++) r[j] -= f * pivot_row[j];
      r[i] = f;
      k = next;
      f = f_next;
    }
    const double inverse = pivot_row[i];
    for (std::uint32_t j = 0; j < n; j++) pivot_row[j] = -pivot_row[j] / t;
    pivot_row[i] = inverse;
    det *= t;
  }
  return det;
}

double Vects_d::invert_reg(double x) {
  add_diag(x);
  return invert();
}

// ---- Inversion into a second matrix ----

// Column operations on a working copy `temp` and on res (both n x n, element
// (r, c) at r * n + c), res starting as the identity. Per pivot column i: while
// the pivot is below the tolerance, columns i + 1, i + 2, ... are added to column
// i (the offset is not reset between additions); then column i of both is
// divided by the pivot and f(l) * column i, f(l) = temp(i, l), is taken from
// every other column l. Row by row, a row needs only its own column-i value and
// the pivot row's f, which is saved before the pass rewrites that row.
void Vects_d::inverse_to(Vects_d res) const {
  const std::uint32_t n = cols;
  const std::size_t nn = static_cast<std::size_t>(n) * n;
  double* temp = new double[nn];
  double* factor = new double[n];
  const double* src = row[0].vec;
  for (std::size_t e = 0; e < nn; e++) temp[e] = src[e];
  res.fill(0.0);
  res.add_diag(1.0);
  double* out = res.row[0].vec;

  bool singular = false;
  for (std::uint32_t i = 0; i < n && !singular; i++) {
    double* ti = temp + static_cast<std::size_t>(i) * n;
    double pivot = ti[i];
    std::uint32_t offset = 0;
    while (std::fabs(pivot) < kPivotTolerance) {
      // Column n - 1 is the last one to add; past it the matrix is singular to
      // the tolerance, and no result that looks like an inverse is handed back.
      if (i + offset + 1 >= n) {
        singular = true;
        break;
      }
      offset++;
      for (std::uint32_t l = 0; l < n; l++) {
        std::size_t at = static_cast<std::size_t>(l) * n;
        temp[at + i] += temp[at + i + offset];
        out[at + i] += out[at + i + offset];
      }
      pivot = ti[i];
    }
    if (singular) break;

    for (std::uint32_t l = 0; l < n; l++) factor[l] = ti[l];
    for (std::uint32_t m = 0; m < n; m++) {
      double* tm = temp + static_cast<std::size_t>(m) * n;
      double* om = out + static_cast<std::size_t>(m) * n;
      const double g = tm[i] / pivot;
      const double h = om[i] / pivot;
      for (std::uint32_t l = 0; l < n; l++) {
        tm[l] -= factor[l] * g;
        om[l] -= factor[l] * h;
      }
      tm[i] = g;
      om[i] = h;
    }
  }

  delete[] factor;
  delete[] temp;
  if (singular) {
    res.fill(std::numeric_limits<double>::quiet_NaN());
    error_msg2("inverse_to", "singular matrix");
  }
}

// ---- Gram matrices ----

void Vects_d::gram(Vects_d x) {
  const std::uint32_t n = cols;
  for (std::uint32_t i = 0; i < n; i++) dot_row(x, i, x, 0, i + 1, row[i].vec);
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
