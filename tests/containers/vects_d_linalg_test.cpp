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
using containers_test::OwnedMatrix;
using containers_test::OwnedVect;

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
  OwnedMatrix a({{4, 7}, {2, 6}});
  EXPECT_DOUBLE_EQ(a.m.invert(), 10.0);
  expect_matrix_near(a.m, {0.6, -0.7, -0.2, 0.4}, 1e-15);

  OwnedMatrix id({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  EXPECT_EQ(id.m.invert(), 1.0);
  EXPECT_EQ(flat_of(id.m), (Flat{1, 0, 0, 0, 1, 0, 0, 0, 1}));

  OwnedMatrix three({{3}});
  EXPECT_EQ(three.m.invert_reg(1.0), 4.0);
  EXPECT_EQ(three.m.row[0].vec[0], 0.25);

  // A zero pivot is divided by all the same.
  OwnedMatrix zero({{0, 1}, {1, 0}});
  zero.m.invert();
  EXPECT_FALSE(std::isfinite(zero.m.row[0].vec[0]));
}

TEST(VectsDLinalg, ZeroColumnsInvertToOneAndQuadToZero) {
  OwnedMatrix m(3, 1, 5.0);
  m.m.reshape(0, 1);
  EXPECT_EQ(m.m.invert(), 1.0);
  EXPECT_EQ(m.m.invert_reg(2.0), 1.0);
  OwnedVect v({1.0});
  EXPECT_EQ(m.m.quad(v.v), 0.0);
  EXPECT_EQ(m.buffer(), (Flat{5, 5, 5})) << "nothing was touched";

  // With no columns the vector is read nowhere, whatever the row count: here it
  // has no storage at all, so any read of it faults.
  OwnedMatrix rows(0, 3, 0.0);
  Vect_d none;
  EXPECT_EQ(rows.m.quad(none), 0.0);
}

TEST(VectsDLinalg, InverseToWorkedExamples) {
  // The first pivot is 0: column 1 is added to column 0 in both arrays.
  OwnedMatrix swap({{0, 1}, {1, 0}});
  OwnedMatrix res(2, 2, 7.0);
  swap.m.inverse_to(res.m);
  EXPECT_EQ(res.buffer(), (Flat{0, 1, 1, 0}));
  EXPECT_EQ(swap.buffer(), (Flat{0, 1, 1, 0}));

  // Two additions before the first pivot is large enough: columns 1, then 2.
  OwnedMatrix perm({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}});
  OwnedMatrix pres(3, 3, 7.0);
  perm.m.inverse_to(pres.m);
  EXPECT_LE(residual(perm.buffer(), pres.m, 3), 1e-15);
}

TEST(VectsDLinalg, GramCombineAndQuadWorkedExamples) {
  OwnedMatrix x({{1, 2}, {3, 4}});
  OwnedMatrix g(2, 2, 0.0);
  g.m.gram(x.m);
  EXPECT_EQ(g.buffer(), (Flat{5, 11, 11, 25}));

  OwnedMatrix y({{1, 0}, {0, -1}});
  g.m.cross_gram(x.m, y.m);  // (i, j) = x.row[i] . y.row[j]
  EXPECT_EQ(g.buffer(), (Flat{1, -2, 3, -4}));

  OwnedVect res({9, 9, 9});  // zeroed over all its elements, written over cols
  OwnedVect w({1, 1});
  x.m.combine(res.v, w.v);
  EXPECT_EQ(res.values(), (Flat{4, 6, 0}));

  OwnedMatrix id({{1, 0}, {0, 1}});
  OwnedVect v({1, 2});
  EXPECT_EQ(id.m.quad(v.v), 5.0);
  EXPECT_EQ(x.m.quad(v.v), 1 + 2 * (2 + 3) + 4 * 4.0);

  // Row i of a becomes the transposed matrix times row i of b, for the matrix's
  // two rows; a's third row is left alone.
  OwnedMatrix a(2, 3, 0.0);
  OwnedMatrix b({{1, 0}, {0, 1}, {2, -1}});
  x.m.product_rows(a.m, b.m);
  EXPECT_EQ(a.buffer(), (Flat{1, 2, 3, 4, 0, 0}));

  x.m.add_diag(0.5);
  EXPECT_EQ(x.buffer(), (Flat{1.5, 2, 3, 4.5}));
}

// ---- Accuracy and sameness on random matrices ----

TEST(VectsDLinalg, InversesOfDominantMatricesAreAccurate) {
  for (std::uint32_t n : kSizes) {
    SCOPED_TRACE(n);
    OwnedMatrix m(n, n, 0.0);
    fill_dominant(m.m, n, 1000 + n);
    const Flat a = m.buffer();
    const long double det = lu_det(a, n);

    OwnedMatrix inv(n, n, 0.0);
    inv.m.copy_from(m.m);
    double got_det = inv.m.invert();
    EXPECT_LE(residual(a, inv.m, n), 1e-12);
    EXPECT_LE(std::fabs(static_cast<long double>(got_det) - det), 1e-12L * std::fabs(det));

    OwnedMatrix to(n, n, 3.0);
    m.m.inverse_to(to.m);
    EXPECT_LE(residual(a, to.m, n), 1e-12);
    EXPECT_TRUE(SameBits(m.buffer(), a)) << "inverse_to leaves its matrix unchanged";

    // invert_reg: the inverse and the determinant of the loaded matrix.
    Flat loaded = a;
    for (std::uint32_t i = 0; i < n; i++) loaded[i * n + i] += 0.75;
    OwnedMatrix reg(n, n, 0.0);
    reg.m.copy_from(m.m);
    double reg_det = reg.m.invert_reg(0.75);
    EXPECT_LE(residual(loaded, reg.m, n), 1e-12);
    long double loaded_det = lu_det(loaded, n);
    EXPECT_LE(std::fabs(static_cast<long double>(reg_det) - loaded_det), 1e-12L * std::fabs(loaded_det));
  }
}

