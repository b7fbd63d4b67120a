// DCTPowerVect: the power view that keeps dim, set_length, the two mean removals
// (plain mean here, squared-window mean in the window's apply_mean), and the
// listing.
#include "vectkit/powervects/dct_power_vect.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "power_vects_fixture.h"

using namespace vectkit;

namespace {

using powervects_test::set_values;
using powervects_test::TakeStdout;
using powervects_test::values;
using testing::internal::CaptureStdout;

TEST(DCTPowerVect, PowerViewKeepsDim) {
  DCTPowerVect d;
  d.set_size(4);
  set_values(d.vect, {3, 2, 3, 4});
  double* start = d.vect.vec;
  d.to_power();
  EXPECT_EQ(d.dim, 4) << "only the vector's num is shortened";
  EXPECT_EQ(values(d.vect), (std::vector<double>{4, 9, 16}));
  d.window_alloc();
  EXPECT_EQ(d.window.get_width(), 4) << "the window is sized to the full dim";
  d.window_dealloc();
  d.restore_dc();
  EXPECT_EQ(d.vect.vec, start);
  EXPECT_EQ(values(d.vect), (std::vector<double>{9, 4, 9, 16})) << "element 0 comes back squared";
  d.to_power();
  d.dealloc_power();  // through the start of the storage, or ASan reports a bad free
  EXPECT_EQ(d.vect.vec, nullptr);
  EXPECT_EQ(d.dim, 4);
}

// A vector of 0 or 1 values: every operation keeps to the storage (AddressSanitizer
// watches), a transform asked for in the power view leaves the vector alone, and
// restore_dc brings back the squares.
TEST(DCTPowerVect, EveryOperationKeepsToTheStorageAtDimZeroAndOne) {
  struct Shape {
    const char* label;
    std::int32_t dim_x, dim_y;  // dim_x < 0: a plain vector of dim_y values
  };
  const Shape kShapes[] = {{"1-D dim 0", -1, 0}, {"1-D dim 1", -1, 1}, {"2-D 1 x 1", 1, 1}};
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.label);
    DCTPowerVect d;
    ASSERT_TRUE(s.dim_x < 0 ? d.set_size(s.dim_y) : d.set_size(s.dim_x, s.dim_y));
    const std::uint32_t n = d.vect.num;
    double* start = d.vect.vec;
    d.vect.fill(3.0);
    d.window_alloc();
    d.window_hann();
    d.window_dct();
    d.window_mean_dct();
    d.idct();
    d.remove_mean_window();
    d.vect.fill(3.0);
    d.to_power();
    EXPECT_EQ(d.vect.num, n == 0 ? 0u : n - 1);
    d.dct();
    d.idct();
    d.apply_window();
    d.window_dct();
    d.window_mean_dct();
    d.remove_mean_window();
    d.window_dealloc();
    d.restore_dc();
    EXPECT_EQ(d.vect.vec, start);
    EXPECT_EQ(values(d.vect), std::vector<double>(n, 9.0));
    d.to_power();
    d.dealloc_power();
  }
}

TEST(DCTPowerVect, SizingShapesAndSetLength) {
  DCTPowerVect d;
  d.set_size(4, 2);
  EXPECT_EQ(d.dim, 8);
  EXPECT_EQ(d.vect.num, 8u);
  d.vect.fill(1.0);
  d.dct();
  EXPECT_NEAR(d.vect.vec[0], std::sqrt(8.0), 1e-14);
  EXPECT_NEAR(d.vect.vec[4], 0.0, 1e-14);
  d.idct();
  EXPECT_NEAR(d.vect.vec[7], 1.0, 1e-14);
  d.set_length(5);
  EXPECT_EQ(d.dim, 5);
  EXPECT_EQ(d.vect.num, 5u);
  EXPECT_EQ(d.dim_x, 4) << "set_length changes the view only";
  d.dealloc();
}

// remove_mean_window takes the plain mean of the windowed values from the
// unwindowed vector, then windows: w (x - m), m = (1/n) sum w x.
TEST(DCTPowerVect, RemoveMeanWindowUsesThePlainMeanOfTheWindowedValues) {
  DCTPowerVect d;
  d.set_size(4);
  d.window_alloc();
  d.window.fill(1.0);
  set_values(d.vect, {1, 2, 3, 6});
  d.remove_mean_window();
  EXPECT_EQ(values(d.vect), (std::vector<double>{-2, -1, 0, 3}));

  d.window_hann();
  const std::vector<double> x = {1, 2, 3, 6};
  set_values(d.vect, {1, 2, 3, 6});
  d.remove_mean_window();
  double m = 0;
  for (std::uint32_t i = 0; i < 4; i++) m += d.window.get(i) * x[i];
  m /= 4;
  for (std::uint32_t i = 0; i < 4; i++) EXPECT_NEAR(d.vect.vec[i], d.window.get(i) * (x[i] - m), 1e-15) << i;

  // The window's own apply_mean removes another mean: the results differ.
  std::vector<double> plain = values(d.vect);
  set_values(d.vect, {1, 2, 3, 6});
  d.window_mean_dct();
  d.idct();
  EXPECT_GT(std::fabs(d.vect.vec[3] - plain[3]), 1e-3);
  d.window_dealloc();
  d.dealloc();
}

TEST(DCTPowerVect, ApplyWindowAndWindowDct) {
  DCTPowerVect a, b;
  for (DCTPowerVect* d : {&a, &b}) {
    d->set_size(4);
    set_values(d->vect, {1, 2, 3, 4});
    d->window_alloc();
    d->window_hann();
  }
  a.apply_window();
  for (std::uint32_t i = 0; i < 4; i++) EXPECT_EQ(a.vect.vec[i], (i + 1.0) * a.window.get(i));
  a.dct();
  b.window_dct();
  EXPECT_EQ(values(a.vect), values(b.vect));
  for (DCTPowerVect* d : {&a, &b}) {
    d->window_dealloc();
    d->dealloc();
  }
}

TEST(DCTPowerVect, ListingHasTheCautionLineButNoSampleSize) {
  DCTPowerVect d;
  d.set_size(2);
  d.vect.fill(-1.0);
  CaptureStdout();
  d.print();
  EXPECT_EQ(
      TakeStdout(),
      "\t DCTPowerVects\n\t\t Caution::compsite stereo\n\t\t dim[2]\n\tVect_d[2]\n\t\t-1.000000\n\t\t-1.000000\n");
  d.dealloc();
}

}  // namespace
