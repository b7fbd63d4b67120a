// Vects3_d: sizing and release of the planes, fill and scale, and the text file
// with its two dimension lines.
#include "vectkit/containers/vects3_d.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "file_fixture.h"
#include "support/test_support.h"

using namespace vectkit;

namespace {

using containers_test::ReportsFullDevice;
using containers_test::SplitHeader;
using vectkit_test::read_file;
using vectkit_test::ScratchDir;
using vectkit_test::write_file;

// Every element, plane by plane and row by row, through the views.
std::vector<double> elements(const Vects3_d& a) {
  std::vector<double> out;
  for (std::uint32_t p = 0; p < a.planes; p++) {
    for (std::uint32_t r = 0; r < a.rows; r++) {
      out.insert(out.end(), a.plane[p].row[r].vec, a.plane[p].row[r].vec + a.cols);
    }
  }
  return out;
}

// Element (p, r, c) = 100 p + 10 r + c.
void number(Vects3_d& a) {
  for (std::uint32_t p = 0; p < a.planes; p++) {
    for (std::uint32_t r = 0; r < a.rows; r++) {
      for (std::uint32_t c = 0; c < a.cols; c++) a.plane[p].row[r].vec[c] = 100.0 * p + 10.0 * r + c;
    }
  }
}

TEST(Vects3D, SizeBuildsSeparatePlanesAndGivesTheOldOnesBack) {
  // Under the sanitizer build, planes left behind by the second size fail the run
  // as a leak.
  Vects3_d a;
  a.dealloc();  // a constructed record holds nothing
  a.size(2, 2, 3);
  a.size(4, 3, 2);
  EXPECT_EQ(a.get_cols(), 4u);
  EXPECT_EQ(a.get_rows(), 3u);
  EXPECT_EQ(a.get_planes(), 2u);
  EXPECT_EQ(a.plane[1].rows, 3u);
  EXPECT_EQ(a.plane[1].cols, 4u);
  EXPECT_NE(a.plane[0].row[0].vec, a.plane[1].row[0].vec);
  a.fill(1.0);
  a.scale(2.0);
  EXPECT_EQ(elements(a), std::vector<double>(24, 2.0));
  a.dealloc();
  EXPECT_EQ(a.plane, nullptr);
  EXPECT_EQ(a.get_planes(), 2u) << "the counts are kept";
  a.dealloc();
  a.size(1, 1, 1);  // after a release there is nothing to give back
  a.fill(3.0);
  EXPECT_EQ(elements(a), std::vector<double>{3.0});
  a.dealloc();
}

// Zero planes still get an (empty) array, so that the release that follows gives
// it back and a later size starts clean; fill and scale touch nothing.
TEST(Vects3D, ZeroPlanesSizeFillScaleAndRelease) {
  Vects3_d a;
  a.size(4, 3, 0);
  EXPECT_EQ(a.get_planes(), 0u);
  EXPECT_EQ(a.get_cols(), 4u);
  EXPECT_EQ(a.get_rows(), 3u);
  EXPECT_NE(a.plane, nullptr);
  a.fill(1.0);
  a.scale(2.0);
  a.dealloc();
  EXPECT_EQ(a.plane, nullptr);
  a.size(1, 2, 1);
  a.fill(5.0);
  EXPECT_EQ(elements(a), (std::vector<double>{5.0, 5.0}));
  a.dealloc();
}

TEST(Vects3DFiles, DimensionLinesDifferByNameWidth) {
  ScratchDir dir;
  Vects3_d a;
  a.size(2, 1, 2);
  number(a);
  a.write_txt("n.txt");
  a.write_txt(L"w.txt");
  const std::string kBody =
      "0.000000000000000000000000000000\t1.000000000000000000000000000000\t\n#\n"
      "100.000000000000000000000000000000\t101.000000000000000000000000000000\t\n#\n";
  std::string body;
  ASSERT_TRUE(SplitHeader(read_file("n.txt"), &body));
  EXPECT_EQ(body, "#[2][1]-[2]\n" + kBody);  // cols, rows, planes
  ASSERT_TRUE(SplitHeader(read_file("w.txt"), &body));
  EXPECT_EQ(body, "#[2]-[2][1]\n" + kBody);  // planes, cols, rows
  a.dealloc();

  // Two planes of 3 x 4: 4, 3, 2 narrow; 2, 4, 3 wide.
  Vects3_d b;
  b.size(4, 3, 2);
  b.fill(0.0);
  b.write_txt("n2.txt");
  b.write_txt(L"w2.txt");
  ASSERT_TRUE(SplitHeader(read_file("n2.txt"), &body));
  EXPECT_EQ(body.substr(0, body.find('\n')), "#[4][3]-[2]");
  ASSERT_TRUE(SplitHeader(read_file("w2.txt"), &body));
  EXPECT_EQ(body.substr(0, body.find('\n')), "#[2]-[4][3]");
  b.dealloc();
}

TEST(Vects3DFiles, WideReadTakesPlaneByPlaneRowByRow) {
  ScratchDir dir;
  Vects3_d a;
  a.size(3, 2, 2);
  number(a);
  a.plane[1].row[1].vec[2] = 1.0 / 3.0;
  a.write_txt("n.txt");
  a.write_txt(L"w.txt");
  Vects3_d back;
  back.size(3, 2, 2);
  for (const wchar_t* name : {L"n.txt", L"w.txt"}) {
    back.fill(-1.0);
    back.read_txt(name);
    EXPECT_EQ(elements(back), elements(a));
  }
  // A file with fewer numbers: 0 for each missing one.
  write_file("short.txt", "#[3]-[2][2]\n1\t2\t# 99\n3\n");
  back.read_txt(L"short.txt");
  EXPECT_EQ(elements(back), (std::vector<double>{1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

  // A missing file leaves the array as it was after the console line and a key.
  vectkit_test::ConsoleCapture console;
  vectkit_test::feed_stdin("a");
  back.read_txt(L"gone.txt");
  EXPECT_EQ(elements(back), (std::vector<double>{1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(vectkit_test::stdin_unread(), 0);
  EXPECT_EQ(console.text(), "\tfile_open_t can't open [gone.txt]\n");
  back.dealloc();
  a.dealloc();
}

TEST(Vects3DFiles, FailedWritesAreReportedOnceInEitherWidth) {
  Vects3_d a;
  a.size(3, 2, 2);
  a.fill(0.25);
  EXPECT_TRUE(ReportsFullDevice(false, [&] { return a.write_txt("/dev/full"); }));
  EXPECT_TRUE(ReportsFullDevice(true, [&] { return a.write_txt(L"/dev/full"); }));
  {
    ScratchDir dir;
    EXPECT_TRUE(a.write_txt("ok.txt"));
    EXPECT_TRUE(a.write_txt(L"ok_w.txt"));
  }
  a.dealloc();
}

}  // namespace
