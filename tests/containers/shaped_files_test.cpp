// Files read by their shape: numpy's .npy files (exact header bytes, round trips
// of every record, numpy reading ours and ours reading numpy's, refusals) and
// load_txt of the text files (sizes taken from the dimension line, refusals).
#include "vectkit/containers/vects_d.h"

#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "file_fixture.h"
#include "support/test_support.h"
#include "vectkit/containers/vect_c.h"
#include "vectkit/containers/vect_d.h"
#include "vectkit/containers/vect_i.h"
#include "vectkit/containers/vects_c.h"
#include "vectkit/containers/vects_i.h"

using namespace vectkit;

namespace {

using containers_test::ReportsFullDevice;
using vectkit_test::read_file;
using vectkit_test::ScratchDir;
using vectkit_test::write_file;

// ---- Helpers ----

// A matrix whose element (i, j) is i * 10 + j + 0.5 (plus an imaginary part of
// -(i + j) for complex), released by the caller through dealloc.
template <class M>
void fill_matrix(M& m, std::uint32_t cols, std::uint32_t rows) {
  m.size(cols, rows);
  for (std::uint32_t i = 0; i < rows; i++) {
    for (std::uint32_t j = 0; j < cols; j++) {
      const double x = i * 10.0 + j + 0.5;
      if constexpr (std::is_same_v<M, Vects_c>) {
        m.row[i].vec[j] = std::complex<double>(x, -(double(i) + j));
      } else if constexpr (std::is_same_v<M, Vects_i>) {
        m.row[i].vec[j] = static_cast<int>(i * 10 + j) - 7;
      } else {
        m.row[i].vec[j] = x;
      }
    }
  }
}

template <class V>
void fill_vector(V& v, std::uint32_t n) {
  v.alloc(n);
  for (std::uint32_t i = 0; i < n; i++) {
    if constexpr (std::is_same_v<V, Vect_c>) {
      v.vec[i] = std::complex<double>(i + 0.25, -2.0 * i);
    } else if constexpr (std::is_same_v<V, Vect_i>) {
      v.vec[i] = static_cast<int>(i) * 3 - 4;
    } else {
      v.vec[i] = i / 3.0;  // not exact in decimal: the npy round trip must keep every bit
    }
  }
}

template <class M>
bool same_matrix(const M& a, const M& b) {
  if (a.rows != b.rows || a.cols != b.cols) return false;
  for (std::uint32_t i = 0; i < a.rows; i++) {
    if (a.row[i].num != a.cols || b.row[i].num != b.cols) return false;
    if (std::memcmp(a.row[i].vec, b.row[i].vec, a.cols * sizeof(a.row[i].vec[0])) != 0) return false;
  }
  return true;
}

template <class V>
bool same_vector(const V& a, const V& b) {
  return a.num == b.num && (a.num == 0 || std::memcmp(a.vec, b.vec, a.num * sizeof(a.vec[0])) == 0);
}

// The report a refused read gives with no program name set.
std::string ReportOf(const std::string& name, const std::string& reason) {
  return "\tError  [" + name + "]::[" + reason + "]\n";
}

// Reads `name` into a 1 x 1 matrix with `read`, which must refuse it with one
// report of `reason` and one key wait and leave the matrix as it was.
template <class Read>
void ExpectRefused(const std::string& name, const std::string& reason, Read read) {
  Vects_d m;
  fill_matrix(m, 1, 1);
  Vect_d* rows_before = m.row;
  vectkit_test::feed_stdin("k");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(read(m, name.c_str()));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), ReportOf(name, reason));
  EXPECT_EQ(vectkit_test::stdin_unread(), 0);  // one key wait
  EXPECT_EQ(m.row, rows_before);
  EXPECT_EQ(m.rows, 1u);
  EXPECT_EQ(m.cols, 1u);
  m.dealloc();
}

