#include "vectkit/powervects/dct_power_vects.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "power_vects_fixture.h"
#include "support/test_support.h"
#include "vectkit/powervects/dct_power_vect.h"
#include "vectkit/powervects/dct_vect.h"
#include "vectkit/powervects/dct_vects.h"

using namespace vectkit;

namespace {

using powervects_test::set_rows;
using powervects_test::TakeStdout;
using powervects_test::values;

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

TEST(DCTPowerVects, ConstructedEmptyAndListsItself) {
  DCTPowerVects p;
  EXPECT_EQ(p.windows.num, 0);
  EXPECT_EQ(p.windows.window, nullptr);
  EXPECT_EQ(p.window.width, 0);
  EXPECT_EQ(p.window.vec, nullptr);
  EXPECT_EQ(p.vects.row, nullptr);
  CaptureStdout();
  p.print();
  // Both buffers are flushed before the capture ends; text still held by cout or stdio would be
  // absent from the captured string.
  std::cout.flush();
  std::fflush(stdout);
  EXPECT_EQ(GetCapturedStdout(),
            "\t DCTPowerVects\n\t\t Caution::compsite stereo\n\t\t dim[0]\n\t\t sample_size[0]\n"
            "\tVects_d[0][0]\n");
}

TEST(DCTPowerVects, BothSizingShapesBuildTheSameMatrix) {
  DCTPowerVects flat, block;
  flat.set_size(8, 3);
  block.set_size(4, 2, 3);
  for (const DCTPowerVects* p : {&flat, &block}) {
    EXPECT_EQ(p->dim, 8);
    EXPECT_EQ(p->sample_size, 3);
    EXPECT_EQ(p->vects.cols, 8u);
    EXPECT_EQ(p->vects.rows, 3u);
    // The rows share one buffer and lie end to end: row 2 starts 2 * 8 = 16 values after row 0.
    EXPECT_EQ(p->vects.row[2].vec, p->vects.row[0].vec + 16);
  }
  EXPECT_EQ(flat.dim_x, 0);
  EXPECT_EQ(flat.dim_y, 0);
  EXPECT_EQ(block.dim_x, 4);
  EXPECT_EQ(block.dim_y, 2);

  // Sizing flat again gives up the block shape.
  block.dealloc();
  block.set_size(6, 1);
  EXPECT_EQ(block.dim_x, 0);
  flat.dealloc();
  block.dealloc();
  // dealloc nulls the row pointer but leaves dim at 8, so a nonzero dim does not show that storage
  // is held.
  EXPECT_EQ(flat.dim, 8) << "counts survive the release";
  EXPECT_EQ(flat.vects.row, nullptr);
}

TEST(DCTPowerVects, SetShapeNarrowsWithoutMovingRows) {
  DCTPowerVects p;
  p.set_size(4, 2, 3);
  // The address is taken before narrowing: row 1 must still start 8 values into the buffer
  // afterwards, although cols drops to 5.
  double* second = p.vects.row[1].vec;
  p.set_shape(5, 2);
  EXPECT_EQ(p.dim, 5);
  EXPECT_EQ(p.sample_size, 2);
  EXPECT_EQ(p.dim_x, 4);
  EXPECT_EQ(p.dim_y, 2);
  EXPECT_EQ(p.vects.cols, 5u);
  EXPECT_EQ(p.vects.rows, 2u);
  EXPECT_EQ(p.vects.row[1].vec, second) << "rows no longer lie end to end";
  // Row 2 is outside the new count of 2 rows, yet its header is narrowed to 5 as well, so the
  // header update covers the rows that were allocated, not just those still counted.
  EXPECT_EQ(p.vects.row[2].num, 5u);
  p.dealloc();
}

TEST(DCTPowerVects, PrintShowsTheCountsThenTheMatrix) {
  DCTPowerVects p;
  // One column and two rows: the matrix header in the listing, Vects_d[1][2], gives columns first.
  p.set_size(1, 2);
  // 0.5 is exact in binary, so the 30 printed decimals hold no rounding digits.
  p.vects.fill(0.5);
  CaptureStdout();
  p.print();
  std::cout.flush();
  std::fflush(stdout);
  EXPECT_EQ(GetCapturedStdout(),
            "\t DCTPowerVects\n\t\t Caution::compsite stereo\n\t\t dim[1]\n\t\t sample_size[2]\n"
            "\tVects_d[1][2]\n\t[0][0]\t0.500000000000000000000000000000\n\n"
            "\t[1][0]\t0.500000000000000000000000000000\n\n");
  p.dealloc();
}

// ---- Power view ----

TEST(DCTPowerVects, PowerViewHidesTheSquaredFirstElementAndRestoresIt) {
  DCTPowerVects p;
  p.set_size(4, 2);
  set_rows(p.vects, {{3, 2, 3, 4}, {0, 1, 0, 1}});
  double* start = p.vects.row[0].vec;
  p.to_power();
  // dim shrinks together with cols here, whereas DCTPowerVect keeps its dim and shortens only the
  // vector.
  EXPECT_EQ(p.dim, 3);
  EXPECT_EQ(p.vects.cols, 3u);
  EXPECT_EQ(values(p.vects.row[0]), (std::vector<double>{4, 9, 16}));
  EXPECT_EQ(values(p.vects.row[1]), (std::vector<double>{1, 0, 1}));
  // A window sized in the power view covers the shortened rows.
  p.window_alloc();
  EXPECT_EQ(p.window.get_width(), 3);
  p.window_dealloc();
  // restore_dc moves each row back to its first element, which is what makes the plain dealloc
  // below the matching release.
  p.restore_dc();
  EXPECT_EQ(p.dim, 4);
  EXPECT_EQ(p.vects.row[0].vec, start);
  EXPECT_EQ(values(p.vects.row[0]), (std::vector<double>{9, 4, 9, 16})) << "element 0 comes back squared";
  EXPECT_EQ(values(p.vects.row[1]), (std::vector<double>{0, 1, 0, 1}));
  p.dealloc();
}

// With fewer samples than the matrix has rows, only the samples' rows are squared
// and moved, but every row of the matrix takes the view's length, as a reshape of
// the whole matrix gives it.
TEST(DCTPowerVects, PowerViewOfFewerSamplesThanRowsShortensEveryRow) {
  DCTPowerVects p;
  p.set_size(4, 3);
  set_rows(p.vects, {{3, 2, 3, 4}, {0, 1, 0, 1}, {5, 6, 7, 8}});
  double* last = p.vects.row[2].vec;
  p.sample_size = 2;
  p.to_power();
  EXPECT_EQ(p.vects.rows, 2u);
  EXPECT_EQ(p.vects.cols, 3u);
  EXPECT_EQ(values(p.vects.row[1]), (std::vector<double>{1, 0, 1}));
  EXPECT_EQ(p.vects.row[2].vec, last);
  EXPECT_EQ(values(p.vects.row[2]), (std::vector<double>{5, 6, 7}));
  p.restore_dc();
  p.dealloc();
}

// A shape the records cannot hold is refused before anything is touched, in all
// four records: 65536 x 65537 once wrapped to 65536 values, which the record's own
// 2-D DCT then ran past.
TEST(PowerVectRecords, SizingRefusesShapesTheyCannotHold) {
  struct Shape {
    std::int32_t dim_x, dim_y;
    bool fits;
  };
  const Shape kShapes[] = {
      {65536, 65537, false}, {46341, 46341, false}, {INT_MAX, 2, false},
      {-1, 4, false},        {4, -1, false},        {65536, 0, true},  // a long side, but a count of 0
  };
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(std::to_string(s.dim_x) + " x " + std::to_string(s.dim_y));
    DCTPowerVects p;
    DCTVects v;
    DCTPowerVect pv;
    DCTVect sv;
    EXPECT_EQ(p.set_size(s.dim_x, s.dim_y, 2), s.fits);
    EXPECT_EQ(v.set_size(s.dim_x, s.dim_y, 2), s.fits);
    EXPECT_EQ(pv.set_size(s.dim_x, s.dim_y), s.fits);
    EXPECT_EQ(sv.set_size(s.dim_x, s.dim_y), s.fits);
    const std::int32_t dim = s.fits ? s.dim_x * s.dim_y : 0;
    const std::int32_t dim_x = s.fits ? s.dim_x : 0;
    EXPECT_EQ(p.dim, dim);
    EXPECT_EQ(p.dim_x, dim_x);
    EXPECT_EQ(p.sample_size, s.fits ? 2 : 0);
    EXPECT_EQ(p.vects.row != nullptr, s.fits);
    EXPECT_EQ(v.dim, dim);
    EXPECT_EQ(v.dim_x, dim_x);
    EXPECT_EQ(v.vects.row != nullptr, s.fits);
    EXPECT_EQ(pv.dim, dim);
    EXPECT_EQ(pv.dim_x, dim_x);
    EXPECT_EQ(pv.vect.vec != nullptr, s.fits);
    EXPECT_EQ(sv.dim, dim);
    EXPECT_EQ(sv.dim_x, dim_x);
    EXPECT_EQ(sv.vect.vec != nullptr, s.fits);
    p.dealloc();
    v.dealloc();
    pv.dealloc();
    sv.dealloc();
  }
  // The one-dimensional forms refuse a negative dim, and the matrices a negative
  // row count, the same way.
  DCTPowerVects p;
  DCTVects v;
  DCTPowerVect pv;
  DCTVect sv;
  EXPECT_FALSE(p.set_size(-1, 2));
  EXPECT_FALSE(p.set_size(4, -1));
  EXPECT_FALSE(p.set_size(2, 2, -1));
  EXPECT_FALSE(v.set_size(-1, 2));
  EXPECT_FALSE(v.set_size(4, -1));
  EXPECT_FALSE(pv.set_size(-1));
  EXPECT_FALSE(sv.set_size(-1));
  EXPECT_EQ(p.dim, 0);
  EXPECT_EQ(p.sample_size, 0);
  EXPECT_EQ(p.vects.row, nullptr);
  EXPECT_EQ(v.vects.row, nullptr);
  EXPECT_EQ(pv.vect.vec, nullptr);
  EXPECT_EQ(sv.vect.vec, nullptr);

