// Windows_d: building, the three bank shapes and what they leave of window 0, the
// progress mark of the row-wise operations, and the bank's text file (by width),
// its listing (by num) and its failures.
#include "vectkit/windows/windows_d.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "containers/container_fixture.h"
#include "containers/file_fixture.h"
#include "platform/console.h"
#include "support/test_support.h"
#include "vectkit/containers/vect_c.h"
#include "vectkit/containers/vects_d.h"
#include "window_fixture.h"

using namespace vectkit;

namespace {

using containers_test::ReportsFullDevice;
using containers_test::vect_d_of;
using containers_test::vects_d_filled;
using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;
using vectkit_test::Owned;
using vectkit_test::values_of;
using windows_test::kShapeTolerance;
using windows_test::Line30;

// A bank built to n windows.
Windows_d bank_of(std::int32_t n) {
  Windows_d b;
  b.build(n);
  return b;
}

// What the test printed since CaptureStdout, printf's buffer included.
std::string TakeStdout() {
  std::fflush(stdout);
  return GetCapturedStdout();
}

TEST(WindowsD, BuildGivesNumZeroWindowsOfNumValues) {
  Owned<Windows_d> o(bank_of(4));
  EXPECT_EQ(o.num, 4);
  for (std::uint32_t k = 0; k < 4; k++) {
    EXPECT_EQ(o.window[k].get_width(), 4);
    EXPECT_EQ(values_of(o.window[k]), (std::vector<double>{0, 0, 0, 0})) << k;
  }
  Vect_d v = o.get(2);
  EXPECT_EQ(v.vec, o.window[2].vec) << "get shares the window's weights";
  EXPECT_EQ(v.num, 4u);
}

TEST(WindowsD, ReleaseOfEmptyAndReleasedBanks) {
  Windows_d never;
  never.dealloc();  // never built: nothing to give back
  Windows_d b;
  b.build(0);
  b.dealloc();
  EXPECT_EQ(b.num, 0);
  b.build(3);
  b.dealloc();
  b.dealloc();  // the handle was nulled: the second release does nothing
  EXPECT_EQ(b.window, nullptr);
}

// hann_all and gauss_all leave window 0 as it was, values and width; window i
// holds the shape of i values then zeros.
TEST(WindowsD, BankShapesAndWindowZero) {
  for (int shape = 0; shape < 3; shape++) {
    SCOPED_TRACE(shape);
    Owned<Windows_d> o(bank_of(5));
    o.window[0].fill(7.0);  // marks what hann_all and gauss_all must not touch
    if (shape == 0) o.hann_all();
    if (shape == 1) o.half_hann_all();
    if (shape == 2) o.gauss_all();
    EXPECT_EQ(values_of(o.window[0]), std::vector<double>(5, 7.0));
    EXPECT_EQ(o.window[0].get_width(), 5);
    for (std::uint32_t k = 1; k < 5; k++) {
      SCOPED_TRACE(k);
      const Window_d& w = o.window[k];
      EXPECT_EQ(w.get_num(), 5u);
      EXPECT_EQ(w.get_width(), shape == 2 ? static_cast<std::int32_t>(k) : 5);
      for (std::uint32_t i = 0; i < k; i++) {
        double want = shape == 0   ? windows_test::hann_formula(i, k)
                      : shape == 1 ? windows_test::half_hann_formula(i, k)
                                   : windows_test::gauss_formula(i, k);
        EXPECT_NEAR(w.get(i), want, kShapeTolerance) << i;
      }
      for (std::uint32_t i = k; i < 5; i++) EXPECT_EQ(w.get(i), 0.0) << i;
    }
    o.zero();
    for (std::uint32_t k = 0; k < 5; k++) EXPECT_EQ(values_of(o.window[k]), std::vector<double>(5, 0.0)) << k;
  }
}

TEST(WindowsD, WorkedShapes) {
  Owned<Windows_d> h(bank_of(4)), g(bank_of(4));
  h.hann_all();
  EXPECT_NEAR(values_of(h.window[1])[0], 0.5, kShapeTolerance);  // 0.5 (1 - cos(pi / 2))
  EXPECT_EQ(values_of(h.window[1])[1], 0.0);
  EXPECT_EQ(values_of(h.window[3])[3], 0.0);
  EXPECT_GT(values_of(h.window[3])[2], 0.0);
  g.gauss_all();
  EXPECT_EQ(g.window[2].get_width(), 2);  // sigma 1/7, peak at index 1
  EXPECT_NEAR(values_of(g.window[2])[0], std::exp(-0.5 * 49), 1e-22);
  EXPECT_EQ(values_of(g.window[2])[1], 1.0);
  EXPECT_EQ(g.window[0].get_width(), 4);
}

// One "+" per row-wise call and nothing from the others.
TEST(WindowsD, RowOperationsPrintOneMarkEach) {
  Owned<Windows_d> o(bank_of(4));
  o.hann_all();
  Owned<Vects_d> m(vects_d_filled(4, 3, 2.0));
  Owned<Vects_d> n(vects_d_filled(4, 3, 1.0));
  n.row[1].vec[0] = 5.0;
  Owned<Vect_d> v(vect_d_of({1, 1, 1, 1}));
  CaptureStdout();
  o.apply_rows(2, m);
  o.apply(2, v);
  o.apply_mean(3, v);
  o.apply_mean_rows(3, n);
  EXPECT_EQ(TakeStdout(), "++");
  const std::vector<double> w2 = values_of(o.window[2]);
  for (std::uint32_t r = 0; r < 3; r++) {
    for (std::uint32_t i = 0; i < 4; i++) EXPECT_EQ(m.row[r].vec[i], 2.0 * w2[i]);
  }
  // Every row of n became orthogonal to window 3.
  const std::vector<double> w3 = values_of(o.window[3]);
  for (std::uint32_t r = 0; r < 3; r++) {
    double dot = 0;
    for (std::uint32_t i = 0; i < 4; i++) dot += n.row[r].vec[i] * w3[i];
    EXPECT_NEAR(dot, 0.0, 1e-14) << r;
  }
  EXPECT_NE(n.row[1].vec[0], n.row[0].vec[0]);
}

// Window 0 of a shaped bank has no power: apply_mean gives zeros, not NaN.
TEST(WindowsD, ApplyMeanWithWindowZeroGivesZeros) {
  Owned<Windows_d> o(bank_of(3));
  o.gauss_all();
  Owned<Vect_d> v(vect_d_of({1, 2, 3}));
  o.apply_mean(0, v);
  EXPECT_EQ(v.values(), (std::vector<double>{0, 0, 0}));
}

TEST(WindowsD, ComplexApplyMeanUsesWindowKOnRealParts) {
  Owned<Windows_d> o(bank_of(3));
  o.hann_all();
  Vect_c c;
  c.alloc(3);
  c.fill(1.0, 2.0);
  Owned<Vect_d> v(vect_d_of({1, 1, 1}));
  o.apply_mean(2, c);
  o.apply_mean(2, v);
  for (std::uint32_t i = 0; i < 3; i++) {
    EXPECT_EQ(c.vec[i].real(), v.vec[i]) << i;
    EXPECT_EQ(c.vec[i].imag(), 2.0) << i;
  }
  EXPECT_EQ(v.vec[2], 0.0) << "window 2 holds two weights";
  c.dealloc();
}

// The listing shows each window's num values; the file each window's width.
TEST(WindowsD, PrintListsByNumFileWritesByWidth) {
  vectkit_test::ScratchDir dir;
  Owned<Windows_d> o(bank_of(3));
  o.gauss_all();
  CaptureStdout();
  o.print();
  std::string listing = TakeStdout();
  std::string want_listing;
  for (std::uint32_t k = 0; k < 3; k++) {
    want_listing += "\tVect_d[3]\n";
    for (double x : values_of(o.window[k])) {
      char line[64];
      std::snprintf(line, sizeof line, "\t\t%f\n", x);
      want_listing += line;
    }
  }
  EXPECT_EQ(listing, want_listing);

  o.write_txt("g.txt");
  o.write_txt(L"gw.txt");
  // Window 0 keeps width 3; window 1 has width 1, window 2 width 2.
  std::string want = "#[3]\n#[3]\n" + Line30(0) + Line30(0) + Line30(0) + "#\n";
  want += "#[1]\n" + Line30(values_of(o.window[1])[0]) + "#\n";
  want += "#[2]\n" + Line30(values_of(o.window[2])[0]) + Line30(values_of(o.window[2])[1]) + "#\n";
  for (const char* name : {"g.txt", "gw.txt"}) {
    SCOPED_TRACE(name);
    std::string body;
    ASSERT_TRUE(windows_test::SplitHeader(vectkit_test::read_file(name), &body));
    EXPECT_EQ(body, want);
  }
}

TEST(WindowsD, FileAfterHannAllWritesEveryWindowFull) {
  vectkit_test::ScratchDir dir;
  Owned<Windows_d> o(bank_of(3));
  o.hann_all();
  o.write_txt("h.txt");
  std::string want = "#[3]\n";
  for (std::uint32_t k = 0; k < 3; k++) {
    want += "#[3]\n";
    for (double x : values_of(o.window[k])) want += Line30(x);
    want += "#\n";
  }
  std::string body;
  ASSERT_TRUE(windows_test::SplitHeader(vectkit_test::read_file("h.txt"), &body));
  EXPECT_EQ(body, want);
}

TEST(WindowsD, FileThatCannotBeCreatedIsReportedAndNothingWritten) {
  vectkit_test::ScratchDir dir;
  vectkit_test::write_file("blocker", "keep");  // a file where a folder is needed
  Owned<Windows_d> o(bank_of(2));
  std::FILE* console = std::tmpfile();
  ASSERT_NE(console, nullptr);
  vectkit::internal::set_console_stream(console);
  vectkit_test::feed_stdin("abcdefgh");
  CaptureStderr();
  o.write_txt("blocker/b.txt");
  o.write_txt(L"blocker/bw.txt");
  const std::string err = GetCapturedStderr();
  vectkit::internal::set_console_stream(nullptr);
  std::rewind(console);
  std::string printed;
  for (int ch; (ch = std::fgetc(console)) != EOF;) printed += static_cast<char>(ch);
  std::fclose(console);
  EXPECT_NE(err.find("blocker/b.txt"), std::string::npos) << err;
  EXPECT_NE(err.find("can't open write."), std::string::npos) << err;
  EXPECT_EQ(err.find("write failed"), std::string::npos) << "no close report for a file never opened";
  EXPECT_NE(printed.find("file_open_t can't open [blocker/bw.txt]"), std::string::npos) << printed;
  EXPECT_EQ(vectkit_test::read_file("blocker"), "keep");
}

TEST(WindowsD, WriteToFullDeviceIsReportedOnceInBothNameWidths) {
  Owned<Windows_d> o(bank_of(40));  // 40 x 40 values: far more than one buffer of text
  o.hann_all();
  // Exactly one "write failed" line about /dev/full, with one key wait.
  EXPECT_TRUE(ReportsFullDevice(false, [&] { o.write_txt("/dev/full"); }));
  EXPECT_TRUE(ReportsFullDevice(true, [&] { o.write_txt(L"/dev/full"); }));
}

}  // namespace