// The prefix numpy would write: magic, version 1.0, length, dict, blanks, '\n'.
std::string NpyPrefix(const std::string& dict) {
  std::string header = dict;
  while ((10 + header.size() + 1) % 64 != 0) header += ' ';
  header += '\n';
  std::string out("\x93NUMPY\x01\x00", 8);
  out += static_cast<char>(header.size() & 0xFF);
  out += static_cast<char>(header.size() >> 8);
  return out + header;
}

std::string DoubleBytes(const std::vector<double>& v) {
  return std::string(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(double));
}

bool HavePythonNumpy() { return std::system("/usr/bin/python3 -c 'import numpy' > /dev/null 2>&1") == 0; }

// Runs a Python program under /usr/bin/python3 and returns its standard output.
std::string RunPython(const std::string& program) {
  write_file("check.py", program);
  std::FILE* p = popen("/usr/bin/python3 check.py 2>&1", "r");
  if (p == nullptr) return "<popen failed>";
  std::string out;
  char buf[256];
  std::size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, got);
  pclose(p);
  return out;
}

// ---- .npy: the bytes written ----

TEST(NpyFiles, HeaderBytesAreNumpys) {
  ScratchDir dir;
  Vects_d d;
  fill_matrix(d, 3, 2);
  ASSERT_TRUE(d.write_npy("d.npy"));
  const std::string file = read_file("d.npy");
  const std::string prefix = NpyPrefix("{'descr': '<f8', 'fortran_order': False, 'shape': (2, 3), }");
  ASSERT_EQ(prefix.size(), 128u);
  ASSERT_EQ(file.size(), prefix.size() + 6 * sizeof(double));
  EXPECT_EQ(file.substr(0, prefix.size()), prefix);
  EXPECT_EQ(file.substr(prefix.size()), DoubleBytes({0.5, 1.5, 2.5, 10.5, 11.5, 12.5}));
  d.dealloc();

  // Every type text and a 1-D shape, whose tuple keeps its comma.
  struct Case {
    const char* name;
    std::string dict;
  };
  Vect_d vd;
  fill_vector(vd, 4);
  Vect_i vi;
  fill_vector(vi, 70000);  // a longer shape text, still version 1.0
  Vects_c mc;
  fill_matrix(mc, 1, 5);
  Vects_i mi;
  fill_matrix(mi, 2, 2);
  ASSERT_TRUE(vd.write_npy("vd.npy"));
  ASSERT_TRUE(vi.write_npy(L"vi.npy"));
  ASSERT_TRUE(mc.write_npy("mc.npy"));
  ASSERT_TRUE(mi.write_npy(L"mi.npy"));
  const Case cases[] = {
      {"vd.npy", "{'descr': '<f8', 'fortran_order': False, 'shape': (4,), }"},
      {"vi.npy", "{'descr': '<i4', 'fortran_order': False, 'shape': (70000,), }"},
      {"mc.npy", "{'descr': '<c16', 'fortran_order': False, 'shape': (5, 1), }"},
      {"mi.npy", "{'descr': '<i4', 'fortran_order': False, 'shape': (2, 2), }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string want = NpyPrefix(c.dict);
    EXPECT_EQ(read_file(c.name).substr(0, want.size()), want);
  }
  vd.dealloc();
  vi.dealloc();
  mc.dealloc();
  mi.dealloc();
}

// A matrix whose rows are views one element into their slots (as a power view
// leaves them) writes what the rows show, not the buffer from row 0 on. The
// larger shapes take the writers' own stream buffer and fill it more than once
// (2.3 MB), so rows meet its end mid-row.
TEST(NpyFiles, MatrixIsWrittenThroughItsRowViews) {
  ScratchDir dir;
  for (const auto& [cols, rows] : {std::pair<std::uint32_t, std::uint32_t>{4, 2}, {512, 600}, {129, 2300}}) {
    SCOPED_TRACE(testing::Message() << cols << " x " << rows);
    Vects_d m;
    fill_matrix(m, cols, rows);
    m.shift(1);
    m.reshape(cols - 1, rows);
    std::vector<double> shown;
    for (std::uint32_t i = 0; i < rows; i++) {
      for (std::uint32_t j = 1; j < cols; j++) shown.push_back(i * 10.0 + j + 0.5);
    }
    ASSERT_TRUE(m.write_npy("view.npy"));
    ASSERT_TRUE(m.write_bin(L"view.bin"));
    const std::string npy = read_file("view.npy");
    ASSERT_GE(npy.size(), 128u);
    EXPECT_EQ(npy.substr(128), DoubleBytes(shown));
    EXPECT_EQ(read_file("view.bin"), DoubleBytes(shown));
    ASSERT_TRUE(m.write_txt("view.txt"));
    Vects_d back;
    ASSERT_TRUE(back.load_txt("view.txt"));
    ASSERT_EQ(back.cols * back.rows, shown.size());
    EXPECT_EQ(std::vector<double>(back.row[0].vec, back.row[0].vec + shown.size()), shown);
    back.dealloc();
    m.shift(-1);
    m.dealloc();
  }
}

TEST(NpyFiles, FailedWriteIsReportedAndFalse) {
  Vects_d m;
  fill_matrix(m, 600, 500);  // more than a stream buffer, so writes fail before the close
  bool result = true;
  EXPECT_TRUE(ReportsFullDevice(false, [&] { result = m.write_npy("/dev/full"); }));
  EXPECT_FALSE(result);
  m.dealloc();
}

// ---- .npy: round trips ----

template <class M>
void ExpectMatrixRoundTrip(bool wide) {
  M m;
  fill_matrix(m, 5, 3);
  ASSERT_TRUE(wide ? m.write_npy(L"m.npy") : m.write_npy("m.npy"));
  M back;  // unsized: the reader sizes it
  ASSERT_TRUE(wide ? back.read_npy(L"m.npy") : back.read_npy("m.npy"));
  EXPECT_TRUE(same_matrix(m, back));
  m.dealloc();
  back.dealloc();
}

template <class V>
void ExpectVectorRoundTrip(bool wide) {
  V v;
  fill_vector(v, 9);
  ASSERT_TRUE(wide ? v.write_npy(L"v.npy") : v.write_npy("v.npy"));
  V back;
  ASSERT_TRUE(wide ? back.read_npy(L"v.npy") : back.read_npy("v.npy"));
  EXPECT_TRUE(same_vector(v, back));
  v.dealloc();
  back.dealloc();
}

TEST(NpyFiles, EveryRecordRoundTripsBitForBit) {
  ScratchDir dir;
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "wide name" : "narrow name");
    ExpectMatrixRoundTrip<Vects_d>(wide);
    ExpectMatrixRoundTrip<Vects_i>(wide);
    ExpectMatrixRoundTrip<Vects_c>(wide);
    ExpectVectorRoundTrip<Vect_d>(wide);
    ExpectVectorRoundTrip<Vect_i>(wide);
    ExpectVectorRoundTrip<Vect_c>(wide);
  }
}