  // No rows at all make an empty record, not a refusal: every computation has
  // nothing to do (AddressSanitizer watches the sizing and the release).
  DCTPowerVects none;
  ASSERT_TRUE(none.set_size(4, 0));
  none.window_alloc();
  none.window_hann();
  none.window_dct_rows();
  none.to_power();
  none.normalize_rows();
  none.normalize_mean_sum();
  none.log_floor(-10.0);
  none.window_dealloc();
  none.dealloc_power();
  EXPECT_EQ(none.dim, 4);
  EXPECT_EQ(none.vects.row, nullptr);
}

// Rows of 0 or 1 values, which an option given without a value leads to: every
// computation keeps to the buffers (AddressSanitizer watches), the power view
// comes and goes, and nothing done in it reaches the hidden squares.
TEST(DCTPowerVects, EveryComputationKeepsToTheBuffersAtDimZeroAndOne) {
  struct Shape {
    const char* label;
    std::int32_t dim_x, dim_y;  // dim_x < 0: one-dimensional rows of dim_y values
  };
  const Shape kShapes[] = {{"1-D dim 0", -1, 0}, {"1-D dim 1", -1, 1}, {"2-D 1 x 1", 1, 1}, {"2-D 3 x 0", 3, 0}};
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.label);
    DCTPowerVects p;
    ASSERT_TRUE(s.dim_x < 0 ? p.set_size(s.dim_y, 3) : p.set_size(s.dim_x, s.dim_y, 3));
    const std::int32_t dim = p.dim;
    const std::uint32_t cols = p.vects.cols;
    double* start = p.vects.row[0].vec;
    // The plain view.
    p.vects.fill(3.0);
    p.window_alloc();
    p.window_hann();
    p.window_rows();
    p.window_mean_rows();
    p.window_dct_rows();
    p.window_mean_dct_rows();
    p.idct_rows();
    p.window_dealloc();
    p.vects.fill(3.0);
    // The power view: rows of one value fewer, and none where there were none.
    p.to_power();
    EXPECT_EQ(p.dim, dim - 1);
    EXPECT_EQ(p.vects.cols, cols == 0 ? 0u : cols - 1);
    p.window_alloc();
    p.window_hann();
    p.window_dct_rows();
    p.window_mean_dct_rows();
    p.idct_rows();
    p.normalize_rows();
    p.normalize_mean_sum();
    p.mul_rows(p.window);
    p.log_floor(-10.0);
    p.exp();
    p.window_dealloc();
    p.restore_dc();
    EXPECT_EQ(p.dim, dim);
    for (std::uint32_t i = 0; i < 3; i++) {
      EXPECT_EQ(p.vects.row[i].vec, start + i * cols);
      EXPECT_EQ(p.vects.row[i].num, cols);
      EXPECT_EQ(values(p.vects.row[i]), std::vector<double>(cols, 9.0)) << "row " << i;
    }
    p.to_power();
    p.dealloc_power();
    EXPECT_EQ(p.dim, dim);
  }
}

