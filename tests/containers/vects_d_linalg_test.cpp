// Vects_d linear algebra: the worked examples, accuracy on random diagonally
// dominant matrices, sameness bit for bit with the eliminations written column by
// column as they are defined, and the singular matrix of inverse_to.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "container_fixture.h"
#include "linalg_reference.h"
#include "support/test_support.h"
#include "vectkit/containers/vects_d.h"

using namespace vectkit;

namespace {

using containers_test::invert_by_columns;
using containers_test::vect_d_filled;
using containers_test::vect_d_of;
using containers_test::vects_d_filled;
using containers_test::vects_d_of;
using vectkit_test::Owned;

// A flat row-major copy of an n x n problem, for the references below.
using Flat = std::vector<double>;

Flat flat_of(const Vects_d& m) {
  Flat f;
  for (std::uint32_t i = 0; i < m.rows; i++) f.insert(f.end(), m.row[i].vec, m.row[i].vec + m.cols);
  return f;
}

// A random n x n matrix whose diagonal outweighs the rest of its row, so the
// eliminations without pivot search are well conditioned. Fixed seed per n.
void fill_dominant(Vects_d& m, std::uint32_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  for (std::uint32_t i = 0; i < n; i++) {
    double off = 0.0;
    for (std::uint32_t j = 0; j < n; j++) {
      m.row[i].vec[j] = dist(gen);
      if (j != i) off += std::fabs(m.row[i].vec[j]);
    }
    m.row[i].vec[i] = (m.row[i].vec[i] < 0 ? -1.0 : 1.0) * (off + 1.0 + std::fabs(dist(gen)));
  }
}

// max |A X - I| over the elements, A given flat.
double residual(const Flat& a, const Vects_d& x, std::uint32_t n) {
  double worst = 0.0;
  for (std::uint32_t i = 0; i < n; i++) {
    for (std::uint32_t j = 0; j < n; j++) {
      long double s = 0.0L;
      for (std::uint32_t k = 0; k < n; k++) s += static_cast<long double>(a[i * n + k]) * x.row[k].vec[j];
      double e = static_cast<double>(s) - (i == j ? 1.0 : 0.0);
      worst = std::fmax(worst, std::fabs(e));
    }
  }
  return worst;
}

// The determinant by LU without pivoting in long double.
long double lu_det(Flat a, std::uint32_t n) {
  std::vector<long double> m(a.begin(), a.end());
  long double det = 1.0L;
  for (std::uint32_t i = 0; i < n; i++) {
    det *= m[i * n + i];
    for (std::uint32_t k = i + 1; k < n; k++) {
      long double f = m[k * n + i] / m[i * n + i];
      for (std::uint32_t j = i; j < n; j++) m[k * n + j] -= f * m[i * n + j];
    }
  }
  return det;
}

// inverse_to() as defined, column operations in the order given; res flat.
Flat inverse_by_columns(Flat temp, std::uint32_t n) {
  Flat res(static_cast<std::size_t>(n) * n, 0.0);
  for (std::uint32_t i = 0; i < n; i++) res[i * n + i] = 1.0;
  for (std::uint32_t i = 0; i < n; i++) {
    double pivot = temp[i * n + i];
    std::uint32_t offset = 0;
    while (std::fabs(pivot) < 1e-9) {
      offset++;
      for (std::uint32_t l = 0; l < n; l++) {
        temp[l * n + i] += temp[l * n + i + offset];
        res[l * n + i] += res[l * n + i + offset];
      }
      pivot = temp[i * n + i];
    }
    for (std::uint32_t k = 0; k < n; k++) {
      temp[k * n + i] /= pivot;
      res[k * n + i] /= pivot;
    }
    for (std::uint32_t l = 0; l < n; l++) {
      if (l == i) continue;
      double factor = temp[i * n + l];
      for (std::uint32_t m = 0; m < n; m++) {
        temp[m * n + l] -= factor * temp[m * n + i];
        res[m * n + l] -= factor * res[m * n + i];
      }
    }
  }
  return res;
}

::testing::AssertionResult SameBits(const Flat& got, const Flat& want) {
  if (got.size() != want.size()) return ::testing::AssertionFailure() << "sizes differ";
  for (std::size_t e = 0; e < got.size(); e++) {
    if (std::memcmp(&got[e], &want[e], sizeof(double)) != 0) {
      return ::testing::AssertionFailure() << "element " << e << ": " << got[e] << " vs " << want[e];
    }
  }
  return ::testing::AssertionSuccess();
}

void expect_matrix_near(const Vects_d& m, const Flat& want, double tol) {
  Flat got = flat_of(m);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t e = 0; e < got.size(); e++) EXPECT_NEAR(got[e], want[e], tol) << "element " << e;
}

