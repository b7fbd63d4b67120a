// Vects_i: sizing, the row views, copies and rounding, arithmetic, the integer
// transposed products, the listing and the files.
#include "vectkit/containers/vects_i.h"

#include <climits>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "file_fixture.h"
#include "support/test_support.h"
#include "vectkit/containers/vects_c.h"
#include "vectkit/containers/vects_d.h"

using namespace vectkit;

namespace {

using containers_test::ReportsFullDevice;
using containers_test::ReportsMissingFiles;
using containers_test::SplitHeader;
using vectkit_test::Owned;
using vectkit_test::read_file;
using vectkit_test::ScratchDir;
using vectkit_test::write_file;

// A Vects_i sized to the given rows (all of one length).
Vects_i vects_i_of(std::initializer_list<std::initializer_list<int>> rows) {
  Vects_i m;
  m.size(static_cast<std::uint32_t>(rows.begin()->size()), static_cast<std::uint32_t>(rows.size()));
  std::uint32_t i = 0;
  for (const auto& r : rows) m.row[i++].copy_from(std::data(r));
  return m;
}

// A Vects_i of cols x rows elements, all x.
Vects_i vects_i_filled(std::uint32_t cols, std::uint32_t rows, int x) {
  Vects_i m;
  m.size(cols, rows);
  m.fill(x);
  return m;
}

std::vector<int> values(const Vect_i& v) { return std::vector<int>(v.vec, v.vec + v.num); }

std::string Bytes(const std::vector<int>& values) {
  return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(int));
}

// ---- Sizing and views ----

TEST(VectsI, SizeGivesTheEarlierStorageBackFirst) {
  // Under the sanitizer build, storage left behind by the second size fails the
  // run as a leak.
  Vects_i m;
  m.size(3, 2);
  m.size(3, 2);
  EXPECT_EQ(m.row[1].vec, m.row[0].vec + 3);
  EXPECT_EQ(m.row[1].num, 3u);
  m.dealloc();
  EXPECT_EQ(m.row, nullptr);
  EXPECT_EQ(m.get_rows(), 2u);
  EXPECT_EQ(m.get_cols(), 3u);
  m.dealloc();  // nothing left to give back

  // No rows: sized, filled, listed and released like any other.
  m.size(4, 0);
  m.fill(1);
  testing::internal::CaptureStdout();
  m.print();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\tVects_i[4][0]\n");
  m.dealloc();

  Vects_i copy;
  copy.size(2, 2);
  Vects_i view = copy;
  view.reset();  // frees nothing
  EXPECT_EQ(view.row, nullptr);
  EXPECT_NE(copy.row, nullptr);
  copy.dealloc();
}

TEST(VectsI, ReshapeSetsTheCountsThenNarrowsTheNewRows) {
  Owned<Vects_i> m(vects_i_of({{1, 2, 3}, {4, 5, 6}}));
  m.reshape(2, 2);
  EXPECT_EQ(m.cols, 2u);
  EXPECT_EQ(m.row[0].num, 2u);
  EXPECT_EQ(m.row[1].num, 2u);
  EXPECT_EQ(m.row[1].vec, m.row[0].vec + 3) << "rows still start 3 ints apart";
  m.fill(0);
  EXPECT_EQ(m.buffer(), (std::vector<int>{0, 0, 3, 0, 0, 6}));
  // Fewer rows: only the new rows are touched.
  m.reshape(1, 1);
  EXPECT_EQ(m.row[0].num, 1u);
  EXPECT_EQ(m.row[1].num, 2u);
  m.set_cols(3);
  m.set_rows(2);
  EXPECT_EQ(m.get_cols(), 3u);
  EXPECT_EQ(m.get_rows(), 2u);
}

TEST(VectsI, PrintListsEveryElementRowByRow) {
  Owned<Vects_i> m(vects_i_of({{1, -20}, {300, 4}}));
  testing::internal::CaptureStdout();
  m.print();
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\tVects_i[2][2]\n"
            "\t\t               1\n\t\t             -20\n\n"
            "\t\t             300\n\t\t               4\n\n");
}

// ---- Copies and arithmetic ----

