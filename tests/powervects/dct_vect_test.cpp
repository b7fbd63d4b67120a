// DCTVect: sizing in both shapes, the DCT each shape runs, weighting, the windowed
// DCTs and the listing (caution line, no sample_size line).
#include "vectkit/powervects/dct_vect.h"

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

TEST(DCTVect, ConstructedEmpty) {
  DCTVect d;
  EXPECT_EQ(d.dim, 0);
  EXPECT_EQ(d.dim_x, 0);
  EXPECT_EQ(d.dim_y, 0);
  EXPECT_EQ(d.windows.window, nullptr);
  EXPECT_EQ(d.window.width, 0);
  EXPECT_EQ(d.vect.vec, nullptr);
}

// 4 x 2 runs as 2 lines of 4: a constant gives one coefficient at 0; the plain
// shape of 8 would give the same, so a ramp tells the two apart.
TEST(DCTVect, DctFollowsTheShape) {
  DCTVect block;
  block.set_size(4, 2);
  EXPECT_EQ(block.dim, 8);
  EXPECT_EQ(block.vect.num, 8u);
  block.vect.fill(1.0);
  block.dct();
  EXPECT_NEAR(block.vect.vec[0], std::sqrt(8.0), 1e-14);
  for (std::uint32_t j = 1; j < 8; j++) EXPECT_NEAR(block.vect.vec[j], 0.0, 1e-14) << j;
  block.idct();
  for (double x : values(block.vect)) EXPECT_NEAR(x, 1.0, 1e-14);

  // Each line a ramp 0..3, the lines equal: the 2-D DCT leaves nothing in line 1.
  DCTVect flat;
  flat.set_size(8);
  EXPECT_EQ(flat.dim_x, 0);
  for (DCTVect* d : {&block, &flat}) set_values(d->vect, {0, 1, 2, 3, 0, 1, 2, 3});
  block.dct();
  flat.dct();
  for (std::uint32_t j = 4; j < 8; j++) EXPECT_NEAR(block.vect.vec[j], 0.0, 1e-14) << j;
  EXPECT_GT(std::fabs(flat.vect.vec[7]), 1e-3) << "the plain DCT of 8 sees the jump at 4";
  flat.idct();
  EXPECT_NEAR(flat.vect.vec[3], 3.0, 1e-14);
  block.dealloc();
  flat.dealloc();
}

TEST(DCTVect, WindowedDctsAndWeighting) {
  DCTVect a, b;
  for (DCTVect* d : {&a, &b}) {
    d->set_size(4);
    set_values(d->vect, {1, 2, 3, 6});
    d->window_alloc();
    d->window_hann();
  }
  a.window_dct();
  b.window.apply(b.vect);
  b.dct();
  EXPECT_EQ(values(a.vect), values(b.vect));

  set_values(a.vect, {1, 2, 3, 6});
  a.window.fill(1.0);
  a.window_mean_dct();  // the plain mean 3 removed, then a DCT of (-2, -1, 0, 3)
  EXPECT_NEAR(a.vect.vec[0], 0.0, 1e-14);

  Vect_d w;
  w.alloc(4);
  set_values(w, {2, 0, 1, 1});
  set_values(b.vect, {1, 2, 3, 4});
  b.mul(w);
  EXPECT_EQ(values(b.vect), (std::vector<double>{2, 0, 3, 4}));
  w.dealloc();
  for (DCTVect* d : {&a, &b}) {
    d->window_dealloc();
    d->dealloc();
  }
}

TEST(DCTVect, ListingHasTheCautionLineButNoSampleSize) {
  DCTVect d;
  d.set_size(1);
  d.vect.fill(0.5);
  CaptureStdout();
  d.print();
  EXPECT_EQ(TakeStdout(), "\t DCTPowerVects\n\t\t Caution::compsite stereo\n\t\t dim[1]\n\tVect_d[1]\n\t\t0.500000\n");
  d.dealloc();
}

}  // namespace
