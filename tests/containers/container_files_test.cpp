// Binary and text files of Vect_d and Vects_d: exact bytes, round trips, short
// files, and what each name width does when a file cannot be opened.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "container_fixture.h"
#include "file_fixture.h"
#include "platform/file_system.h"
#include "support/test_support.h"
#include "textin/number_terms.h"
#include "vectkit/containers/vect_d.h"
#include "vectkit/containers/vects_d.h"
#include "vectkit/params/param_table.h"

using namespace vectkit;

namespace {

using containers_test::ReportsMissingFiles;
using containers_test::SplitHeader;
using containers_test::vect_d_filled;
using containers_test::vect_d_of;
using containers_test::vect_i_of;
using containers_test::vects_d_filled;
using containers_test::vects_d_of;
using vectkit_test::Owned;
using vectkit_test::read_file;
using vectkit_test::ScratchDir;
using vectkit_test::write_file;

std::string Bytes(const std::vector<double>& values) {
  return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(double));
}

// Same double, bit for bit (tells -0.0 from 0.0).
::testing::AssertionResult SameBits(const std::vector<double>& got, const std::vector<double>& want) {
  if (got.size() != want.size()) return ::testing::AssertionFailure() << "sizes differ";
  if (std::memcmp(got.data(), want.data(), got.size() * sizeof(double)) != 0) {
    ::testing::AssertionResult r = ::testing::AssertionFailure();
    for (std::size_t i = 0; i < got.size(); i++) {
      char g[64], w[64];
      std::snprintf(g, sizeof g, "%.17g", got[i]);
      std::snprintf(w, sizeof w, "%.17g", want[i]);
      r << "[" << i << "] " << g << " vs " << w << "; ";
    }
    return r;
  }
  return ::testing::AssertionSuccess();
}

const std::string k15 = "1.500000000000000000000000000000";
const std::string kM25 = "-0.250000000000000000000000000000";
const std::string k2 = "2.000000000000000000000000000000";
const std::string k3 = "3.000000000000000000000000000000";
const std::string k4 = "4.000000000000000000000000000000";
const std::string k0 = "0.000000000000000000000000000000";

// ---- Exact text formats ----

TEST(VectDFiles, TextFormatIsExact) {
  ScratchDir dir;
  Owned<Vect_d> v(vect_d_of({1.5, -0.25, 0.1}));
  const std::string kBody = "#[3]\n" + k15 + "\n" + kM25 + "\n0.100000000000000005551115123126\n";
  v.write_txt("v.txt");
  v.write_txt(L"w.txt");
  for (const char* name : {"v.txt", "w.txt"}) {
    SCOPED_TRACE(name);
    std::string body;
    ASSERT_TRUE(SplitHeader(read_file(name), &body));
    EXPECT_EQ(body, kBody);
  }
}

TEST(VectDFiles, FourColumnTextFormatIsExact) {
  ScratchDir dir;
  Owned<Vect_d> v(vect_d_of({1.5, 2}));
  Owned<Vect_d> a(vect_d_of({-0.25, 3}));
  Owned<Vect_d> b(vect_d_of({0, 4}));
  Owned<Vect_d> c(vect_d_of({2, 1.5, 99}));  // longer than the record: only num rows are written
  v.write_txt4("four.txt", a, b, c);
  std::string body;
  ASSERT_TRUE(SplitHeader(read_file("four.txt"), &body));
  EXPECT_EQ(body, "#[2]\n" + k15 + "\t" + kM25 + "\t" + k0 + "\t" + k2 + "\n" + k2 + "\t" + k3 + "\t" + k4 + "\t" +
                      k15 + "\n");
}

