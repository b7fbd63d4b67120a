// Vects_c: sizing, copies from every matrix type, arithmetic, the listing, the
// text files and the decibel table of the powers.
#include "vectkit/containers/vects_c.h"

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "file_fixture.h"
#include "support/test_support.h"
#include "vectkit/containers/vects_d.h"
#include "vectkit/containers/vects_i.h"

using namespace vectkit;

namespace {

using vectkit_test::Owned;
using cd = std::complex<double>;
using containers_test::ReportsFullDevice;
using containers_test::ReportsMissingFiles;
using containers_test::SplitHeader;
using vectkit_test::read_file;
using vectkit_test::ScratchDir;

// A Vects_c of cols x rows with the given elements row after row.
Vects_c vects_c_of(std::uint32_t cols, std::uint32_t rows, const std::vector<cd>& values) {
  Vects_c m;
  m.size(cols, rows);
  const std::size_t total = static_cast<std::size_t>(cols) * rows;
  for (std::size_t e = 0; e < total; e++) m.row[0].vec[e] = values[e];
  return m;
}

// A Vects_c of cols x rows elements, all x.
Vects_c vects_c_filled(std::uint32_t cols, std::uint32_t rows, cd x) {
  Vects_c m;
  m.size(cols, rows);
  m.fill(x.real(), x.imag());
  return m;
}

const std::string k1 = "1.000000000000000000000000000000";
const std::string kHalf = "0.500000000000000000000000000000";
const std::string kM2 = "-2.000000000000000000000000000000";
const std::string k0 = "0.000000000000000000000000000000";

// ---- Sizing and listing ----

TEST(VectsC, SizeGivesTheEarlierStorageBackFirst) {
  // Under the sanitizer build, storage left behind by the second size fails the
  // run as a leak.
  Vects_c m;
  m.size(3, 2);
  m.size(2, 3);
  EXPECT_EQ(m.row[2].vec, m.row[0].vec + 4);
  EXPECT_EQ(m.row[2].num, 2u);
  m.set_rows(1);
  EXPECT_EQ(m.get_rows(), 1u);
  EXPECT_EQ(m.get_cols(), 2u);
  m.dealloc();
  EXPECT_EQ(m.row, nullptr);
  m.dealloc();   // nothing left to give back
  m.size(5, 0);  // no rows: released like any other
  m.fill(1, 1);
  m.dealloc();
}

TEST(VectsC, PrintIsLabelledAsTheDoubleMatrix) {
  Owned<Vects_c> m(vects_c_filled(2, 2, cd(1.0, 0.5)));
  testing::internal::CaptureStdout();
  m.print();
  std::fflush(stdout);
  const std::string line = "\t\t" + k1 + "\t" + kHalf + "\n";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\tVects_d[2][2]\n" + line + line + "\n" + line + line + "\n");
}

// ---- Copies and arithmetic ----

TEST(VectsC, CopiesFromEveryMatrixType) {
  Owned<Vects_c> m(vects_c_filled(2, 3, cd(9, 9)));
  Vects_d d;
  d.size(2, 2);
  d.row[0].vec[0] = 1;
  d.row[0].vec[1] = 2;
  d.row[1].vec[0] = 3;
  d.row[1].vec[1] = 4;
  m.copy_from(d);  // rows 0 and 1 real, row 2 unchanged
  EXPECT_EQ(m.buffer(), (std::vector<cd>{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {9, 9}, {9, 9}}));

  Vects_i ints;
  ints.size(3, 4);  // wider and longer: min of both counts
  ints.fill(-5);
  m.copy_from(ints);
  EXPECT_EQ(m.buffer(), (std::vector<cd>(6, cd(-5, 0))));

  Owned<Vects_c> src(vects_c_of(2, 1, {{1, -1}, {2, -2}}));
  m.copy_from(src);
  EXPECT_EQ(m.buffer(), (std::vector<cd>{{1, -1}, {2, -2}, {-5, 0}, {-5, 0}, {-5, 0}, {-5, 0}}));
  Owned<Vects_c> other(vects_c_filled(2, 3, cd(7, 8)));
  m.copy_first(1, other);
  EXPECT_EQ(m.buffer(), (std::vector<cd>{{7, 8}, {2, -2}, {7, 8}, {-5, 0}, {7, 8}, {-5, 0}}));
  m.real_first(2, d);  // imaginary parts kept, rows 0 and 1 only
  EXPECT_EQ(m.buffer(), (std::vector<cd>{{1, 8}, {2, -2}, {3, 8}, {4, 0}, {7, 8}, {-5, 0}}));

  // The real parts into a Vects_d: the smaller counts.
  Vects_d real;
  real.size(3, 2);
  real.fill(0.5);
  real.real_part(m);
  EXPECT_EQ(std::vector<double>(real.row[0].vec, real.row[0].vec + 6), (std::vector<double>{1, 2, 0.5, 3, 4, 0.5}));
  real.dealloc();
  ints.dealloc();
  d.dealloc();
}

TEST(VectsC, RowWiseArithmetic) {
  Owned<Vects_c> a(vects_c_of(2, 2, {{1, 2}, {3, 4}, {5, 6}, {7, 8}}));
  Owned<Vects_c> b(vects_c_of(2, 2, {{1, 1}, {-1, 0}, {0, 0.5}, {2, 2}}));
  a.add(b);
  EXPECT_EQ(a.buffer(), (std::vector<cd>{{2, 3}, {2, 4}, {5, 6.5}, {9, 10}}));
  a.sub(b);
  a.add_scaled(b, 2);
  EXPECT_EQ(a.buffer(), (std::vector<cd>{{3, 4}, {1, 4}, {5, 7}, {11, 12}}));
  a.scale(-0.5);
  EXPECT_EQ(a.buffer(), (std::vector<cd>{{-1.5, -2}, {-0.5, -2}, {-2.5, -3.5}, {-5.5, -6}}));
}

// ---- Files ----

TEST(VectsCFiles, TextLayoutsAreExact) {
  ScratchDir dir;
  Owned<Vects_c> m(vects_c_of(2, 2, {{1, 0.5}, {-2, 0}, {0, 1}, {0.5, -2}}));
  m.write_txt("t.txt");
  m.write_txt(L"tw.txt");
  m.write_rows("r.txt");
  m.write_rows(L"rw.txt");
  const std::string e0 = k1 + "\t" + kHalf + "\n", e1 = kM2 + "\t" + k0 + "\n";
  const std::string e2 = k0 + "\t" + k1 + "\n", e3 = kHalf + "\t" + kM2 + "\n";
  const std::string kTxt = "#[2][2]\n" + e0 + e1 + "#\n" + e2 + e3 + "#\n";
  const std::string kRows = "#[2][2]\n" + e0 + e1 + "\n#\n" + e2 + e3 + "\n#\n";
  struct Case {
    const char* name;
    const std::string& body;
  };
  const Case kCases[] = {{"t.txt", kTxt}, {"tw.txt", kTxt}, {"r.txt", kRows}, {"rw.txt", kRows}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string body;
    ASSERT_TRUE(SplitHeader(read_file(c.name), &body));
    EXPECT_EQ(body, c.body);
    // Each reads back whole, in either width.
    Owned<Vects_c> back(vects_c_filled(2, 2, cd(7, 7)));
    back.read_txt(c.name);
    EXPECT_EQ(back.buffer(), m.buffer());
  }
  Owned<Vects_c> back(vects_c_filled(2, 2, cd(7, 7)));
  back.read_txt(L"r.txt");
  EXPECT_EQ(back.buffer(), m.buffer());
}

// A short file gives 0 for each part it lacks, as for the double matrices.
TEST(VectsCFiles, ShortTextFileReadsZerosForWhatItLacks) {
  ScratchDir dir;
  vectkit_test::write_file("short.txt", "#[2][2]\n1\t2\n3\t4\n#\n5\n");
  for (const char* name : {"narrow", "wide"}) {
    SCOPED_TRACE(name);
    Owned<Vects_c> back(vects_c_filled(2, 2, cd(7, 7)));
    if (name[0] == 'n') {
      back.read_txt("short.txt");
    } else {
      back.read_txt(L"short.txt");
    }
    EXPECT_EQ(back.buffer(), (std::vector<cd>{{1, 2}, {3, 4}, {5, 0}, {0, 0}}));
  }
}

TEST(VectsCFiles, RoundTripKeepsEveryBit) {
  ScratchDir dir;
  const std::vector<cd> kValues = {{1.0 / 3.0, -0.0}, {9007199254740993.0, -2.0 / 3.0}, {1e15 + 0.3, 5e-7}, {-7, 0.1}};
  Owned<Vects_c> m(vects_c_of(2, 2, kValues));
  m.write_txt(L"w.txt");
  Owned<Vects_c> back(vects_c_filled(2, 2, cd(7, 7)));
  back.read_txt(L"w.txt");
  EXPECT_EQ(back.buffer(), kValues);
  EXPECT_TRUE(std::signbit(back.row[0].vec[0].imag()));
}

TEST(VectsCFiles, DecibelTableOfThePowers) {
  ScratchDir dir;
  // Powers: 0 and 1e-24 fall below the floor of 1e-10 (-100 dB); (1, 1) has
  // power 2 (3.010300 dB), (-3, 4) power 25, (0, -10) power 100; a negative part
  // is no trouble.
  Owned<Vects_c> m(vects_c_of(3, 2, {{0, 0}, {1, 1}, {-3, 4}, {0, -10}, {1e-12, 0}, {-1, 0}}));
  m.write_db("db.txt", 1e-10);
  m.write_db(L"dbw.txt", 1e-10);
  // Narrow: header, dimension line, then the transpose (a line per column).
  std::string body;
  ASSERT_TRUE(SplitHeader(read_file("db.txt"), &body));
  EXPECT_EQ(body, "#[3][2]\n\t-100.000000\t20.000000\n\t3.010300\t-100.000000\n\t13.979400\t0.000000\n");
  // Wide: no header, a line per row.
  EXPECT_EQ(read_file("dbw.txt"), "\t-100.000000\t3.010300\t13.979400\n\t20.000000\t-100.000000\t0.000000\n");
}

TEST(VectsCFilesDeathTest, NarrowReadOfMissingFileEndsTheProcess) {
  ScratchDir dir;
  Owned<Vects_c> m(vects_c_filled(1, 1, cd(0, 0)));
  EXPECT_EXIT(m.read_txt("missing.txt"), testing::ExitedWithCode(255), "missing\\.txt");
}

TEST(VectsCFiles, WideReadOfMissingFileLeavesTheMatrix) {
  ScratchDir dir;
  Owned<Vects_c> m(vects_c_filled(1, 2, cd(3, 4)));
  EXPECT_TRUE(ReportsMissingFiles({"gone.txt"}, [&] { m.read_txt(L"gone.txt"); }));
  EXPECT_EQ(m.buffer(), (std::vector<cd>(2, cd(3, 4))));
}

TEST(VectsCFiles, FailedWritesAreReportedOnceInEitherWidth) {
  Owned<Vects_c> m(vects_c_filled(2, 2, cd(1, 2)));
  EXPECT_TRUE(ReportsFullDevice(false, [&] { return m.write_txt("/dev/full"); }));
  EXPECT_TRUE(ReportsFullDevice(true, [&] { return m.write_txt(L"/dev/full"); }));
  EXPECT_TRUE(ReportsFullDevice(false, [&] { return m.write_rows("/dev/full"); }));
  EXPECT_TRUE(ReportsFullDevice(true, [&] { return m.write_rows(L"/dev/full"); }));
  EXPECT_TRUE(ReportsFullDevice(false, [&] { return m.write_db("/dev/full", 1e-10); }));
  EXPECT_TRUE(ReportsFullDevice(true, [&] { return m.write_db(L"/dev/full", 1e-10); }));
  ScratchDir dir;
  EXPECT_TRUE(m.write_txt("ok.txt"));
  EXPECT_TRUE(m.write_rows(L"ok_w.txt"));
  EXPECT_TRUE(m.write_db("ok_db.txt", 1e-10));
}

}  // namespace