TEST(VectsI, CopiesVisitTheSmallerRowCount) {
  Owned<Vects_i> m(vects_i_filled(2, 3, 9));
  Owned<Vects_i> two(vects_i_of({{1, 2}, {3, 4}}));
  m.copy_from(two);
  EXPECT_EQ(m.buffer(), (std::vector<int>{1, 2, 3, 4, 9, 9}));

  Vects_d d;
  d.size(2, 2);
  d.row[0].vec[0] = 2.5;
  d.row[0].vec[1] = -2.5;
  d.row[1].vec[0] = -0.51;
  d.row[1].vec[1] = 0.49;
  m.round_from(d);
  EXPECT_EQ(m.buffer(), (std::vector<int>{3, -2, -1, 0, 9, 9}));

  Vects_c c;
  c.size(2, 4);  // more rows than m: only m's three are written
  c.fill(-1.5, 7);
  m.round_real(c);
  EXPECT_EQ(m.buffer(), (std::vector<int>{-1, -1, -1, -1, -1, -1}));

  // Into a Vects_d: converted, over the smaller counts.
  Vects_d into;
  into.size(3, 2);
  into.fill(0.5);
  into.copy_from(two);
  EXPECT_EQ(std::vector<double>(into.row[0].vec, into.row[0].vec + 6), (std::vector<double>{1, 2, 0.5, 3, 4, 0.5}));
  into.dealloc();
  c.dealloc();
  d.dealloc();
}

TEST(VectsI, RowWiseArithmeticRoundsHalfUp) {
  Owned<Vects_i> a(vects_i_of({{1, 3}, {-3, 5}}));
  Owned<Vects_i> b(vects_i_of({{2, 2}, {1, -1}}));
  a.add(b);
  EXPECT_EQ(a.buffer(), (std::vector<int>{3, 5, -2, 4}));
  a.sub(b);
  EXPECT_EQ(a.buffer(), (std::vector<int>{1, 3, -3, 5}));
  a.scale(0.5);
  EXPECT_EQ(a.buffer(), (std::vector<int>{1, 2, -1, 3}));
  a.add_scaled(b, -0.25);  // adds -0.5, -0.5, -0.25, 0.25 rounded: 0, 0, 0, 0
  EXPECT_EQ(a.buffer(), (std::vector<int>{1, 2, -1, 3}));
  a.add_scaled(b, 1.5);  // adds 3, 3, 1.5 -> 2, -1.5 -> -1
  EXPECT_EQ(a.buffer(), (std::vector<int>{4, 5, 1, 2}));
}

TEST(VectsI, TransposedProductsInIntegers) {
  Owned<Vects_i> m(vects_i_of({{1, 2}, {3, 4}}));
  Vect_i w, res;
  w.alloc(2);
  w.fill(1);
  res.alloc(3);
  res.fill(9);
  m.combine(res, w);
  EXPECT_EQ(values(res), (std::vector<int>{4, 6, 0}));  // column sums; res zeroed over its num
  EXPECT_EQ(m.quad(w), 10.0);

  Owned<Vects_i> a(vects_i_filled(2, 2, 0));
  Owned<Vects_i> b(vects_i_of({{1, 0}, {0, 2}}));
  m.product_rows(a, b);
  EXPECT_EQ(a.buffer(), (std::vector<int>{1, 2, 6, 8}));

  // Sums and products that leave the 32-bit range on the way but end inside it.
  Owned<Vects_i> big(vects_i_of({{2000000000, 40000}, {2000000000, 40000}, {-2000000000, 0}}));
  Vect_i ones, out;
  ones.alloc(3);
  ones.fill(1);
  out.alloc(2);
  big.combine(out, ones);
  EXPECT_EQ(values(out), (std::vector<int>{2000000000, 80000}));
  ones.vec[0] = 65536;
  ones.vec[1] = -65536;
  big.combine(out, ones);
  EXPECT_EQ(values(out), (std::vector<int>{-2000000000, 0}));

  // The quadratic form of large values: t fits an int, t . v does not.
  Owned<Vects_i> diag(vects_i_of({{46340, 0}, {0, 46340}}));
  Vect_i v;
  v.alloc(2);
  v.fill(46340);
  EXPECT_EQ(diag.quad(v), 2.0 * 46340.0 * 46340.0 * 46340.0);
  v.dealloc();
  ones.dealloc();
  out.dealloc();
  w.dealloc();
  res.dealloc();
}

// ---- Files ----

