// Vects_d row-wise arithmetic and normalisations.
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "container_fixture.h"
#include "support/test_support.h"
#include "vectkit/containers/vect_d.h"
#include "vectkit/containers/vects_d.h"

using namespace vectkit;

namespace {

using containers_test::vect_d_filled;
using containers_test::vect_d_of;
using containers_test::vects_d_of;
using vectkit_test::Owned;

TEST(VectsDRowWise, EachOperationOverEveryRow) {
  struct Case {
    const char* name;
    std::function<void(Vects_d&)> op;
    std::vector<double> expected;  // the 3 x 2 buffer afterwards
  };
  // Three rows of two columns: a loop bounded by the column count would leave the
  // last row alone. Operands for the two-matrix and vector forms:
  Owned<Vects_d> other(vects_d_of({{10, 20}, {30, 40}, {50, 60}}));
  Owned<Vect_d> v(vect_d_of({2, 0}));
  const double e = std::exp(1.0);
  const Case kCases[] = {
      {"add_const", [](Vects_d& m) { m.add_const(1); }, {2, 2, 4, 5, 10, 17}},
      {"scale", [](Vects_d& m) { m.scale(-2); }, {-2, -2, -6, -8, -18, -32}},
      {"sqrt", [](Vects_d& m) { m.sqrt(); }, {1, 1, std::sqrt(3.0), 2, 3, 4}},
      {"exp", [](Vects_d& m) { m.exp(); }, {e, e, std::exp(3.0), std::exp(4.0), std::exp(9.0), std::exp(16.0)}},
      {"log_floor",
       [](Vects_d& m) { m.log_floor(1.2); },
       {1.2, 1.2, 1.2, std::log(4.0), std::log(9.0), std::log(16.0)}},
      {"add", [&](Vects_d& m) { m.add(other); }, {11, 21, 33, 44, 59, 76}},
      {"sub", [&](Vects_d& m) { m.sub(other); }, {-9, -19, -27, -36, -41, -44}},
      {"add_scaled", [&](Vects_d& m) { m.add_scaled(other, 0.5); }, {6, 11, 18, 24, 34, 46}},
      {"mul", [&](Vects_d& m) { m.mul(v); }, {2, 0, 6, 0, 18, 0}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Owned<Vects_d> m(vects_d_of({{1, 1}, {3, 4}, {9, 16}}));
    c.op(m);
    EXPECT_EQ(m.buffer(), c.expected);
  }
  // The operands are read, never written.
  EXPECT_EQ(other.buffer(), (std::vector<double>{10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(v.values(), (std::vector<double>{2, 0}));
}

TEST(VectsDRowWise, LogFloorZeroClearsElementsBelowOne) {
  Owned<Vects_d> m(vects_d_of({{0.0, 0.5, 1.0}, {1e-300, 2.0, 0.999}}));
  m.log_floor(0.0);
  EXPECT_EQ(m.buffer(), (std::vector<double>{0, 0, 0, 0, std::log(2.0), 0}));
}

TEST(VectsDRowWise, FollowTheRowViewsNotTheBuffer) {
  // reshape(2, 2) on a 3 x 3 matrix: two rows of two elements, still 3 apart. A
  // walk over the flat buffer would reach the third column and the third row.
  Owned<Vects_d> m(vects_d_of({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
  Owned<Vects_d> other(vects_d_of({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}));
  m.reshape(2, 2);
  m.scale(10);
  m.add(other);
  m.add_const(0.5);
  EXPECT_EQ(m.buffer(), (std::vector<double>{11.5, 21.5, 3, 41.5, 51.5, 6, 7, 8, 9}));
}

TEST(VectsDRowWise, PowerToLeavesRowPowers) {
  Owned<Vects_d> m(vects_d_of({{1, 2}, {3, 4}}));
  Owned<Vect_d> res(vect_d_filled(3, -1.0));
  m.power_to(res);
  EXPECT_EQ(res.values(), (std::vector<double>{5, 25, -1}));
  EXPECT_EQ(m.row[0].stat_pow, 5.0);
  EXPECT_EQ(m.row[1].stat_pow, 25.0);
  EXPECT_EQ(m.buffer(), (std::vector<double>{1, 2, 3, 4}));
}

TEST(VectsDNormalise, RowsWithPositiveSumsOnly) {
  Owned<Vects_d> m(vects_d_of({{1, 3}, {-1, 1}, {-2, 1}}));
  m.normalize_rows();
  EXPECT_EQ(m.buffer(), (std::vector<double>{0.25, 0.75, -1, 1, -2, 1}));
  EXPECT_EQ(m.row[0].stat_sum, 4.0);  // the sum before scaling
  EXPECT_EQ(m.row[1].stat_sum, 0.0);
  EXPECT_EQ(m.row[2].stat_sum, -1.0);
}

TEST(VectsDNormalise, MeanSumAveragesRowSumsToOne) {
  // Row sums 2, 6 and 4: their mean over the three rows is 4 (over the two columns
  // it would be 6).
  Owned<Vects_d> m(vects_d_of({{1, 1}, {2, 4}, {3, 1}}));
  m.normalize_mean_sum();
  EXPECT_EQ(m.buffer(), (std::vector<double>{0.25, 0.25, 0.5, 1, 0.75, 0.25}));
  EXPECT_EQ(m.row[0].stat_sum, 2.0);
  EXPECT_EQ(m.row[1].stat_sum, 6.0);
  EXPECT_EQ(m.row[2].stat_sum, 4.0);
}

TEST(VectsDNormalise, MeanSumEdgeCases) {
  // Row sums adding up to 0: no test on the norm, the factor is infinite.
  Owned<Vects_d> z(vects_d_of({{1, -1}, {2, -2}}));
  z.normalize_mean_sum();
  EXPECT_TRUE(std::isinf(z.row[0].vec[0]));
  EXPECT_TRUE(std::isinf(z.row[1].vec[1]));

  // No rows: 0.0 / 0 and nothing changes.
  Owned<Vects_d> n(vects_d_of({{5, 6}}));
  n.set_rows(0);
  n.normalize_mean_sum();
  n.normalize_rows();
  n.set_rows(1);
  EXPECT_EQ(n.buffer(), (std::vector<double>{5, 6}));
}

TEST(VectsDRowWise, TransformsEachRowOverItsOwnNum) {
  // Each row transformed as that row's Vect_d would be; the reshaped matrix
  // leaves the third column and the third row as they were.
  Owned<Vects_d> m(vects_d_of({{1, 2, 30}, {3, -4, 40}, {5, 6, 50}}));
  m.reshape(2, 2);
  m.dct();
  const double r2 = std::sqrt(2.0);
  std::vector<double> want = {3 / r2, -1 / r2, 30, -1 / r2, 7 / r2, 40, 5, 6, 50};
  std::vector<double> got = m.buffer();
  for (std::size_t i = 0; i < want.size(); i++) EXPECT_NEAR(got[i], want[i], 1e-12) << i;
  m.idct();
  want = {1, 2, 30, 3, -4, 40, 5, 6, 50};
  got = m.buffer();
  for (std::size_t i = 0; i < want.size(); i++) EXPECT_NEAR(got[i], want[i], 1e-12) << i;

  // Given length and two-dimensional blocks: two rows, each a 2 x 2 block.
  Owned<Vects_d> b(vects_d_of({{1, 1, 0, 0, 9}, {2, 2, 2, 2, 9}}));
  b.dct(2);
  EXPECT_NEAR(b.row[0].vec[0], r2, 1e-12);
  EXPECT_EQ(b.row[0].vec[2], 0.0);
  EXPECT_NEAR(b.row[1].vec[0], 2 * r2, 1e-12);
  EXPECT_EQ(b.row[1].vec[2], 2.0);
  b.idct(2);
  Owned<Vects_d> c(vects_d_of({{1, 1, 0, 0, 9}, {2, 2, 2, 2, 9}}));
  c.dct2(2, 2);
  EXPECT_NEAR(c.row[0].vec[0], 1.0, 1e-12);  // (1, 1, 0, 0): lines (r2, 0), (0, 0); column (r2, 0) -> (1, 1)
  EXPECT_NEAR(c.row[0].vec[2], 1.0, 1e-12);
  EXPECT_NEAR(c.row[1].vec[0], 4.0, 1e-12);  // a constant 2 x 2 block of 2: only the first value
  EXPECT_NEAR(c.row[1].vec[3], 0.0, 1e-12);
  EXPECT_EQ(c.row[1].vec[4], 9.0);
  c.idct2(2, 2);
  for (std::uint32_t i = 0; i < 2; i++) {
    for (std::uint32_t j = 0; j < 5; j++) EXPECT_NEAR(c.row[i].vec[j], b.row[i].vec[j], 1e-12) << i << j;
  }
}

}  // namespace