const std::uint32_t kSizes[] = {1, 2, 3, 5, 8, 13, 32, 64};
// For sameness: odd sizes and sizes just past a multiple of the blocks and tiles
// the large matrices are taken in.
const std::uint32_t kSameSizes[] = {1, 2, 3, 5, 7, 8, 13, 17, 32, 63, 64, 65, 97, 130, 203};

// ---- Worked examples ----

TEST(VectsDLinalg, InvertWorkedExamples) {
  Owned<Vects_d> a(vects_d_of({{4, 7}, {2, 6}}));
  EXPECT_DOUBLE_EQ(a.invert(), 10.0);
  expect_matrix_near(a, {0.6, -0.7, -0.2, 0.4}, 1e-15);

  Owned<Vects_d> id(vects_d_of({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
  EXPECT_EQ(id.invert(), 1.0);
  EXPECT_EQ(flat_of(id), (Flat{1, 0, 0, 0, 1, 0, 0, 0, 1}));

  Owned<Vects_d> three(vects_d_of({{3}}));
  EXPECT_EQ(three.invert_reg(1.0), 4.0);
  EXPECT_EQ(three.row[0].vec[0], 0.25);

  // A zero pivot is divided by all the same.
  Owned<Vects_d> zero(vects_d_of({{0, 1}, {1, 0}}));
  zero.invert();
  EXPECT_FALSE(std::isfinite(zero.row[0].vec[0]));
}

TEST(VectsDLinalg, ZeroColumnsInvertToOneAndQuadToZero) {
  Owned<Vects_d> m(vects_d_filled(3, 1, 5.0));
  m.reshape(0, 1);
  EXPECT_EQ(m.invert(), 1.0);
  EXPECT_EQ(m.invert_reg(2.0), 1.0);
  Owned<Vect_d> v(vect_d_of({1.0}));
  EXPECT_EQ(m.quad(v), 0.0);
  EXPECT_EQ(m.buffer(), (Flat{5, 5, 5})) << "nothing was touched";

  // With no columns the vector is read nowhere, whatever the row count: here it
  // has no storage at all, so any read of it faults.
  Owned<Vects_d> rows(vects_d_filled(0, 3, 0.0));
  Vect_d none;
  EXPECT_EQ(rows.quad(none), 0.0);
}

TEST(VectsDLinalg, InverseToWorkedExamples) {
  // The first pivot is 0: column 1 is added to column 0 in both arrays.
  Owned<Vects_d> swap(vects_d_of({{0, 1}, {1, 0}}));
  Owned<Vects_d> res(vects_d_filled(2, 2, 7.0));
  swap.inverse_to(res);
  EXPECT_EQ(res.buffer(), (Flat{0, 1, 1, 0}));
  EXPECT_EQ(swap.buffer(), (Flat{0, 1, 1, 0}));

  // Two additions before the first pivot is large enough: columns 1, then 2.
  Owned<Vects_d> perm(vects_d_of({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}));
  Owned<Vects_d> pres(vects_d_filled(3, 3, 7.0));
  perm.inverse_to(pres);
  EXPECT_LE(residual(perm.buffer(), pres, 3), 1e-15);
}

TEST(VectsDLinalg, GramCombineAndQuadWorkedExamples) {
  Owned<Vects_d> x(vects_d_of({{1, 2}, {3, 4}}));
  Owned<Vects_d> g(vects_d_filled(2, 2, 0.0));
  g.gram(x);
  EXPECT_EQ(g.buffer(), (Flat{5, 11, 11, 25}));

  Owned<Vects_d> y(vects_d_of({{1, 0}, {0, -1}}));
  g.cross_gram(x, y);  // (i, j) = x.row[i] . y.row[j]
  EXPECT_EQ(g.buffer(), (Flat{1, -2, 3, -4}));

  Owned<Vect_d> res(vect_d_of({9, 9, 9}));  // zeroed over all its elements, written over cols
  Owned<Vect_d> w(vect_d_of({1, 1}));
  x.combine(res, w);
  EXPECT_EQ(res.values(), (Flat{4, 6, 0}));

  Owned<Vects_d> id(vects_d_of({{1, 0}, {0, 1}}));
  Owned<Vect_d> v(vect_d_of({1, 2}));
  EXPECT_EQ(id.quad(v), 5.0);
  EXPECT_EQ(x.quad(v), 1 + 2 * (2 + 3) + 4 * 4.0);

  // Row i of a becomes the transposed matrix times row i of b, for the matrix's
  // two rows; a's third row is left alone.
  Owned<Vects_d> a(vects_d_filled(2, 3, 0.0));
  Owned<Vects_d> b(vects_d_of({{1, 0}, {0, 1}, {2, -1}}));
  x.product_rows(a, b);
  EXPECT_EQ(a.buffer(), (Flat{1, 2, 3, 4, 0, 0}));

  x.add_diag(0.5);
  EXPECT_EQ(x.buffer(), (Flat{1.5, 2, 3, 4.5}));
}

// ---- Accuracy and sameness on random matrices ----

TEST(VectsDLinalg, InversesOfDominantMatricesAreAccurate) {
  for (std::uint32_t n : kSizes) {
    SCOPED_TRACE(n);
    Owned<Vects_d> m(vects_d_filled(n, n, 0.0));
    fill_dominant(m, n, 1000 + n);
    const Flat a = m.buffer();
    const long double det = lu_det(a, n);

    Owned<Vects_d> inv(vects_d_filled(n, n, 0.0));
    inv.copy_from(m);
    double got_det = inv.invert();
    EXPECT_LE(residual(a, inv, n), 1e-12);
    EXPECT_LE(std::fabs(static_cast<long double>(got_det) - det), 1e-12L * std::fabs(det));

    Owned<Vects_d> to(vects_d_filled(n, n, 3.0));
    m.inverse_to(to);
    EXPECT_LE(residual(a, to, n), 1e-12);
    EXPECT_TRUE(SameBits(m.buffer(), a)) << "inverse_to leaves its matrix unchanged";

    // invert_reg: the inverse and the determinant of the loaded matrix.
    Flat loaded = a;
    for (std::uint32_t i = 0; i < n; i++) loaded[i * n + i] += 0.75;
    Owned<Vects_d> reg(vects_d_filled(n, n, 0.0));
    reg.copy_from(m);
    double reg_det = reg.invert_reg(0.75);
    EXPECT_LE(residual(loaded, reg, n), 1e-12);
    long double loaded_det = lu_det(loaded, n);
    EXPECT_LE(std::fabs(static_cast<long double>(reg_det) - loaded_det), 1e-12L * std::fabs(loaded_det));
  }
}

TEST(VectsDLinalg, ResultsMatchTheColumnByColumnEliminationsBitForBit) {
  for (std::uint32_t n : kSameSizes) {
    SCOPED_TRACE(n);
    Owned<Vects_d> m(vects_d_filled(n, n, 0.0));
    // Not dominant: the sameness holds for any values, large rounding included.
    std::mt19937 gen(7 * n);
    std::uniform_real_distribution<double> dist(-10.0, 10.0);
    for (double* e = m.row[0].vec; e != m.row[0].vec + m.total; e++) *e = dist(gen);
    // A first pivot below the tolerance makes inverse_to add column 1 to column 0.
    if (n > 1) m.row[0].vec[0] = 1e-12;
    const Flat a = m.buffer();

    Flat want = a;
    double want_det = invert_by_columns(want.data(), n);
    Owned<Vects_d> inv(vects_d_filled(n, n, 0.0));
    inv.copy_from(m);
    double got_det = inv.invert();
    EXPECT_TRUE(SameBits(inv.buffer(), want));
    EXPECT_TRUE(SameBits({got_det}, {want_det}));

    Owned<Vects_d> to(vects_d_filled(n, n, 0.0));
    m.inverse_to(to);
    EXPECT_TRUE(SameBits(to.buffer(), inverse_by_columns(a, n)));
    // Rows 39 and 40 equal over the first 42 columns: pivot 40 of inverse_to is
    // exactly 0 and stays 0 after column 41 is added, so columns 41 and 42 are
    // added in the middle of the run of pivots.
    if (n > 43) {
      Owned<Vects_d> d(vects_d_filled(n, n, 0.0));
      d.copy_from(m);
      for (std::uint32_t j = 0; j < 42; j++) d.row[40].vec[j] = d.row[39].vec[j];
      Owned<Vects_d> dto(vects_d_filled(n, n, 0.0));
      d.inverse_to(dto);
      EXPECT_TRUE(SameBits(dto.buffer(), inverse_by_columns(d.buffer(), n)));
    }

    // gram: the dot products of Vect_d, mirrored.
    Owned<Vects_d> g(vects_d_filled(n, n, 0.0));
    g.gram(m);
    Flat gw(static_cast<std::size_t>(n) * n);
    for (std::uint32_t i = 0; i < n; i++) {
      for (std::uint32_t j = 0; j < n; j++) {
        gw[i * n + j] = j <= i ? m.row[i].dot(m.row[j]) : m.row[j].dot(m.row[i]);
      }
    }
    EXPECT_TRUE(SameBits(g.buffer(), gw));
    g.cross_gram(m, inv);
    for (std::uint32_t i = 0; i < n; i++) {
      for (std::uint32_t j = 0; j < n; j++) gw[i * n + j] = m.row[i].dot(inv.row[j]);
    }
    EXPECT_TRUE(SameBits(g.buffer(), gw));

    // combine: each column's sum over the rows ascending.
    Owned<Vect_d> w(vect_d_of(Flat(a.begin(), a.begin() + n)));
    Owned<Vect_d> res(vect_d_filled(n, 1.0));
    m.combine(res, w);
    Flat cw(n, 0.0);
    for (std::uint32_t i = 0; i < n; i++) {
      for (std::uint32_t j = 0; j < n; j++) cw[i] += a[j * n + i] * w.vec[j];
    }
    EXPECT_TRUE(SameBits(res.values(), cw));
  }
}

// The Gram matrix of n rows that are longer or shorter than n: each element the
// dot product of Vect_d, computed once and mirrored.
TEST(VectsDLinalg, GramOfRowsOfAnyLengthMatchesTheDotProductsBitForBit) {
  struct Shape {
    std::uint32_t n, len;
  };
  const Shape kShapes[] = {{64, 300}, {65, 1}, {100, 129}, {70, 7}, {130, 256}};
  for (const Shape& sh : kShapes) {
    SCOPED_TRACE(std::to_string(sh.n) + " rows of " + std::to_string(sh.len));
    Owned<Vects_d> x(vects_d_filled(sh.len, sh.n + 3, 0.0));  // rows past n are not part of it
    std::mt19937 gen(sh.n * 1000 + sh.len);
    std::uniform_real_distribution<double> dist(-10.0, 10.0);
    for (double* e = x.row[0].vec; e != x.row[0].vec + x.total; e++) *e = dist(gen);
    Owned<Vects_d> g(vects_d_filled(sh.n, sh.n, 0.0));
    g.gram(x);
    Flat want(static_cast<std::size_t>(sh.n) * sh.n);
    for (std::uint32_t i = 0; i < sh.n; i++) {
      for (std::uint32_t j = 0; j < sh.n; j++) {
        want[i * sh.n + j] = j <= i ? x.row[i].dot(x.row[j]) : x.row[j].dot(x.row[i]);
      }
    }
    EXPECT_TRUE(SameBits(g.buffer(), want));
  }
}

// ---- Singular to the tolerance ----

TEST(VectsDLinalg, InverseToOfASingularMatrixIsNaNAndReported) {
  struct Case {
    const char* name;
    std::vector<std::vector<double>> rows;
  };
  const Case kCases[] = {
      // The last pivot is 0 and there is no column left to add.
      {"rank one", {{1, 2}, {2, 4}}},
      // Every column added in turn, up to the last, without finding a pivot.
      {"zero", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
      // The pivot stays below 1e-9 after all additions.
      {"tiny", {{1e-10, 1e-11}, {1e-11, 1e-10}}},
      {"one by one", {{0}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto n = static_cast<std::uint32_t>(c.rows.size());
    Owned<Vects_d> m(vects_d_filled(n, n, 0.0));
    for (std::uint32_t i = 0; i < n; i++) {
      for (std::uint32_t j = 0; j < n; j++) m.row[i].vec[j] = c.rows[i][j];
    }
    const Flat before = m.buffer();
    Owned<Vects_d> res(vects_d_filled(n, n, 0.0));
    vectkit_test::feed_stdin("xy");
    testing::internal::CaptureStderr();
    m.inverse_to(res);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\tError  [inverse_to]::[singular matrix]\n");
    EXPECT_EQ(vectkit_test::stdin_unread(), 1) << "one key wait";
    for (double e : res.buffer()) EXPECT_TRUE(std::isnan(e));
    EXPECT_TRUE(SameBits(m.buffer(), before));
  }
}

}  // namespace
