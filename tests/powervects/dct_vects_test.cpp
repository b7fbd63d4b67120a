// DCTVects: the DCT each shape runs on each row, every loop bounded by
// sample_size, mul_rows bounded by dim, and the listing without a caution line.
#include "vectkit/powervects/dct_vects.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "power_vects_fixture.h"

using namespace vectkit;

namespace {

using powervects_test::set_rows;
using powervects_test::set_values;
using powervects_test::TakeStdout;
using powervects_test::values;
using testing::internal::CaptureStdout;

TEST(DCTVects, ConstructedEmpty) {
  DCTVects d;
  EXPECT_EQ(d.sample_size, 0);
  EXPECT_EQ(d.dim, 0);
  EXPECT_EQ(d.single.dim, 0);
  EXPECT_EQ(d.single.vect.vec, nullptr);
  EXPECT_EQ(d.vects.row, nullptr);
}

TEST(DCTVects, RowDctFollowsTheShape) {
  // Two arguments give a one-dimensional shape: rows of 4 values, 3 of them. The DCT is
  // orthonormal, so a row of four ones gives 4 / sqrt(4) = 2 at index 0 and nothing elsewhere.
  DCTVects flat;
  flat.set_size(4, 3);
  flat.vects.fill(1.0);
  flat.dct_rows();
  for (std::uint32_t r = 0; r < 3; r++) {
    EXPECT_NEAR(flat.vects.row[r].vec[0], 2.0, 1e-14);
    EXPECT_NEAR(flat.vects.row[r].vec[3], 0.0, 1e-14);
  }
  flat.idct_rows();
  for (double x : values(flat.vects.row[2])) EXPECT_NEAR(x, 1.0, 1e-14);
  flat.dealloc();

  // Lines of the ramp 0..3, equal: the 2-D DCT leaves the second line empty.
  DCTVects block;
  // Three arguments give lines of 4, two lines to a row, and 3 rows, so dim is 4 * 2 = 8 and the
  // row count stays out of it.
  block.set_size(4, 2, 3);
  EXPECT_EQ(block.dim, 8);
  for (std::uint32_t r = 0; r < 3; r++) set_values(block.vects.row[r], {0, 1, 2, 3, 0, 1, 2, 3});
  block.dct_rows();
  for (std::uint32_t r = 0; r < 3; r++) {
    for (std::uint32_t j = 4; j < 8; j++) EXPECT_NEAR(block.vects.row[r].vec[j], 0.0, 1e-14) << r << "," << j;
  }
  block.idct_rows();
  EXPECT_NEAR(block.vects.row[1].vec[7], 3.0, 1e-14);
  block.dealloc();
}

// Every loop stops at sample_size, the DCTs included (unlike DCTPowerVects).
TEST(DCTVects, RowLoopsStopAtSampleSize) {
  DCTVects d;
  d.set_size(4, 3);
  d.vects.fill(1.0);
  d.window_alloc();
  d.window_hann();
  // Lowered only after set_size has made three rows, so row 2 still exists but lies past the
  // bound. Its ones change if any of the loops below runs on to it.
  d.sample_size = 2;
  d.window_dct_rows();
  d.window_mean_dct_rows();
  d.dct_rows();
  d.idct_rows();
  d.mul_rows(d.window.as_vect());
  EXPECT_EQ(values(d.vects.row[2]), (std::vector<double>{1, 1, 1, 1}));
  // Row 1 lies inside the bound and has to change; without this check, loops that did nothing
  // would pass too.
  EXPECT_NE(values(d.vects.row[1]), (std::vector<double>{1, 1, 1, 1}));
  d.window_dealloc();
  d.dealloc();
}

TEST(DCTVects, WindowedRowDctsAreTheirTwoSteps) {
  // Both objects hold the same rows and window: a takes the combined call, b the separate steps.
  // The results are compared exactly, without a tolerance, so the combined call must do the same
  // arithmetic.
  DCTVects a, b;
  for (DCTVects* d : {&a, &b}) {
    d->set_size(4, 2);
    set_rows(d->vects, {{1, 2, 3, 6}, {0, 1, 0, 1}});
    d->window_alloc();
    d->window_hann();
  }
  a.window_dct_rows();
  b.window.apply_rows(b.vects);
  b.dct_rows();
  EXPECT_EQ(values(a.vects.row[0]), values(b.vects.row[0]));
  EXPECT_EQ(values(a.vects.row[1]), values(b.vects.row[1]));
  // The DCTs work in place, so both objects need their rows loaded again before the mean variant
  // is compared.
  set_rows(a.vects, {{1, 2, 3, 6}, {0, 1, 0, 1}});
  set_rows(b.vects, {{1, 2, 3, 6}, {0, 1, 0, 1}});
  a.window_mean_dct_rows();
  b.window.apply_mean(b.vects.row[0]);
  b.window.apply_mean(b.vects.row[1]);
  b.dct_rows();
  EXPECT_EQ(values(a.vects.row[1]), values(b.vects.row[1]));
  for (DCTVects* d : {&a, &b}) {
    d->window_dealloc();
    d->dealloc();
  }
}

// Bounded by dim, whatever a row's num says.
TEST(DCTVects, MulRowsCoversDimValuesOfEveryRow) {
  DCTVects d;
  d.set_size(3, 2);
  set_rows(d.vects, {{1, 1, 1}, {2, 2, 2}});
  // num drops to 1 while dim stays 3. Index 2 still becomes 1 * 4 = 4, which a loop bounded by num
  // would have left at 1.
  d.vects.row[0].num = 1;
  Vect_d w;
  w.alloc(3);
  set_values(w, {2, 3, 4});
  d.mul_rows(w);
  EXPECT_EQ(d.vects.row[0].vec[2], 4.0);
  // Restored so that values(), which reads num entries, sees the whole row again.
  d.vects.row[0].num = 3;
  EXPECT_EQ(values(d.vects.row[0]), (std::vector<double>{2, 3, 4}));
  EXPECT_EQ(values(d.vects.row[1]), (std::vector<double>{4, 6, 8}));
  w.dealloc();
  d.dealloc();
}

TEST(DCTVects, ListingHasNoCautionLine) {
  DCTVects d;
  d.set_size(1, 1);
  // 2.0 is exact in binary, so the thirty decimals of the listing are all zeros and the text can
  // be compared literally.
  d.vects.fill(2.0);
  CaptureStdout();
  d.print();
  EXPECT_EQ(TakeStdout(),
            "\t DCTPowerVects\n\t\t dim[1]\n\t\t sample_size[1]\n"
            "\tVects_d[1][1]\n\t[0][0]\t2.000000000000000000000000000000\n\n");
  d.dealloc();
}

}  // namespace