// ---- Files of the power view ----

// Every row of the power view starts one element into its slot: the binary file
// holds what the rows show, as the text file does, and reads back into the rows
// of another record in the power view without touching its hidden terms.
TEST(DCTPowerVects, BinaryFileOfThePowerViewHoldsTheRowsItShows) {
  vectkit_test::ScratchDir dir;
  DCTPowerVects p;
  p.set_size(4, 2);
  set_rows(p.vects, {{1, 2, 3, 4}, {0, 1, 0, 1}});
  p.to_power();
  p.vects.write_bin("power.bin");
  const std::vector<double> shown = {4, 9, 16, 1, 0, 1};
  EXPECT_EQ(vectkit_test::read_file("power.bin"),
            std::string(reinterpret_cast<const char*>(shown.data()), shown.size() * sizeof(double)));

  DCTPowerVects q;
  q.set_size(4, 2);
  set_rows(q.vects, {{-1, -1, -1, -1}, {-2, -2, -2, -2}});
  q.to_power();
  q.vects.read_bin("power.bin");
  q.restore_dc();
  EXPECT_EQ(values(q.vects.row[0]), (std::vector<double>{1, 4, 9, 16}));
  EXPECT_EQ(values(q.vects.row[1]), (std::vector<double>{4, 1, 0, 1}));
  p.dealloc_power();
  q.dealloc();
}