// ---- .npy: refusals ----

TEST(NpyFiles, ReaderRefusesWhatIsNotTheRecordsArray) {
  ScratchDir dir;
  const std::string six = DoubleBytes({1, 2, 3, 4, 5, 6});
  auto dict = [](const std::string& descr, const std::string& order, const std::string& shape) {
    return "{'descr': '" + descr + "', 'fortran_order': " + order + ", 'shape': " + shape + ", }";
  };
  std::string v2 = NpyPrefix(dict("<f8", "False", "(2, 3)"));
  v2[6] = 4;  // version 4.0
  std::string long_header = NpyPrefix(dict("<f8", "False", "(2, 3)"));
  long_header[8] = '\xff';
  long_header[9] = '\xff';  // a header length past the end of the file
  struct Case {
    const char* what;
    std::string file;
    std::string reason;
  };
  const Case cases[] = {
      {"text file", "#[3][2]\n1 2 3 4 5 6\n", "not a .npy file"},
      {"empty file", "", "not a .npy file"},
      {"version", v2 + six, ".npy version 4.0 is not supported"},
      {"header past the end", long_header + six, "truncated .npy header"},
      {"int64", NpyPrefix(dict("<i8", "False", "(2, 3)")) + six, "holds '<i8' elements, not '<f8'"},
      {"big-endian", NpyPrefix(dict(">f8", "False", "(2, 3)")) + six, "holds '>f8' elements, not '<f8'"},
      {"1-D", NpyPrefix(dict("<f8", "False", "(6,)")) + six, "holds an array of shape (6,), not 2-D"},
      {"3-D", NpyPrefix(dict("<f8", "False", "(1, 2, 3)")) + six, "holds an array of shape (1, 2, 3), not 2-D"},
      {"data cut short", NpyPrefix(dict("<f8", "False", "(2, 3)")) + six.substr(0, 47),
       "shorter than its shape (2, 3)"},
      // A shape whose product overflows 64 bits must be bounded, not wrapped.
      {"huge shape", NpyPrefix(dict("<f8", "False", "(4294967295, 4294967295)")) + six,
       "shorter than its shape (4294967295, 4294967295)"},
      {"beyond 32 bits", NpyPrefix(dict("<f8", "False", "(4294967296, 1)")) + six,
       "shape (4294967296, 1) is too large for the record"},
      {"no rows", NpyPrefix(dict("<f8", "False", "(0, 3)")), "holds no rows; a Vects_d needs at least one"},
      // Rows of no elements: nothing in the file bears them out, yet each costs a
      // row record (this one asked for some 200 GB of them).
      {"empty rows", NpyPrefix(dict("<f8", "False", "(4000000000, 0)")),
       "holds 4000000000 empty rows, more than 65536 are read"},
      {"missing key", NpyPrefix("{'descr': '<f8', 'shape': (2, 3), }") + six, "malformed .npy header"},
      {"unknown key", NpyPrefix("{'descr': '<f8', 'fortran_order': False, 'shape': (2, 3), 'x': 1}") + six,
       "malformed .npy header"},
      {"not a tuple", NpyPrefix(dict("<f8", "False", "(6)")) + six, "malformed .npy header"},
      {"no closing brace", NpyPrefix("{'descr': '<f8', 'fortran_order': False, 'shape': (2, 3), ") + six,
       "malformed .npy header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file("bad.npy", c.file);
    ExpectRefused("bad.npy", c.reason, [](Vects_d& m, const char* name) { return m.read_npy(name); });
  }
}

// A wide name opens a stream whose size is not known, so the shape cannot be
// checked against the file before reading: the elements are staged as they
// arrive, and a shape the file does not bear out allocates nothing large.
TEST(NpyFiles, WideNameReadsAreBoundedByWhatArrives) {
  ScratchDir dir;
  struct Case {
    const char* what;
    std::string file;
    std::string reason;
  };
  const std::string four = DoubleBytes({1, 2, 3, 4});
  const Case cases[] = {
      {"other type", NpyPrefix("{'descr': '<i4', 'fortran_order': False, 'shape': (2, 2), }") + four,
       "holds '<i4' elements, not '<f8'"},
      {"cut short", NpyPrefix("{'descr': '<f8', 'fortran_order': False, 'shape': (2, 3), }") + four,
       "shorter than its shape (2, 3)"},
      {"huge shape", NpyPrefix("{'descr': '<f8', 'fortran_order': False, 'shape': (4294967295, 4294967295), }") + four,
       "shorter than its shape (4294967295, 4294967295)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file("bad.npy", c.file);
    Vects_d m;
    vectkit_test::feed_stdin("k");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(m.read_npy(L"bad.npy"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "\tError [bad.npy]::[" + c.reason + "]\n");
    EXPECT_EQ(m.row, nullptr);
  }
}

// ---- .npy: numpy on both sides ----

TEST(NpyFiles, NumpyLoadsWhatWeWrite) {
  if (!HavePythonNumpy())
    GTEST_SKIP() << "/usr/bin/python3 with numpy is not installed (apt-get install python3-numpy)";
  ScratchDir dir;
  Vects_d d;
  fill_matrix(d, 3, 2);
  Vects_i i;
  fill_matrix(i, 2, 3);
  Vects_c c;
  fill_matrix(c, 2, 2);
  Vect_d vd;
  fill_vector(vd, 5);
  Vect_i vi;
  fill_vector(vi, 4);
  Vect_c vc;
  fill_vector(vc, 3);
  ASSERT_TRUE(d.write_npy("d.npy") && i.write_npy("i.npy") && c.write_npy("c.npy"));
  ASSERT_TRUE(vd.write_npy("vd.npy") && vi.write_npy("vi.npy") && vc.write_npy(L"vc.npy"));
  const std::string out = RunPython(R"(
import numpy as np
def check(name, dtype, want):
    a = np.load(name)
    ok = a.dtype == np.dtype(dtype) and a.flags.c_contiguous and a.shape == want.shape and np.array_equal(a, want)
    print(name, 'ok' if ok else 'BAD %r %r %r' % (a.dtype, a.shape, a))
r, c = np.mgrid[0:2, 0:3]
check('d.npy', '<f8', r * 10.0 + c + 0.5)
r, c = np.mgrid[0:3, 0:2]
check('i.npy', '<i4', (r * 10 + c - 7).astype('<i4'))
r, c = np.mgrid[0:2, 0:2]
check('c.npy', '<c16', (r * 10.0 + c + 0.5) - 1j * (r + c))
k = np.arange(5)
check('vd.npy', '<f8', k / 3.0)
check('vi.npy', '<i4', (np.arange(4) * 3 - 4).astype('<i4'))
k = np.arange(3)
check('vc.npy', '<c16', (k + 0.25) - 2j * k)
)");
  EXPECT_EQ(out, "d.npy ok\ni.npy ok\nc.npy ok\nvd.npy ok\nvi.npy ok\nvc.npy ok\n");
  d.dealloc();
  i.dealloc();
  c.dealloc();
  vd.dealloc();
  vi.dealloc();
  vc.dealloc();
}

TEST(NpyFiles, WeReadWhatNumpyWrites) {
  if (!HavePythonNumpy())
    GTEST_SKIP() << "/usr/bin/python3 with numpy is not installed (apt-get install python3-numpy)";
  ScratchDir dir;
  // A transposed view is saved in C order by numpy; version 2.0 is asked for
  // explicitly, as numpy writes it only for very long headers.
  const std::string out = RunPython(R"(
import numpy as np
a = np.arange(12, dtype='<f8').reshape(3, 4) / 7.0
np.save('d.npy', a.T)
with open('d2.npy', 'wb') as f:
    np.lib.format.write_array(f, a, version=(2, 0))
np.save('i.npy', np.array([[1, -2], [2147483647, -2147483648]], dtype='<i4'))
np.save('c.npy', np.array([1 + 2j, -3.5j], dtype='<c16'))
np.save('f.npy', np.asfortranarray(a))
print('written')
)");
  ASSERT_EQ(out, "written\n");
  Vects_d d;
  ASSERT_TRUE(d.read_npy("d.npy"));
  ASSERT_EQ(d.rows, 4u);
  ASSERT_EQ(d.cols, 3u);
  for (std::uint32_t r = 0; r < 4; r++) {
    for (std::uint32_t k = 0; k < 3; k++) EXPECT_EQ(d.row[r].vec[k], (k * 4.0 + r) / 7.0);
  }
  Vects_d d2;
  ASSERT_TRUE(d2.read_npy(L"d2.npy"));
  ASSERT_EQ(d2.rows, 3u);
  EXPECT_EQ(d2.row[2].vec[3], 11.0 / 7.0);
  Vects_i i;
  ASSERT_TRUE(i.read_npy("i.npy"));
  ASSERT_EQ(i.rows, 2u);
  EXPECT_EQ(i.row[1].vec[0], 2147483647);
  EXPECT_EQ(i.row[1].vec[1], -2147483647 - 1);
  Vect_c c;
  ASSERT_TRUE(c.read_npy("c.npy"));
  ASSERT_EQ(c.num, 2u);
  EXPECT_EQ(c.vec[0], std::complex<double>(1, 2));
  EXPECT_EQ(c.vec[1], std::complex<double>(0, -3.5));
  Vects_d f;  // column after column in the file, rows in the record
  ASSERT_TRUE(f.read_npy("f.npy"));
  ASSERT_EQ(f.rows, 3u);
  ASSERT_EQ(f.cols, 4u);
  for (std::uint32_t r = 0; r < 3; r++) {
    for (std::uint32_t k = 0; k < 4; k++) EXPECT_EQ(f.row[r].vec[k], (r * 4.0 + k) / 7.0);
  }
  f.dealloc();
  d.dealloc();
  d2.dealloc();
  i.dealloc();
  c.dealloc();
}

// ---- load_txt ----

template <class M>
void ExpectMatrixLoads(bool wide) {
  M m;
  fill_matrix(m, 4, 3);
  wide ? m.write_txt(L"m.txt") : m.write_txt("m.txt");
  M back;
  ASSERT_TRUE(wide ? back.load_txt(L"m.txt") : back.load_txt("m.txt"));
  ASSERT_EQ(back.rows, 3u);
  ASSERT_EQ(back.cols, 4u);
  // The values are exact in decimal, so the text keeps them.
  EXPECT_TRUE(same_matrix(m, back));
  m.dealloc();
  back.dealloc();
}

template <class V>
void ExpectVectorLoads(bool wide) {
  V v;
  fill_vector(v, 6);
  if constexpr (std::is_same_v<V, Vect_d>) {
    for (std::uint32_t k = 0; k < 6; k++) v.vec[k] = k * 0.125;  // exact in decimal
  }
  wide ? v.write_txt(L"v.txt") : v.write_txt("v.txt");
  V back;
  ASSERT_TRUE(wide ? back.load_txt(L"v.txt") : back.load_txt("v.txt"));
  EXPECT_TRUE(same_vector(v, back));
  v.dealloc();
  back.dealloc();
}

TEST(LoadTxt, EveryRecordIsSizedByItsDimensionLine) {
  ScratchDir dir;
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "wide name" : "narrow name");
    ExpectMatrixLoads<Vects_d>(wide);
    ExpectMatrixLoads<Vects_i>(wide);
    ExpectMatrixLoads<Vects_c>(wide);
    ExpectVectorLoads<Vect_d>(wide);
    ExpectVectorLoads<Vect_i>(wide);
    ExpectVectorLoads<Vect_c>(wide);
  }
  // write_rows keeps the dimension line, so its files load too.
  Vects_d m;
  fill_matrix(m, 2, 2);
  m.write_rows("rows.txt");
  Vects_d back;
  ASSERT_TRUE(back.load_txt("rows.txt"));
  EXPECT_TRUE(same_matrix(m, back));
  m.dealloc();
  back.dealloc();
}

TEST(LoadTxt, RefusesFilesItCannotSize) {
  ScratchDir dir;
  struct Case {
    const char* what;
    std::string file;
    std::string reason;
  };
  const Case cases[] = {
      {"no dimension line", "# a comment\n1 2\n3 4\n", "no dimension line #[cols][rows]"},
      {"empty file", "", "no dimension line #[cols][rows]"},
      {"comments only", "# -dim\t 4\n#\n", "no dimension line #[cols][rows]"},
      {"a vector's line", "#[4]\n1\n2\n3\n4\n", "dimension line #[4] is not #[cols][rows]"},
      {"three sizes", "#[2][2]-[1]\n1 2 3 4\n", "dimension line #[2][2]-[1] is not #[cols][rows]"},
      {"not a number", "#[x][2]\n1 2\n", "dimension line #[x][2] is not #[cols][rows]"},
      {"beyond 32 bits", "#[4294967296][1]\n1\n", "dimension line #[4294967296][1] is not #[cols][rows]"},
      // Sizes far beyond what the file could hold are refused before any
      // allocation (a trillion doubles would not fit in memory).
      {"sizes beyond the file", "#[1000000][1000000]\n1 2 3\n", "shorter than its dimension line"},
      {"fewer numbers", "#[2][2]\n1 2\n3\n#\n# one short\n", "holds fewer numbers than its dimension line"},
      {"no rows", "#[3][0]\n", "holds no rows; a Vects_d needs at least one"},
      {"empty rows", "#[0][4000000000]\n", "holds 4000000000 empty rows, more than 65536 are read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file("bad.txt", c.file);
    ExpectRefused("bad.txt", c.reason, [](Vects_d& m, const char* name) { return m.load_txt(name); });
  }
  // The vector readers want the one-size line, and refuse a matrix's.
  write_file("m.txt", "#[2][1]\n1 2\n");
  Vect_i v;
  vectkit_test::feed_stdin("k");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(v.load_txt("m.txt"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), ReportOf("m.txt", "dimension line #[2][1] is not #[num]"));
  EXPECT_EQ(v.vec, nullptr);
}

// Empty rows up to the bound are read, in both formats.
TEST(ShapedFiles, EmptyRowsUpToTheBoundAreRead) {
  ScratchDir dir;
  write_file("e.npy", NpyPrefix("{'descr': '<i4', 'fortran_order': False, 'shape': (65536, 0), }"));
  write_file("e.txt", "#[0][65536]\n");
  for (const char* name : {"e.npy", "e.txt"}) {
    SCOPED_TRACE(name);
    Vects_i m;
    ASSERT_TRUE(std::string(name).back() == 'y' ? m.read_npy(name) : m.load_txt(name));
    EXPECT_EQ(m.rows, 65536u);
    EXPECT_EQ(m.cols, 0u);
    m.dealloc();
  }
}

// A shape the file bears out but memory cannot hold is reported, not thrown: an
// 8 TB sparse file of doubles, whose record no allocator here can make. Where the
// allocator would reserve it anyway (overcommit always on, or a sanitizer's own
// allocator, which stops the process instead) the read would run for hours, so
// the test is skipped there.
TEST(ShapedFiles, AShapeMemoryCannotHoldIsReported) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's allocator ends the process on a failed allocation";
#else
  if (read_file("/proc/sys/vm/overcommit_memory").rfind('1', 0) == 0) GTEST_SKIP() << "overcommit is always on";
  ScratchDir dir;
  const std::string prefix = NpyPrefix("{'descr': '<f8', 'fortran_order': False, 'shape': (2000, 500000000), }");
  write_file("big.npy", prefix);
  if (::truncate("big.npy", static_cast<off_t>(prefix.size() + 8000000000000ull)) != 0) {
    GTEST_SKIP() << "this file system holds no 8 TB sparse file";
  }
  ExpectRefused("big.npy", "too large for the memory there is",
                [](Vects_d& m, const char* name) { return m.read_npy(name); });
#endif
}

TEST(LoadTxt, NumbersAreReadAsReadTxtReadsThem) {
  ScratchDir dir;
  // Comments, commas and tabs separate; the parameter header may hold '[' lines
  // of its own that are not the dimension line; a complex element is two numbers.
  write_file("c.txt", "#\t\t:Sat Mar 02 09:05:07 2024 [prog]\n# -note\t [1][2]\n#[2][1]\n1.5,-2\t# x\n3e1 4\n#\n");
  Vects_c c;
  ASSERT_TRUE(c.load_txt("c.txt"));
  ASSERT_EQ(c.rows, 1u);
  ASSERT_EQ(c.cols, 2u);
  EXPECT_EQ(c.row[0].vec[0], std::complex<double>(1.5, -2));
  EXPECT_EQ(c.row[0].vec[1], std::complex<double>(30, 4));
  c.dealloc();
  // Integers beyond the range clamp to it, as read_int does.
  write_file("i.txt", "#[3]\n99999999999\n-99999999999\n7\n");
  Vect_i i;
  ASSERT_TRUE(i.load_txt("i.txt"));
  ASSERT_EQ(i.num, 3u);
  EXPECT_EQ(i.vec[0], 2147483647);
  EXPECT_EQ(i.vec[1], -2147483647 - 1);
  EXPECT_EQ(i.vec[2], 7);
  i.dealloc();
}

}  // namespace