TEST(VectsDLinalg, ResultsMatchTheColumnByColumnEliminationsBitForBit) {
  for (std::uint32_t n : kSameSizes) {
    SCOPED_TRACE(n);
    OwnedMatrix m(n, n, 0.0);
    // Not dominant: the sameness holds for any values, large rounding included.
    std::mt19937 gen(7 * n);
    std::uniform_real_distribution<double> dist(-10.0, 10.0);
    for (double* e = m.m.row[0].vec; e != m.m.row[0].vec + m.total; e++) *e = dist(gen);
    // A first pivot below the tolerance makes inverse_to add column 1 to column 0.
    if (n > 1) m.m.row[0].vec[0] = 1e-12;
    const Flat a = m.buffer();

    Flat want = a;
    double want_det = invert_by_columns(want.data(), n);
    OwnedMatrix inv(n, n, 0.0);
    inv.m.copy_from(m.m);
    double got_det = inv.m.invert();
    EXPECT_TRUE(SameBits(inv.buffer(), want));
    EXPECT_TRUE(SameBits({got_det}, {want_det}));

    OwnedMatrix to(n, n, 0.0);
    m.m.inverse_to(to.m);
    EXPECT_TRUE(SameBits(to.buffer(), inverse_by_columns(a, n)));
    // Rows 39 and 40 equal over the first 42 columns: pivot 40 of inverse_to is
    // exactly 0 and stays 0 after column 41 is added, so columns 41 and 42 are
    // added in the middle of the run of pivots.
    if (n > 43) {
      OwnedMatrix d(n, n, 0.0);
      d.m.copy_from(m.m);
      for (std::uint32_t j = 0; j < 42; j++) d.m.row[40].vec[j] = d.m.row[39].vec[j];
      OwnedMatrix dto(n, n, 0.0);
      d.m.inverse_to(dto.m);
      EXPECT_TRUE(SameBits(dto.buffer(), inverse_by_columns(d.buffer(), n)));
    }

    // gram: the dot products of Vect_d, mirrored.
    OwnedMatrix g(n, n, 0.0);
    g.m.gram(m.m);
    Flat gw(static_cast<std::size_t>(n) * n);
    for (std::uint32_t i = 0; i < n; i++) {
      for (std::uint32_t j = 0; j < n; j++) {
        gw[i * n + j] = j <= i ? m.m.row[i].dot(m.m.row[j]) : m.m.row[j].dot(m.m.row[i]);
      }
    }
    EXPECT_TRUE(SameBits(g.buffer(), gw));
    g.m.cross_gram(m.m, inv.m);
    for (std::uint32_t i = 0; i < n; i++) {
      for (std::uint32_t j = 0; j < n; j++) gw[i * n + j] = m.m.row[i].dot(inv.m.row[j]);
    }
    EXPECT_TRUE(SameBits(g.buffer(), gw));

    // combine: each column's sum over the rows ascending.
    OwnedVect w(Flat(a.begin(), a.begin() + n));
    OwnedVect res = OwnedVect::filled(n, 1.0);
    m.m.combine(res.v, w.v);
    Flat cw(n, 0.0);
    for (std::uint32_t i = 0; i < n; i++) {
      for (std::uint32_t j = 0; j < n; j++) cw[i] += a[j * n + i] * w.v.vec[j];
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
    OwnedMatrix x(sh.len, sh.n + 3, 0.0);  // rows past n are not part of it
    std::mt19937 gen(sh.n * 1000 + sh.len);
    std::uniform_real_distribution<double> dist(-10.0, 10.0);
    for (double* e = x.m.row[0].vec; e != x.m.row[0].vec + x.total; e++) *e = dist(gen);
    OwnedMatrix g(sh.n, sh.n, 0.0);
    g.m.gram(x.m);
    Flat want(static_cast<std::size_t>(sh.n) * sh.n);
    for (std::uint32_t i = 0; i < sh.n; i++) {
      for (std::uint32_t j = 0; j < sh.n; j++) {
        want[i * sh.n + j] = j <= i ? x.m.row[i].dot(x.m.row[j]) : x.m.row[j].dot(x.m.row[i]);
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
    OwnedMatrix m(n, n, 0.0);
    for (std::uint32_t i = 0; i < n; i++) {
      for (std::uint32_t j = 0; j < n; j++) m.m.row[i].vec[j] = c.rows[i][j];
    }
    const Flat before = m.buffer();
    OwnedMatrix res(n, n, 0.0);
    vectkit_test::feed_stdin("xy");
    testing::internal::CaptureStderr();
    m.m.inverse_to(res.m);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\tError  [inverse_to]::[singular matrix]\n");
    EXPECT_EQ(vectkit_test::stdin_unread(), 1) << "one key wait";
    for (double e : res.buffer()) EXPECT_TRUE(std::isnan(e));
    EXPECT_TRUE(SameBits(m.buffer(), before));
  }
}

}  // namespace