// The buffer must go back through its start: under AddressSanitizer a release
// through the moved row 0 would be a bad free.
TEST(DCTPowerVects, DeallocPowerReleasesThroughTheBufferStart) {
  DCTPowerVects p;
  p.set_size(64, 3);
  p.vects.fill(2.0);
  p.to_power();
  p.dealloc_power();
  // The power view had dim at 63; the release also undoes that, leaving the full 64.
  EXPECT_EQ(p.dim, 64);
  EXPECT_EQ(p.vects.row, nullptr);
}

// ---- Normalisation and weighting ----

TEST(DCTPowerVects, NormalisationsAndWeighting) {
  DCTPowerVects p;
  p.set_size(2, 2);
  set_rows(p.vects, {{1, 1}, {2, 4}});
  p.normalize_mean_sum();  // norm = (2 + 6) / 2 = 4
  EXPECT_EQ(values(p.vects.row[0]), (std::vector<double>{0.25, 0.25}));
  EXPECT_EQ(values(p.vects.row[1]), (std::vector<double>{0.5, 1.0}));
  // stat_sum holds the row sum from before the scaling: the row now adds up to 1.5, but the sum
  // recorded is 2 + 4 = 6.
  EXPECT_EQ(p.vects.row[1].stat_sum, 6.0);

  // The row sums are 4 and 0: the first row becomes 1/4 and 3/4, and the second has no sum to
  // divide by.
  set_rows(p.vects, {{1, 3}, {1, -1}});
  p.normalize_rows();
  EXPECT_EQ(values(p.vects.row[0]), (std::vector<double>{0.25, 0.75}));
  EXPECT_EQ(values(p.vects.row[1]), (std::vector<double>{1, -1})) << "a zero sum is left alone";
  p.dealloc();

  DCTPowerVects q;
  q.set_size(3, 2);
  set_rows(q.vects, {{1, 2, 3}, {4, 5, 6}});
  Vect_d w;
  w.alloc(3);
  powervects_test::set_values(w, {1, 0, 2});
  // Each column takes its own weight, the same in every row: {4, 5, 6} times {1, 0, 2} gives {4,
  // 0, 12}.
  q.mul_rows(w);
  EXPECT_EQ(values(q.vects.row[0]), (std::vector<double>{1, 0, 6}));
  EXPECT_EQ(values(q.vects.row[1]), (std::vector<double>{4, 0, 12}));
  w.dealloc();
  q.dealloc();
}

