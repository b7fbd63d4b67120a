/*
 * Exercises how Vect_d records hold, share and copy their elements, along with the element-wise
 * operations and the console listing. A record is a plain value: copying it duplicates the
 * pointer, the count and the statistics slots, so two records can write to one array while their
 * fields drift apart. Each array obtained through make, alloc or size is given back by one
 * dealloc, through a single record.
 */
#include "vectkit/containers/vect_d.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "vectkit/containers/vects_d.h"

using namespace vectkit;

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

Vect_d make(std::initializer_list<double> values) {
  Vect_d v;
  v.alloc(static_cast<std::uint32_t>(values.size()));
  // The pointer carries no length, so the copy runs over num, which alloc has to set first.
  v.copy_from(std::data(values));
  return v;
}

TEST(VectD, LifeCycleKeepsTheCountAcrossRelease) {
  Vect_d v;
  EXPECT_EQ(v.num, 0u);
  EXPECT_EQ(v.vec, nullptr);
  v.dealloc();  // nothing to give back
  EXPECT_EQ(v.num, 0u);

  v.alloc(0);
  EXPECT_NE(v.vec, nullptr);
  v.fill(1.0);  // loops over nothing
  EXPECT_EQ(v.dot(v), 0.0);
  v.dealloc();

  v.alloc(4);
  v.stat_sum = 3.0;
  v.dealloc();
  EXPECT_EQ(v.vec, nullptr);
  // After a release num still says 4 while vec is null, so a non-zero count does not prove that
  // there are elements to read.
  EXPECT_EQ(v.num, 4u);
  EXPECT_EQ(v.stat_sum, 3.0);
  v.reset();
  EXPECT_EQ(v.num, 0u);
  EXPECT_EQ(v.stat_sum, 0.0);
}

TEST(VectD, CopiesShareElementsButNotFields) {
  Vect_d a = make({1, 2, 3});
  Vect_d b = a;
  b.vec[1] = 20;
  b.set_num(1);
  b.stat_pow = 5;
  EXPECT_EQ(a.vec[1], 20);
  EXPECT_EQ(a.num, 3u);
  EXPECT_EQ(a.stat_pow, 0.0);

  Vect_d view;
  view.stat_sum = 9;
  view.attach(a);
  view.fill(1.0);
  EXPECT_EQ(a.vec[0] + a.vec[1] + a.vec[2], 3.0);
  EXPECT_EQ(view.stat_sum, 9.0) << "attach keeps the record's own slots";
  a.dealloc();
}

TEST(VectD, CopyFromWritesTheSmallerCount) {
  Vect_d five = make({0, 0, 0, 0, 0});
  Vect_d three = make({7, 8, 9});
  five.copy_from(three);
  EXPECT_EQ(five.vec[2], 9);
  EXPECT_EQ(five.vec[3], 0);
  EXPECT_EQ(five.vec[4], 0);

  five.fill(6);
  three.copy_from(five);
  EXPECT_EQ(three.vec[0] + three.vec[1] + three.vec[2], 18);

  const int ints[] = {-1, 2, 2147483647};
  three.copy_from(ints);
  EXPECT_EQ(three.vec[2], 2147483647.0);
  five.fill(1);
  five.copy_first(2, three);
  EXPECT_EQ(five.vec[0], -1);
  EXPECT_EQ(five.vec[1], 2);
  EXPECT_EQ(five.vec[2], 1);
  five.dealloc();
  three.dealloc();
}

TEST(VectD, ElementWiseOperationsThroughSharedStorage) {
  Vect_d v = make({2, 2, 2});
  Vect_d copy = v;
  copy.mul(v);  // each index read before it is written
  EXPECT_EQ(v.vec[0], 4);
  EXPECT_EQ(v.vec[2], 4);

  Vect_d w = make({1, -1, 0.5});
  v.add(w);
  EXPECT_EQ(v.vec[1], 3);
  v.sub(w);
  v.sub(w);
  EXPECT_EQ(v.vec[0], 3);
  EXPECT_EQ(v.vec[1], 5);
  // Adding w once and taking it away twice has left v at {3, 5, 3.5}; 4 * w is {4, -4, 2}, which
  // gives {7, 1, 5.5}.
  v.add_scaled(w, 4);
  EXPECT_EQ(v.vec[0], 7);
  EXPECT_EQ(v.vec[1], 1);
  EXPECT_EQ(v.vec[2], 5.5);
  EXPECT_EQ(v.dot(v), 49 + 1 + 30.25);
  EXPECT_EQ(v.dot(w), 7 - 1 + 2.75);
  v.dealloc();
  w.dealloc();
}

TEST(VectD, AttachRowViewsThatRow) {
  Vects_d m;
  m.size(4, 3);
  m.fill(0);
  Vect_d r;
  r.attach_row(m, 2);
  EXPECT_EQ(r.num, 4u);
  // Rows lie one after another in a single array, so row 2 of 4 columns starts at element 2 * 4 =
  // 8.
  EXPECT_EQ(r.vec, m.row[0].vec + 8);
  r.fill(5);
  EXPECT_EQ(m.row[2].vec[3], 5);
  EXPECT_EQ(m.row[1].vec[3], 0);
  m.dealloc();
}

TEST(VectD, PrintListsEveryElementWithSixDecimals) {
  Vect_d v = make({1, 2.5});
  Vect_d empty;
  CaptureStdout();
  v.print();
  empty.print();
  std::fflush(stdout);
  EXPECT_EQ(GetCapturedStdout(), "\tVect_d[2]\n\t\t1.000000\n\t\t2.500000\n\tVect_d[0]\n");
  v.dealloc();
}

}  // namespace