TEST(VectsIFiles, ExactBytesAreTheSameInBothWidths) {
  ScratchDir dir;
  Owned<Vects_i> m(vects_i_of({{1, -23, 456}, {INT_MAX, 0, INT_MIN}}));
  m.write_txt("m.txt");
  m.write_txt(L"mw.txt");
  m.write_bin("m.bin");
  m.write_bin(L"mw.bin");
  for (const char* name : {"m.txt", "mw.txt"}) {
    SCOPED_TRACE(name);
    std::string body;
    ASSERT_TRUE(SplitHeader(read_file(name), &body));
    EXPECT_EQ(body, "#[3][2]\n1\n-23\n456\n#\n2147483647\n0\n-2147483648\n#\n");
  }
  EXPECT_EQ(read_file("m.bin"), Bytes({1, -23, 456, INT_MAX, 0, INT_MIN}));
  EXPECT_EQ(read_file("mw.bin"), read_file("m.bin"));

  // Round trips in both widths.
  Owned<Vects_i> back(vects_i_filled(3, 2, 7));
  back.read_txt(L"m.txt");
  EXPECT_EQ(back.buffer(), m.buffer());
  back.fill(7);
  back.read_txt("mw.txt");
  EXPECT_EQ(back.buffer(), m.buffer());
  back.fill(7);
  back.read_bin(L"m.bin");
  EXPECT_EQ(back.buffer(), m.buffer());
}

TEST(VectsIFiles, TextAndBinaryGoThroughTheViews) {
  ScratchDir dir;
  Owned<Vects_i> m(vects_i_of({{1, 2, 3}, {4, 5, 6}}));
  m.reshape(2, 2);
  m.write_txt("view.txt");
  m.write_bin("view.bin");
  std::string body;
  ASSERT_TRUE(SplitHeader(read_file("view.txt"), &body));
  EXPECT_EQ(body, "#[2][2]\n1\n2\n#\n4\n5\n#\n");
  EXPECT_EQ(read_file("view.bin"), Bytes({1, 2, 4, 5}));
  // Read back into the same views, the elements they hide untouched.
  Owned<Vects_i> b(vects_i_filled(3, 2, 9));
  b.reshape(2, 2);
  b.read_bin("view.bin");
  EXPECT_EQ(b.buffer(), (std::vector<int>{1, 2, 9, 4, 5, 9}));

  // A short text file gives 0 for each value it lacks, as for the double matrices.
  write_file("short.txt", "#[2][2]\n1\n2\n#\n3\n");
  Owned<Vects_i> t(vects_i_filled(2, 2, 9));
  t.read_txt("short.txt");
  EXPECT_EQ(t.buffer(), (std::vector<int>{1, 2, 3, 0}));

  // A short binary file fills the leading whole elements only.
  write_file("short.bin", Bytes({-1, -2}) + std::string("\x05", 1));
  Owned<Vects_i> s(vects_i_filled(2, 2, 9));
  s.read_bin("short.bin");
  EXPECT_EQ(s.buffer(), (std::vector<int>{-1, -2, 9, 9}));
}

TEST(VectsIFilesDeathTest, NarrowReadOfMissingFileEndsTheProcess) {
  ScratchDir dir;
  Owned<Vects_i> m(vects_i_filled(1, 1, 0));
  EXPECT_EXIT(m.read_txt("missing.txt"), testing::ExitedWithCode(255), "missing\\.txt");
  EXPECT_EXIT(m.read_bin("missing.bin"), testing::ExitedWithCode(255), "missing\\.bin");
}

TEST(VectsIFiles, WideReadOfMissingFileLeavesTheMatrix) {
  ScratchDir dir;
  Owned<Vects_i> m(vects_i_filled(2, 1, 3));
  EXPECT_TRUE(ReportsMissingFiles({"gone.txt", "gone.bin"}, [&] {
    m.read_txt(L"gone.txt");
    m.read_bin(L"gone.bin");
  }));
  EXPECT_EQ(m.buffer(), (std::vector<int>{3, 3}));
}

TEST(VectsIFiles, FailedWritesAreReportedOnceInEitherWidth) {
  Owned<Vects_i> m(vects_i_filled(3, 2, 5));
  EXPECT_TRUE(ReportsFullDevice(false, [&] { return m.write_txt("/dev/full"); }));
  EXPECT_TRUE(ReportsFullDevice(true, [&] { return m.write_txt(L"/dev/full"); }));
  EXPECT_TRUE(ReportsFullDevice(false, [&] { return m.write_bin("/dev/full"); }));
  EXPECT_TRUE(ReportsFullDevice(true, [&] { return m.write_bin(L"/dev/full"); }));
  ScratchDir dir;
  EXPECT_TRUE(m.write_txt(L"ok_w.txt"));
  EXPECT_TRUE(m.write_bin("ok.bin"));
}

}  // namespace