// With sample_size below the matrix's row count, the window, weighting and power
// loops and the normalisation sums stop at sample_size; the DCTs, the scaling of
// normalize_mean_sum, log_floor and exp run over every row of the matrix.
TEST(DCTPowerVects, EachLoopKeepsToItsOwnRowCount) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*run)(DCTPowerVects&);
    // Tells whether row 2, the one beyond the lowered sample_size, is expected to be altered.
    bool last_row_changes;
  };
  const Case kCases[] = {
      {"window_rows", [](DCTPowerVects& p) { p.window_rows(); }, false},
      {"window_mean_rows", [](DCTPowerVects& p) { p.window_mean_rows(); }, false},
      {"mul_rows", [](DCTPowerVects& p) { p.mul_rows(p.window.as_vect()); }, false},
      {"normalize_rows", [](DCTPowerVects& p) { p.normalize_rows(); }, false},
      {"dct_rows", [](DCTPowerVects& p) { p.dct_rows(); }, true},
      {"idct_rows", [](DCTPowerVects& p) { p.idct_rows(); }, true},
      {"normalize_mean_sum", [](DCTPowerVects& p) { p.normalize_mean_sum(); }, true},
      {"log_floor", [](DCTPowerVects& p) { p.log_floor(-10.0); }, true},
      {"exp", [](DCTPowerVects& p) { p.exp(); }, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DCTPowerVects p;
    p.set_size(4, 3);
    set_rows(p.vects, {{1, 2, 3, 4}, {2, 3, 4, 5}, {3, 4, 5, 6}});
    p.window_alloc();
    p.window_hann();
    // Only the field is lowered; the matrix still has 3 rows, so a loop bounded by vects.rows
    // reaches row 2 and one bounded by sample_size does not.
    p.sample_size = 2;
    c.run(p);
    // Row 1 is inside both bounds and must change in every case; otherwise an operation that did
    // nothing would pass the cases that expect row 2 untouched.
    EXPECT_NE(values(p.vects.row[1]), (std::vector<double>{2, 3, 4, 5}));
    EXPECT_EQ(values(p.vects.row[2]) != (std::vector<double>{3, 4, 5, 6}), c.last_row_changes);
    p.window_dealloc();
    p.dealloc();
  }
  // normalize_mean_sum divides by the mean of the first sample_size row sums only.
  DCTPowerVects p;
  p.set_size(2, 3);
  set_rows(p.vects, {{1, 1}, {2, 4}, {100, 100}});
  p.sample_size = 2;
  p.normalize_mean_sum();
  // The first two sums are 2 and 6, mean 4, so 100 becomes 25. Counting the third sum of 200 would
  // have made the divisor 208 / 3.
  EXPECT_EQ(values(p.vects.row[2]), (std::vector<double>{25, 25}));
  p.dealloc();
}

TEST(DCTPowerVects, FlooredLogAndExp) {
  DCTPowerVects p;
  p.set_size(4, 1);
  // One value for each outcome of the log: zero is raised to the floor, one gives 0, a negative
  // stays NaN instead of taking the floor, and e^-3 lies above the floor and passes through.
  set_rows(p.vects, {{0.0, 1.0, -1.0, std::exp(-3.0)}});
  p.log_floor(-10.0);
  EXPECT_EQ(p.vects.row[0].vec[0], -10.0);
  EXPECT_EQ(p.vects.row[0].vec[1], 0.0);
  EXPECT_TRUE(std::isnan(p.vects.row[0].vec[2]));
  EXPECT_NEAR(p.vects.row[0].vec[3], -3.0, 1e-15);
  p.exp();
  EXPECT_NEAR(p.vects.row[0].vec[3], std::exp(-3.0), 1e-15) << "at least e^floor: restored";
  EXPECT_EQ(p.vects.row[0].vec[1], 1.0);
  EXPECT_NEAR(p.vects.row[0].vec[0], std::exp(-10.0), 1e-20) << "below the floor: the floor's value";
  p.dealloc();
}

