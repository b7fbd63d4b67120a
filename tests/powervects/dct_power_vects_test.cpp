#include "vectkit/powervects/dct_power_vects.h"

#include <cstdio>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

namespace {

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
  EXPECT_EQ(flat.dim, 8) << "counts survive the release";
  EXPECT_EQ(flat.vects.row, nullptr);
}

TEST(DCTPowerVects, SetShapeNarrowsWithoutMovingRows) {
  DCTPowerVects p;
  p.set_size(4, 2, 3);
  double* second = p.vects.row[1].vec;
  p.set_shape(5, 2);
  EXPECT_EQ(p.dim, 5);
  EXPECT_EQ(p.sample_size, 2);
  EXPECT_EQ(p.dim_x, 4);
  EXPECT_EQ(p.dim_y, 2);
  EXPECT_EQ(p.vects.cols, 5u);
  EXPECT_EQ(p.vects.rows, 2u);
  EXPECT_EQ(p.vects.row[1].vec, second) << "rows no longer lie end to end";
  EXPECT_EQ(p.vects.row[2].num, 5u);
  p.dealloc();
}

TEST(DCTPowerVects, PrintShowsTheCountsThenTheMatrix) {
  DCTPowerVects p;
  p.set_size(1, 2);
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

}  // namespace