TEST(VectsDFiles, TextFormatsAreExact) {
  ScratchDir dir;
  Owned<Vects_d> m(vects_d_of({{1.5, -0.25, 2}, {3, 0, 4}}));
  const std::string kWide15 = "1.5000000000000000000000000";
  struct Case {
    const char* file;
    std::function<void(const Vects_d&)> write;
    bool header;
    std::string body;
  };
  const Case kCases[] = {
      {"txt_narrow", [](const Vects_d& x) { x.write_txt("txt_narrow"); }, true,
       "#[3][2]\n" + k15 + "\n" + kM25 + "\n" + k2 + "\n#\n" + k3 + "\n" + k0 + "\n" + k4 + "\n#\n"},
      // 25 decimals with a wide name.
      {"txt_wide", [](const Vects_d& x) { x.write_txt(L"txt_wide"); }, true,
       "#[3][2]\n" + kWide15 +
           "\n-0.2500000000000000000000000\n2.0000000000000000000000000\n#\n"
           "3.0000000000000000000000000\n0.0000000000000000000000000\n4.0000000000000000000000000\n#\n"},
      {"rows_narrow", [](const Vects_d& x) { x.write_rows("rows_narrow"); }, true,
       "#[3][2]\n" + k15 + "\t" + kM25 + "\t" + k2 + "\t\n#\n" + k3 + "\t" + k0 + "\t" + k4 + "\t\n#\n"},
      {"rows_wide", [](const Vects_d& x) { x.write_rows(L"rows_wide"); }, true,
       "#[3][2]\n" + k15 + "\t" + kM25 + "\t" + k2 + "\t\n#\n" + k3 + "\t" + k0 + "\t" + k4 + "\t\n#\n"},
      // No header and no dimension line.
      {"table_narrow", [](const Vects_d& x) { x.write_table("table_narrow"); }, false,
       k15 + "\t" + kM25 + "\t" + k2 + "\t\n" + k3 + "\t" + k0 + "\t" + k4 + "\t\n"},
      {"table_wide", [](const Vects_d& x) { x.write_table(L"table_wide"); }, false,
       k15 + "\t" + kM25 + "\t" + k2 + "\t\n" + k3 + "\t" + k0 + "\t" + k4 + "\t\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    c.write(m);
    std::string content = read_file(c.file);
    if (c.header) {
      std::string body;
      ASSERT_TRUE(SplitHeader(content, &body));
      EXPECT_EQ(body, c.body);
    } else {
      EXPECT_EQ(content, c.body);
    }
  }
}

TEST(VectsDFiles, DecibelTables) {
  ScratchDir dir;
  // 0 and 1e-20 fall below the floor of 1e-10 (-100 dB); 2 gives 10 log10 2.
  Owned<Vects_d> m(vects_d_of({{0, 2, 10}, {100, 1, 1e-20}}));
  m.write_db("db_narrow", 1e-10);
  m.write_db(L"db_wide", 1e-10);
  // Narrow: header, dimension line, then the transpose (a line per column).
  std::string body;
  ASSERT_TRUE(SplitHeader(read_file("db_narrow"), &body));
  EXPECT_EQ(body, "#[3][2]\n\t-100.000000\t20.000000\n\t3.010300\t0.000000\n\t10.000000\t-100.000000\n");
  // Wide: no header, a line per row.
  EXPECT_EQ(read_file("db_wide"), "\t-100.000000\t3.010300\t10.000000\n\t20.000000\t0.000000\t-100.000000\n");
}

TEST(VectsDFiles, TextAndBinaryFollowTheRowViews) {
  // After reshape(2, 2) of a 3 x 3 matrix the rows still start 3 apart: both
  // files hold what the views show, and read back into the views alone.
  ScratchDir dir;
  Owned<Vects_d> m(vects_d_of({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
  m.reshape(2, 2);
  m.write_table("view.txt");
  m.write_bin("view.bin");
  EXPECT_EQ(read_file("view.txt"),
            "1.000000000000000000000000000000\t2.000000000000000000000000000000\t\n"
            "4.000000000000000000000000000000\t5.000000000000000000000000000000\t\n");
  EXPECT_EQ(read_file("view.bin"), Bytes({1, 2, 4, 5}));

  Owned<Vects_d> t(vects_d_filled(3, 3, -1.0));
  t.reshape(2, 2);
  t.read_txt("view.txt");
  EXPECT_EQ(t.buffer(), (std::vector<double>{1, 2, -1, 4, 5, -1, -1, -1, -1}));
  Owned<Vects_d> b(vects_d_filled(3, 3, -1.0));
  b.reshape(2, 2);
  b.read_bin("view.bin");
  EXPECT_EQ(b.buffer(), (std::vector<double>{1, 2, -1, 4, 5, -1, -1, -1, -1}));
}

// ---- Round trips ----

// Values that need every digit the format carries, and some that trip naive
// formatting: the sign of zero, integers past 2^53, a fraction on a large integer.
const std::vector<double> kAwkward = {
    1.0 / 3.0,          -0.0,       0.0,  9007199254740992.0 + 1.0, 9007199254740992.0 + 2.0,
    1e15 + 0.3,         -2.0 / 3.0, 0.1,  123456.789012345678,      1.234567890123457e-12,
    -7.000000000000001, DBL_MAX,    5e-7,
};

TEST(VectDFiles, TextRoundTripIsExact) {
  ScratchDir dir;
  Owned<Vect_d> v(vect_d_of(kAwkward));
  v.write_txt("narrow.txt");
  v.write_txt(L"wide.txt");
  Owned<Vect_d> narrow(vect_d_filled(static_cast<std::uint32_t>(kAwkward.size()), 42.0));
  narrow.read_txt("narrow.txt");
  EXPECT_TRUE(SameBits(narrow.values(), kAwkward));
  Owned<Vect_d> wide(vect_d_filled(static_cast<std::uint32_t>(kAwkward.size()), 42.0));
  wide.read_txt(L"wide.txt");
  EXPECT_TRUE(SameBits(wide.values(), kAwkward));
}

TEST(VectsDFiles, TextRoundTripsAreExact) {
  ScratchDir dir;
  // Two rows of the awkward values, shifted against each other.
  std::size_t n = kAwkward.size();
  Owned<Vects_d> m(vects_d_filled(static_cast<std::uint32_t>(n), 2, 0.0));
  for (std::size_t j = 0; j < n; j++) {
    m.row[0].vec[j] = kAwkward[j];
    m.row[1].vec[j] = kAwkward[n - 1 - j];
  }
  m.write_txt("txt");
  m.write_rows("rows");
  m.write_rows(L"rows_w");
  m.write_table("table");
  m.write_table(L"table_w");
  for (const char* name : {"txt", "rows", "rows_w", "table", "table_w"}) {
    SCOPED_TRACE(name);
    Owned<Vects_d> back(vects_d_filled(static_cast<std::uint32_t>(n), 2, 42.0));
    back.read_txt(name);
    EXPECT_TRUE(SameBits(back.buffer(), m.buffer()));
  }
  // The wide write_txt carries 25 decimals: exact for values well above 1e-9.
  Owned<Vects_d> w(vects_d_of({{1.0 / 3.0, -0.0, 1e15 + 0.3}, {9007199254740994.0, -2.0 / 3.0, 5e-7}}));
  w.write_txt(L"txt_w");
  Owned<Vects_d> back(vects_d_filled(3, 2, 42.0));
  back.read_txt(L"txt_w");
  EXPECT_TRUE(SameBits(back.buffer(), w.buffer()));
}

TEST(ContainerFiles, BinaryIsTheRawDoubles) {
  ScratchDir dir;
  Owned<Vect_d> v(vect_d_of(kAwkward));
  v.write_bin("v.bin");
  v.write_bin(L"vw.bin");
  EXPECT_EQ(read_file("v.bin"), Bytes(kAwkward));
  EXPECT_EQ(read_file("vw.bin"), Bytes(kAwkward));
  Owned<Vect_d> back(vect_d_filled(static_cast<std::uint32_t>(kAwkward.size()), 1.0));
  back.read_bin(L"v.bin");
  EXPECT_TRUE(SameBits(back.values(), kAwkward));

  Owned<Vects_d> m(vects_d_of({{1, -0.0, 3}, {0.1, 5, 1e300}}));
  m.write_bin("m.bin");
  m.write_bin(L"mw.bin");
  EXPECT_EQ(read_file("m.bin"), Bytes({1, -0.0, 3, 0.1, 5, 1e300}));
  EXPECT_EQ(read_file("mw.bin"), read_file("m.bin"));
  Owned<Vects_d> mb(vects_d_filled(3, 2, 7.0));
  mb.read_bin("mw.bin");
  EXPECT_TRUE(SameBits(mb.buffer(), m.buffer()));
}

// ---- Files that do not match the container ----

TEST(ContainerFiles, BinaryShortOrLongFiles) {
  ScratchDir dir;
  struct Case {
    const char* name;
    std::string content;
    std::vector<double> expected;  // a vector of 4, preset to 9
  };
  std::string three = Bytes({1, 2, 3});
  const Case kCases[] = {
      {"short", three, {1, 2, 3, 9}},
      {"empty", "", {9, 9, 9, 9}},
      // A torn last element leaves the element it would have landed in alone.
      {"torn", three + std::string("\x01\x02\x03", 3), {1, 2, 3, 9}},
      // Only num elements are taken from a longer file.
      {"long", Bytes({1, 2, 3, 4, 5, 6}), {1, 2, 3, 4}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    write_file(c.name, c.content);
    Owned<Vect_d> v(vect_d_filled(4, 9.0));
    v.read_bin(c.name);
    EXPECT_EQ(v.values(), c.expected);
    Owned<Vects_d> m(vects_d_filled(2, 2, 9.0));
    m.read_bin(c.name);
    EXPECT_EQ(m.buffer(), c.expected);
  }
}

TEST(ContainerFiles, TextReaderInputs) {
  ScratchDir dir;
  struct Case {
    const char* name;
    std::string content;
    std::vector<double> expected;  // a vector of 4, preset to 9
  };
  const Case kCases[] = {
      // Comments anywhere, any separator.
      {"comments", "# head 1 2\n1 # 5\n,2,\t-3e1#x\n\n+4\n", {1, 2, -30, 4}},
      // Fewer numbers than elements: 0 for each missing value.
      {"short", "#[4]\n1.5\n2.5\n", {1.5, 2.5, 0, 0}},
      {"only comments", "#[4]\n#\n", {0, 0, 0, 0}},
      // More numbers than elements: the first four, nothing past the vector.
      {"long", "1 2 3 4 5 6 7", {1, 2, 3, 4}},
      // Text that is not a number reads as 0, as the number reader converts it.
      {"not numbers", "1 x 3 4y", {1, 0, 3, 4}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    write_file("in.txt", c.content);
    Owned<Vect_d> v(vect_d_filled(4, 9.0));
    v.read_txt("in.txt");
    EXPECT_EQ(v.values(), c.expected);
    Owned<Vects_d> m(vects_d_filled(2, 2, 9.0));
    m.read_txt(L"in.txt");
    EXPECT_EQ(m.buffer(), c.expected);
  }
}

// The readers take every number as read_double and read_int do: the same
// doubles as strtod and the same ints as strtol, bit for bit, whichever way a
// term is converted inside.
TEST(ContainerFiles, TextReadersConvertAsTheStandardConversions) {
  ScratchDir dir;
  const std::vector<std::string> terms = textin_test::double_terms();
  std::string text = "# header\n";
  std::vector<double> want;
  for (const std::string& t : terms) {
    text += t + "\n";
    want.push_back(std::strtod(t == "\"\"" ? "" : t.c_str(), nullptr));
  }
  write_file("in.txt", text);
  Owned<Vect_d> v(vect_d_filled(static_cast<std::uint32_t>(want.size()), 9.0));
  v.read_txt("in.txt");
  EXPECT_TRUE(SameBits(v.values(), want));
  want.resize(want.size() / 2 * 2);
  Owned<Vects_d> m(vects_d_filled(2, static_cast<std::uint32_t>(want.size() / 2), 9.0));
  m.read_txt(L"in.txt");
  EXPECT_TRUE(SameBits(m.buffer(), want));
}

TEST(VectDFiles, ReadsAsManyNumbersAsTheVectorHolds) {
  ScratchDir dir;
  Owned<Vect_d> v(vect_d_of({1.5, -0.25, 2}));
  v.write_txt("v.txt");
  Owned<Vect_d> two(vect_d_filled(2, 9.0));
  two.read_txt("v.txt");
  EXPECT_EQ(two.values(), (std::vector<double>{1.5, -0.25}));
  Owned<Vect_d> four(vect_d_filled(4, 9.0));
  four.read_txt("v.txt");
  EXPECT_EQ(four.values(), (std::vector<double>{1.5, -0.25, 2, 0}));
}

// ---- Files that cannot be opened ----

TEST(ContainerFilesDeathTest, NarrowReadOfMissingFileEndsTheProcess) {
  ScratchDir dir;
  Owned<Vect_d> v(vect_d_filled(2, 1.0));
  Owned<Vects_d> m(vects_d_filled(2, 2, 1.0));
  EXPECT_EXIT(v.read_txt("missing_v.txt"), testing::ExitedWithCode(255), "missing_v\\.txt");
  EXPECT_EXIT(v.read_bin("missing_v.bin"), testing::ExitedWithCode(255), "missing_v\\.bin");
  EXPECT_EXIT(m.read_txt("missing_m.txt"), testing::ExitedWithCode(255), "missing_m\\.txt");
  EXPECT_EXIT(m.read_bin("missing_m.bin"), testing::ExitedWithCode(255), "missing_m\\.bin");
}

TEST(ContainerFiles, WideReadOfMissingFileLeavesTheContainer) {
  ScratchDir dir;
  Owned<Vect_d> v(vect_d_filled(2, 1.0));
  Owned<Vects_d> m(vects_d_filled(2, 2, 1.0));
  EXPECT_TRUE(ReportsMissingFiles({"gone_v.txt", "gone_v.bin", "gone_m.txt", "gone_m.bin"}, [&] {
    v.read_txt(L"gone_v.txt");
    v.read_bin(L"gone_v.bin");
    m.read_txt(L"gone_m.txt");
    m.read_bin(L"gone_m.bin");
  }));
  EXPECT_EQ(v.values(), (std::vector<double>{1, 1}));
  EXPECT_EQ(m.buffer(), (std::vector<double>{1, 1, 1, 1}));
}

TEST(ContainerFiles, WriteThatCannotCreateItsFileWritesNothingAndSaysSo) {
  // "blocker" is a plain file, so no directory of that name can be made for
  // blocker/out: the open fails twice and the writers must give up, returning
  // false.
  ScratchDir dir;
  write_file("blocker", "keep");
  Owned<Vect_d> v(vect_d_of({1, 2}));
  Owned<Vects_d> m(vects_d_of({{1, 2}, {3, 4}}));
  vectkit_test::ConsoleCapture console;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(v.write_bin("blocker/v.bin"));
  EXPECT_FALSE(v.write_txt("blocker/v.txt"));
  EXPECT_FALSE(v.write_txt4("blocker/v4.txt", v, v, v));
  EXPECT_FALSE(m.write_bin("blocker/m.bin"));
  EXPECT_FALSE(m.write_txt("blocker/m.txt"));
  EXPECT_FALSE(m.write_rows("blocker/r.txt"));
  EXPECT_FALSE(m.write_table("blocker/t.txt"));
  EXPECT_FALSE(m.write_db("blocker/d.txt", 1e-10));
  EXPECT_FALSE(v.write_bin(L"blocker/vw.bin"));
  EXPECT_FALSE(v.write_txt(L"blocker/vw.txt"));
  EXPECT_FALSE(m.write_bin(L"blocker/mw.bin"));
  EXPECT_FALSE(m.write_txt(L"blocker/mw.txt"));
  EXPECT_FALSE(m.write_rows(L"blocker/rw.txt"));
  EXPECT_FALSE(m.write_table(L"blocker/tw.txt"));
  EXPECT_FALSE(m.write_db(L"blocker/dw.txt", 1e-10));
  std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(read_file("blocker"), "keep");
  // Each narrow write reported its name as one it could not open.
  for (const char* name : {"v.bin", "v.txt", "v4.txt", "m.bin", "m.txt", "r.txt", "t.txt", "d.txt"}) {
    EXPECT_NE(errors.find(std::string("blocker/") + name), std::string::npos) << name;
  }
  EXPECT_NE(errors.find("can't open write."), std::string::npos);
}

// ---- Files that take the open but not the writes ----

// /dev/full opens for writing and refuses every byte: each writer must report the
// loss once, with one key wait, in the width of the name it was given, and
// return false.
TEST(ContainerFiles, AFailedWriteIsReportedOncePerFile) {
  ScratchDir dir;
  Owned<Vect_d> v(vect_d_filled(2000, 0.5));  // more than one buffer of text
  Owned<Vects_d> m(vects_d_filled(40, 50, 0.25));
  Owned<Vects_d> big(vects_d_filled(300, 400, 0.25));  // more than the writers' own buffer
  const std::string kNarrow = "\tError  [/dev/full]::[write failed]\n";
  const std::string kWide = "\tError [/dev/full]::[write failed]\n";
  struct Case {
    const char* label;
    std::function<bool()> write;
    std::string report;
  };
  const Case kCases[] = {
      {"Vect_d bin", [&] { return v.write_bin("/dev/full"); }, kNarrow},
      {"Vect_d bin wide", [&] { return v.write_bin(L"/dev/full"); }, kWide},
      {"Vect_d txt", [&] { return v.write_txt("/dev/full"); }, kNarrow},
      {"Vect_d txt wide", [&] { return v.write_txt(L"/dev/full"); }, kWide},
      {"Vect_d txt4", [&] { return v.write_txt4("/dev/full", v, v, v); }, kNarrow},
      {"Vects_d bin", [&] { return m.write_bin("/dev/full"); }, kNarrow},
      {"Vects_d bin wide", [&] { return m.write_bin(L"/dev/full"); }, kWide},
      {"Vects_d txt", [&] { return m.write_txt("/dev/full"); }, kNarrow},
      {"Vects_d txt wide", [&] { return m.write_txt(L"/dev/full"); }, kWide},
      {"Vects_d rows", [&] { return m.write_rows("/dev/full"); }, kNarrow},
      {"Vects_d rows wide", [&] { return m.write_rows(L"/dev/full"); }, kWide},
      {"Vects_d table", [&] { return m.write_table("/dev/full"); }, kNarrow},
      {"Vects_d table wide", [&] { return m.write_table(L"/dev/full"); }, kWide},
      {"Vects_d db", [&] { return m.write_db("/dev/full", 1e-10); }, kNarrow},
      {"Vects_d db wide", [&] { return m.write_db(L"/dev/full", 1e-10); }, kWide},
      {"large Vects_d bin", [&] { return big.write_bin("/dev/full"); }, kNarrow},
      {"large Vects_d txt wide", [&] { return big.write_txt(L"/dev/full"); }, kWide},
      {"large Vects_d db", [&] { return big.write_db("/dev/full", 1e-10); }, kNarrow},
      // A small file fails only in the flush of the close.
      {"small Vect_d txt", [] { return Owned<Vect_d>(vect_d_of({1})).write_txt("/dev/full"); }, kNarrow},
      {"small Vects_d bin wide", [] { return Owned<Vects_d>(vects_d_of({{1}})).write_bin(L"/dev/full"); }, kWide},
      // A file that takes everything is not reported.
      {"good file", [&] { return m.write_txt("good.txt"); }, ""},
      {"good file wide", [&] { return v.write_bin(L"good.bin"); }, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    vectkit_test::feed_stdin("\n\n");
    testing::internal::CaptureStderr();
    const bool result = c.write();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.report);
    EXPECT_EQ(result, c.report.empty());
    EXPECT_EQ(vectkit_test::stdin_unread(), c.report.empty() ? 2 : 1);
  }
}

// ---- What reaches the numbers ----

// The header echoes every parameter; a value holding a line end must not put a
// number line of its own in front of the file's numbers.
TEST(ContainerFiles, AParameterWithALineEndDoesNotReachTheNumbers) {
  ScratchDir dir;
  set_param("note", "run\n999");
  set_param_t(L"wnote", L"run\u010A998\r997");
  Owned<Vect_d> v(vect_d_of({1, 2, 3}));
  v.write_txt("v.txt");
  v.write_txt(L"vw.txt");
  Owned<Vects_d> m(vects_d_of({{1, 2}, {3, 4}}));
  m.write_rows("m.txt");
  for (const char* name : {"v.txt", "vw.txt"}) {
    SCOPED_TRACE(name);
    Owned<Vect_d> back(vect_d_filled(3, 9.0));
    back.read_txt(name);
    EXPECT_EQ(back.values(), (std::vector<double>{1, 2, 3}));
  }
  Owned<Vects_d> mb(vects_d_filled(2, 2, 9.0));
  mb.read_txt(L"m.txt");
  EXPECT_EQ(mb.buffer(), m.buffer());
}

// ---- Binary reads of what is not a regular file ----

// A device or a pipe has no size to trust: the reader takes elements until the
// container is full or the input ends.
TEST(ContainerFiles, BinaryReadOfADeviceFillsTheContainer) {
  Owned<Vect_d> v(vect_d_filled(1000, 9.0));  // more than one buffered read
  v.read_bin("/dev/zero");
  EXPECT_EQ(v.values(), std::vector<double>(1000, 0.0));
  Owned<Vect_d> vw(vect_d_filled(3, 9.0));
  vw.read_bin(L"/dev/zero");
  EXPECT_EQ(vw.values(), std::vector<double>(3, 0.0));
  Owned<Vects_d> m(vects_d_filled(3, 2, 9.0));
  m.read_bin("/dev/zero");
  EXPECT_EQ(m.buffer(), std::vector<double>(6, 0.0));
  Owned<Vects_d> mw(vects_d_filled(3, 2, 9.0));
  mw.read_bin(L"/dev/zero");
  EXPECT_EQ(mw.buffer(), std::vector<double>(6, 0.0));
}

// procfs files report a size of 0 whatever they hold; what they hold is read.
TEST(ContainerFiles, BinaryReadOfAProcFileTakesWhatItHolds) {
  std::string bytes;
  std::FILE* fp = std::fopen("/proc/self/cmdline", "rb");
  ASSERT_NE(fp, nullptr);
  for (int c; (c = std::fgetc(fp)) != EOF;) bytes += static_cast<char>(c);
  std::fclose(fp);
  const std::size_t n = bytes.size() / sizeof(double);
  ASSERT_GT(n, 0u);  // the test program's path alone is longer than a double
  Owned<Vect_d> v(vect_d_filled(static_cast<std::uint32_t>(n), 9.0));
  v.read_bin("/proc/self/cmdline");
  std::vector<double> expected(n);
  std::memcpy(expected.data(), bytes.data(), n * sizeof(double));
  const std::vector<double> got = v.values();
  EXPECT_EQ(std::memcmp(got.data(), expected.data(), n * sizeof(double)), 0);
}

// A file that shrinks between the size query and the read: the size promises more
// than the read gets, and the last element the read reaches is torn. Whatever a
// reader asked beforehand, it stores whole elements only.
TEST(ContainerFiles, BinaryReadOfAFileThatShrinksStoresWholeElementsOnly) {
  ScratchDir dir;
  namespace vi = vectkit::internal;
  vi::SystemCalls saved = vi::system_calls();
  // Four elements of either type when the size was taken.
  vi::system_calls().stream_size = [](std::FILE*, std::int64_t* size) {
    *size = 32;
    return 0;
  };
  write_file("doubles", Bytes({1, 2, 3}) + std::string("\x01\x02\x03\x04", 4));
  Owned<Vect_d> v(vect_d_filled(4, 9.0));
  v.read_bin("doubles");
  Owned<Vects_d> m(vects_d_filled(2, 2, 9.0));
  m.read_bin(L"doubles");
  const std::vector<int> ints = {-1, -2, -3, -4, -5, -6, -7};
  write_file("ints", std::string(reinterpret_cast<const char*>(ints.data()), ints.size() * sizeof(int)) + "\x01");
  Owned<Vect_i> iv(vect_i_of({9, 9, 9, 9, 9, 9, 9, 9}));
  const std::uint32_t got = iv.read_bin("ints");
  vi::system_calls() = saved;
  EXPECT_EQ(v.values(), (std::vector<double>{1, 2, 3, 9}));
  EXPECT_EQ(m.buffer(), (std::vector<double>{1, 2, 3, 9}));
  EXPECT_EQ(got, 7u);
  EXPECT_EQ(iv.values(), (std::vector<int>{-1, -2, -3, -4, -5, -6, -7, 9}));
}

// The same reads of input whose end comes first: a regular file made to look like
// a stream without a size, so the lengths are exact.
TEST(ContainerFiles, BinaryReadWithoutASizeStopsAtTheEnd) {
  ScratchDir dir;
  namespace vi = vectkit::internal;
  vi::SystemCalls saved = vi::system_calls();
  vi::system_calls().stream_size = [](std::FILE*, std::int64_t*) { return -1; };
  std::vector<double> many(1300);
  for (std::size_t i = 0; i < many.size(); i++) many[i] = static_cast<double>(i) + 0.5;
  struct Case {
    const char* name;
    std::string content;
    std::uint32_t num;  // the vector's size, preset to 9
    std::vector<double> expected;
  };
  std::vector<double> many_then_9 = many;
  many_then_9.resize(1400, 9.0);
  const Case kCases[] = {
      {"short", Bytes({1, 2, 3}), 4, {1, 2, 3, 9}},
      {"empty", "", 2, {9, 9}},
      {"torn", Bytes({1, 2, 3}) + std::string("\x01\x02\x03", 3), 4, {1, 2, 3, 9}},
      {"long", Bytes({1, 2, 3, 4, 5, 6}), 4, {1, 2, 3, 4}},
      // Past the first buffered reads, with a torn element at the end.
      {"many", Bytes(many) + std::string("\x01", 1), 1400, many_then_9},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    write_file(c.name, c.content);
    Owned<Vect_d> v(vect_d_filled(c.num, 9.0));
    v.read_bin(c.name);
    EXPECT_EQ(v.values(), c.expected);
  }
  vi::system_calls() = saved;
}

}  // namespace