// ---- Row-wise DCT ----

TEST(DCTPowerVects, RowDctInEitherShape) {
  DCTPowerVects flat;
  flat.set_size(4, 2);
  flat.vects.fill(1.0);
  flat.dct_rows();
  for (std::uint32_t r = 0; r < 2; r++) {
    // The transform is orthonormal: four ones give 4 / sqrt(4) = 2 in element 0.
    EXPECT_NEAR(flat.vects.row[r].vec[0], 2.0, 1e-14);
    for (std::uint32_t j = 1; j < 4; j++) EXPECT_NEAR(flat.vects.row[r].vec[j], 0.0, 1e-14);
  }
  flat.idct_rows();
  for (double x : values(flat.vects.row[1])) EXPECT_NEAR(x, 1.0, 1e-14);
  flat.dealloc();

  // 2 lines of 4: a constant block has one coefficient, sqrt(8) times the value.
  DCTPowerVects block;
  block.set_size(4, 2, 3);
  block.vects.fill(0.5);
  block.dct_rows();
  for (std::uint32_t r = 0; r < 3; r++) {
    EXPECT_NEAR(block.vects.row[r].vec[0], 0.5 * std::sqrt(8.0), 1e-14);
    for (std::uint32_t j = 1; j < 8; j++) EXPECT_NEAR(block.vects.row[r].vec[j], 0.0, 1e-14) << j;
  }
  block.idct_rows();
  for (double x : values(block.vects.row[2])) EXPECT_NEAR(x, 0.5, 1e-14);
  block.dealloc();
}

// The length is the record's dim, not the row's num.
TEST(DCTPowerVects, RowDctLengthIsDim) {
  DCTPowerVects p;
  p.set_size(4, 1);
  p.vects.fill(1.0);
  // If the length followed num, the two ones would give sqrt(2) in element 0 and element 3 would
  // keep its 1.
  p.vects.row[0].num = 2;
  p.dct_rows();
  p.vects.row[0].num = 4;
  EXPECT_NEAR(p.vects.row[0].vec[0], 2.0, 1e-14);
  EXPECT_NEAR(p.vects.row[0].vec[3], 0.0, 1e-14);
  p.dealloc();
}

// ---- The analysis window ----

TEST(DCTPowerVects, WindowIsTheRaisedCosineOverDimAndMultipliesEveryRow) {
  DCTPowerVects p;
  p.set_size(4, 2);
  set_rows(p.vects, {{1, 1, 1, 1}, {2, 2, 2, 2}});
  p.window_alloc();
  p.window_hann();
  std::vector<double> w(4);
  for (std::uint32_t i = 0; i < 4; i++) {
    // The divisor is dim + 1 = 5 with a half-step offset, so the weights are about 0.095, 0.655, 1
    // and 0.655: the peak is at i = 2 and the window is not symmetric about its middle.
    w[i] = 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * (i + 0.5) / 5.0));
    EXPECT_NEAR(p.window.get(i), w[i], 1e-12) << i;
  }
  CaptureStdout();
  p.window_rows();
  EXPECT_EQ(TakeStdout(), "");
  for (std::uint32_t i = 0; i < 4; i++) {
    // Exact comparison holds because multiplying by 1 or 2 does not round.
    EXPECT_EQ(p.vects.row[0].vec[i], p.window.get(i));
    EXPECT_EQ(p.vects.row[1].vec[i], 2.0 * p.window.get(i));
  }
  CaptureStdout();
  p.window_print();
  std::string listing = TakeStdout();
  // rfind with position 0 can match only at the start, so this checks the heading and leaves the
  // number format open.
  EXPECT_EQ(listing.rfind("\tVect_d[4]\n", 0), 0u) << listing;
  p.window_dealloc();
  p.dealloc();
}

