/*
 * Checks how a matrix keeps its storage: row records that point into a single buffer of doubles.
 * Sizes are given columns first, then rows, and every test pairs its sizing with an explicit
 * dealloc. Between the two, the tests narrow, shift, copy or fill through the row views, then read
 * the elements back directly or compare the printed text, which shows just the current rows and
 * columns.
 */
#include "vectkit/containers/vects_d.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

using namespace vectkit;

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// The flush pushes text still held in stdio's buffer out to the capture; without it the returned
// string could miss some of the output.
std::string printed(const Vects_d& m) {
  CaptureStdout();
  m.print();
  std::fflush(stdout);
  return GetCapturedStdout();
}

// Gives each element a value that tells its place, so row 2, column 3 holds 23. Values stay
// distinct while there are at most ten columns.
void number(Vects_d& m) {
  for (std::uint32_t i = 0; i < m.rows; i++)
    for (std::uint32_t j = 0; j < m.cols; j++) m.row[i].vec[j] = 10.0 * i + j;
}

TEST(VectsD, SizeLaysRowsEndToEndInOneBuffer) {
  Vects_d m;
  EXPECT_EQ(m.row, nullptr);
  m.dealloc();  // nothing to give back
  m.size(5, 3);
  EXPECT_EQ(m.get_cols(), 5u);
  EXPECT_EQ(m.get_rows(), 3u);
  for (std::uint32_t i = 0; i < 3; i++) {
    EXPECT_EQ(m.row[i].vec, m.row[0].vec + 5 * i);
    EXPECT_EQ(m.row[i].num, 5u);
    EXPECT_EQ(m.row[i].stat_sum, 0.0);
  }
  m.dealloc();
  EXPECT_EQ(m.row, nullptr);
  EXPECT_EQ(m.get_rows(), 3u);
  EXPECT_EQ(m.get_cols(), 5u);
}

// No rows: the buffer still has a record to be held and given back by
// (AddressSanitizer watches the sizing, its leak check the release), and every
// row loop does nothing.
TEST(VectsD, ZeroRowsAreSizedAndReleasedLikeAnyOther) {
  Vects_d m;
  m.size(4, 0);
  EXPECT_NE(m.row, nullptr);
  m.fill(1.0);
  m.scale(2.0);
  EXPECT_EQ(printed(m), "\tVects_d[4][0]\n");
  m.dealloc();
  EXPECT_EQ(m.row, nullptr);
}

TEST(VectsD, ARowCopyWritesIntoTheMatrixOnly) {
  Vects_d m;
  m.size(3, 3);
  m.fill(1.0);
  // Copies the row record, not its elements: r.vec still points into m's buffer, so r must not be
  // released separately.
  Vect_d r = m.row[1];
  r.fill(7.0);
  EXPECT_EQ(printed(m),
            "\tVects_d[3][3]\n"
            "\t[0][0]\t1.000000000000000000000000000000\n\t[0][1]\t1.000000000000000000000000000000\n"
            "\t[0][2]\t1.000000000000000000000000000000\n\n"
            "\t[1][0]\t7.000000000000000000000000000000\n\t[1][1]\t7.000000000000000000000000000000\n"
            "\t[1][2]\t7.000000000000000000000000000000\n\n"
            "\t[2][0]\t1.000000000000000000000000000000\n\t[2][1]\t1.000000000000000000000000000000\n"
            "\t[2][2]\t1.000000000000000000000000000000\n\n");
  m.dealloc();
}

TEST(VectsD, ReshapeNarrowsTheViewsWithoutMovingThem) {
  Vects_d m;
  m.size(5, 3);
  number(m);
  double* start[3] = {m.row[0].vec, m.row[1].vec, m.row[2].vec};
  m.reshape(3, 2);
  EXPECT_EQ(m.cols, 3u);
  EXPECT_EQ(m.rows, 2u);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(m.row[i].num, 3u) << "every row record held before the call";
    EXPECT_EQ(m.row[i].vec, start[i]);
  }
  // Row 1 still starts five elements after row 0, so it prints 10, 11, 12.
  EXPECT_EQ(printed(m),
            "\tVects_d[3][2]\n"
            "\t[0][0]\t0.000000000000000000000000000000\n\t[0][1]\t1.000000000000000000000000000000\n"
            "\t[0][2]\t2.000000000000000000000000000000\n\n"
            "\t[1][0]\t10.000000000000000000000000000000\n\t[1][1]\t11.000000000000000000000000000000\n"
            "\t[1][2]\t12.000000000000000000000000000000\n\n");
  m.dealloc();
}

TEST(VectsD, ShiftMovesEveryView) {
  Vects_d m;
  m.size(4, 3);
  number(m);
  // Narrowing to three of the four columns leaves room for the shift: row 2 then views columns 1
  // to 3, and its last element is 23.
  m.reshape(3, 3);
  m.shift(1);
  EXPECT_EQ(m.row[0].vec[0], 1);
  EXPECT_EQ(m.row[2].vec[2], 23);
  m.shift(-1);  // row 0 back at the buffer's start before the release
  m.dealloc();
}

TEST(VectsD, CopiesVisitTheRowsBothHold) {
  Vects_d big, small;
  big.size(5, 3);
  small.size(4, 2);
  big.fill(0);
  small.fill(9);
  big.copy_from(small);
  for (std::uint32_t j = 0; j < 5; j++) {
    EXPECT_EQ(big.row[0].vec[j], j < 4 ? 9 : 0);
    EXPECT_EQ(big.row[1].vec[j], j < 4 ? 9 : 0);
    EXPECT_EQ(big.row[2].vec[j], 0);
  }

  big.fill(0);
  // The count limits columns, not rows: row 1 gets two elements and its third stays 0.
  big.copy_first(2, small);
  EXPECT_EQ(big.row[1].vec[1], 9);
  EXPECT_EQ(big.row[1].vec[2], 0);

  big.fill(0);
  // Rows 0 and 1 of small land in rows 1 and 2 of big, four elements each.
  big.paste_rows(1, small);
  EXPECT_EQ(big.row[0].vec[0], 0);
  EXPECT_EQ(big.row[1].vec[3], 9);
  EXPECT_EQ(big.row[2].vec[3], 9);
  EXPECT_EQ(big.row[2].vec[4], 0);
  big.dealloc();
  small.dealloc();
}

}  // namespace