TEST(DCTPowerVects, WindowedDctsAreTheirTwoSteps) {
  DCTPowerVects a, b;
  for (DCTPowerVects* p : {&a, &b}) {
    p->set_size(8, 2);
    set_rows(p->vects, {{1, 2, 3, 4, 5, 6, 7, 8}, {3, 1, 4, 1, 5, 9, 2, 6}});
    p->window_alloc();
    p->window_hann();
  }
  a.window_mean_dct_rows();
  b.window_mean_rows();
  for (std::uint32_t r = 0; r < 2; r++) {
    // For this product to vanish, the mean removed before windowing must be sum(w * w * x) / sum(w
    // * w); the plain mean would leave a remainder.
    double dot = b.vects.row[r].dot(b.window.as_vect());
    EXPECT_NEAR(dot, 0.0, 1e-13) << "the windowed row is orthogonal to the window";
  }
  b.dct_rows();
  EXPECT_EQ(values(a.vects.row[1]), values(b.vects.row[1]));
  // The transforms overwrite the rows, so both records are reloaded before the second comparison.
  set_rows(a.vects, {{1, 2, 3, 4, 5, 6, 7, 8}, {3, 1, 4, 1, 5, 9, 2, 6}});
  set_rows(b.vects, {{1, 2, 3, 4, 5, 6, 7, 8}, {3, 1, 4, 1, 5, 9, 2, 6}});
  a.window_dct_rows();
  b.window_rows();
  b.dct_rows();
  EXPECT_EQ(values(a.vects.row[0]), values(b.vects.row[0]));
  for (DCTPowerVects* p : {&a, &b}) {
    p->window_dealloc();
    p->dealloc();
  }
}

// ---- The whole pipeline ----

// Two cosines on DCT bins 12 and 40 of 64-value frames, framed with a hop of 32
// (which keeps both in phase from frame to frame); windowed, transformed, turned
// into power without the DC term and normalised, every row peaks at those bins
// (index bin - 1 in the power view) and sums to 1.
TEST(DCTPowerVects, TwoCosinesPeakAtTheirBins) {
  constexpr std::int32_t kDim = 64, kRows = 6, kHop = 32;
  constexpr int kBin1 = 12, kBin2 = 40;
  // 32 * 5 + 64 = 224 samples: the last frame starts at 160 and ends exactly at the end of the
  // signal.
  std::vector<double> signal(kHop * (kRows - 1) + kDim);
  for (std::size_t t = 0; t < signal.size(); t++) {
    // cos(k * phase) is the k-th DCT basis function over 64 samples. A hop of 32 advances it by k
    // * pi / 2, which is 6 pi for bin 12 and 20 pi for bin 40, both whole turns.
    const double phase = std::numbers::pi * (2.0 * static_cast<double>(t) + 1.0) / (2.0 * kDim);
    signal[t] = std::cos(kBin1 * phase) + 0.5 * std::cos(kBin2 * phase);
  }
  DCTPowerVects p;
  p.set_size(kDim, kRows);
  for (std::uint32_t r = 0; r < kRows; r++) p.vects.row[r].copy_from(signal.data() + r * kHop);
  p.window_alloc();
  p.window_hann();
  p.window_dct_rows();
  p.to_power();
  // Normalising after to_power keeps the hidden DC term out of the row sum.
  p.normalize_rows();
  for (std::uint32_t r = 0; r < kRows; r++) {
    SCOPED_TRACE(r);
    Vect_d row = p.vects.row[r];
    EXPECT_NEAR(row.calc_sum(), 1.0, 1e-12);
    const std::uint32_t first = row.max_index();
    EXPECT_EQ(first, kBin1 - 1u);
    // The second peak, with the first one's neighbourhood left out.
    std::vector<double> rest = values(row);
    // The window spreads a tone into adjacent bins, so indices 8 to 14 are cleared around the peak
    // at 11, not just the peak itself.
    for (std::uint32_t j = first - 3; j <= first + 3; j++) rest[j] = 0.0;
    Vect_d view;
    view.num = row.num;
    // The view borrows the storage of rest, so it is not deallocated.
    view.vec = rest.data();
    EXPECT_EQ(view.max_index(), kBin2 - 1u);
    // Half the amplitude is a quarter of the power, so the second tone holds about a fifth of the
    // row, shared among its neighbouring bins.
    EXPECT_GT(rest[kBin2 - 1], 0.1) << "the weaker tone holds a good share of the power";
  }
  p.window_dealloc();
  // The rows are still in the power view, so the release has to go through dealloc_power.
  p.dealloc_power();
}

}  // namespace
