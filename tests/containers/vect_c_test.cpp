// Vect_c: life cycle, loading, arithmetic, the Vect_d and Vect_i members that read
// it, the listing and the text files.
#include "vectkit/containers/vect_c.h"

#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "container_fixture.h"
#include "file_fixture.h"
#include "support/test_support.h"
#include "vectkit/containers/vect_i.h"

using namespace vectkit;

namespace {

using containers_test::vect_c_of;
using containers_test::vect_d_of;
using containers_test::vect_i_of;
using vectkit_test::Owned;
using cd = std::complex<double>;
using containers_test::ReportsFullDevice;
using containers_test::ReportsMissingFiles;
using containers_test::SplitHeader;
using vectkit_test::read_file;
using vectkit_test::ScratchDir;
using vectkit_test::write_file;

// ---- Life cycle ----

TEST(VectC, AllocGivesTheOldStorageBack) {
  // Under the sanitizer build a storage left behind by the second alloc fails the
  // run as a leak.
  Vect_c v;
  // A fresh record has a zero count and a null pointer, which is why dealloc and alloc can both be
  // called on it without any set-up.
  EXPECT_EQ(v.num, 0u);
  EXPECT_EQ(v.vec, nullptr);
  v.dealloc();  // nothing to give back
  v.alloc(3);
  v.alloc(4);
  EXPECT_EQ(v.num, 4u);
  v.fill(1.0, -2.0);
  EXPECT_EQ(v.vec[3], cd(1.0, -2.0));
  v.dealloc();
  EXPECT_EQ(v.vec, nullptr);
  // After dealloc the count says 4 while vec is null, so num alone doesn't tell whether there are
  // elements to read; the pointer does.
  EXPECT_EQ(v.num, 4u) << "dealloc keeps the count";
  // Zero elements still get a non-null pointer, which keeps an allocated empty vector distinct
  // from a released one, and it's given back through dealloc like any other.
  v.alloc(0);
  EXPECT_NE(v.vec, nullptr);
  v.fill(5.0, 5.0);  // loops over nothing
  v.calc_sum();
  EXPECT_EQ(v.sum_re, 0.0);
  EXPECT_EQ(v.dot(v), 0.0);
  v.dealloc();
}

TEST(VectC, ElementsArePairsOfDoublesRealFirst) {
  Owned<Vect_c> v(vect_c_of({{1.5, -2.5}, {3, 4}}));
  // The standard lets an array of std::complex<double> be read as doubles, real part at 2k and
  // imaginary part at 2k + 1, so two elements give four doubles.
  const double* d = reinterpret_cast<const double*>(v.vec);
  EXPECT_EQ(sizeof(v.vec[0]), 16u);
  EXPECT_EQ(std::vector<double>(d, d + 4), (std::vector<double>{1.5, -2.5, 3, 4}));
  // The copy has its own num but the same vec. Writing element 1 through it therefore shows in v,
  // while set_num(1) leaves v.num at 2. Only one of the two may release the storage.
  Vect_c copy = v;  // shares the elements
  copy.vec[1] = cd(7, 8);
  copy.set_num(1);
  EXPECT_EQ(v.vec[1], cd(7, 8));
  EXPECT_EQ(v.num, 2u);
}

// ---- Loading values ----

TEST(VectC, LoadingWritesTheStatedCounts) {
  // The steps below build on each other: each expected list holds what the previous call left in
  // the elements the current one doesn't reach, so they can't be reordered.
  Owned<Vect_c> c(vect_c_of({{9, 9}, {9, 9}, {9, 9}}));
  Owned<Vect_d> two(vect_d_of({1, 2}));
  c.copy_from(two);  // (1, 0), (2, 0), element 2 untouched
  EXPECT_EQ(c.values(), (std::vector<cd>{{1, 0}, {2, 0}, {9, 9}}));

  Owned<Vect_i> ints(vect_i_of({-4, 5, 6, 7}));  // longer: only num elements are taken
  c.copy_from(ints);
  EXPECT_EQ(c.values(), (std::vector<cd>{{-4, 0}, {5, 0}, {6, 0}}));

  Owned<Vect_c> src(vect_c_of({{1, -1}, {2, -2}}));
  // The shorter source bounds the copy: elements 0 and 1 are replaced, and (6, 0) stays from the
  // integers.
  c.copy_from(src);
  EXPECT_EQ(c.values(), (std::vector<cd>{{1, -1}, {2, -2}, {6, 0}}));
  Owned<Vect_c> longer(vect_c_of({{0, 1}, {0, 2}, {0, 3}, {0, 4}}));
  c.copy_from(longer);
  EXPECT_EQ(c.values(), (std::vector<cd>{{0, 1}, {0, 2}, {0, 3}}));
  c.copy_first(1, src);
  EXPECT_EQ(c.values(), (std::vector<cd>{{1, -1}, {0, 2}, {0, 3}}));

  Owned<Vect_d> reals(vect_d_of({10, 20, 30}));
  c.real_first(2, reals);  // the imaginary parts stay
  EXPECT_EQ(c.values(), (std::vector<cd>{{10, -1}, {20, 2}, {0, 3}}));
}

TEST(VectC, RealPartsAndPowersIntoVectDAndVectI) {
  Owned<Vect_c> c(vect_c_of({{3, 4}, {-1.5, 2}, {2.5, -7}}));
  Owned<Vect_d> d(vect_d_of({9, 9, 9, 9}));
  d.real_part(c);  // min(4, 3) elements
  EXPECT_EQ(d.values(), (std::vector<double>{3, -1.5, 2.5, 9}));
  // The power is re * re + im * im: 9 + 16 = 25, 2.25 + 4 = 6.25 and 6.25 + 49 = 55.25, all exact
  // in binary. Element 3 has no counterpart in c and keeps its 9.
  d.power_of(c);
  EXPECT_EQ(d.values(), (std::vector<double>{25, 6.25, 55.25, 9}));
  d.fill(0);
  d.real_first(2, c);
  EXPECT_EQ(d.values(), (std::vector<double>{3, -1.5, 0, 0}));
  Owned<Vect_d> shorter(vect_d_of({0, 0}));
  shorter.power_of(c);
  EXPECT_EQ(shorter.values(), (std::vector<double>{25, 6.25}));

  // Half up through the floor: -1.5 -> -1, 2.5 -> 3.
  Owned<Vect_i> i(vect_i_of({0, 0, 0}));
  // These halves tell the rounding rules apart: floor(-1.5 + 0.5) is -1, where rounding away from
  // zero or to even would give -2, and 2.5 gives 3, where rounding to even would give 2.
  i.round_real(c);
  EXPECT_EQ(i.values(), (std::vector<int>{3, -1, 3}));
}

// ---- Arithmetic ----

TEST(VectC, ArithmeticOnBothPartsOrTheRealPartOnly) {
  struct Case {
    const char* name;
    // The records are passed by value, but a copy shares its elements, so what op does to its
    // parameter a is seen in the caller's a.
    void (*op)(Vect_c, Vect_c, Vect_d);
    std::vector<cd> expected;  // from a = (1, 2), (3, 4) with b = (0.5, -1), (2, 0) and r = (2, 0)
  };
  const Case kCases[] = {
      {"add", [](Vect_c a, Vect_c b, Vect_d) { a.add(b); }, {{1.5, 1}, {5, 4}}},
      {"sub", [](Vect_c a, Vect_c b, Vect_d) { a.sub(b); }, {{0.5, 3}, {1, 4}}},
      {"add_scaled", [](Vect_c a, Vect_c b, Vect_d) { a.add_scaled(b, 4); }, {{3, -2}, {11, 4}}},
      {"scale", [](Vect_c a, Vect_c, Vect_d) { a.scale(-2); }, {{-2, -4}, {-6, -8}}},
      // A real operand leaves the imaginary parts alone.
      {"mul_real", [](Vect_c a, Vect_c, Vect_d r) { a.mul_real(r); }, {{2, 2}, {0, 4}}},
      {"add_scaled_real", [](Vect_c a, Vect_c, Vect_d r) { a.add_scaled_real(r, 3); }, {{7, 2}, {3, 4}}},
      // The operand may be the record itself.
      {"add itself", [](Vect_c a, Vect_c, Vect_d) { a.add(a); }, {{2, 4}, {6, 8}}},
      {"sub itself", [](Vect_c a, Vect_c, Vect_d) { a.sub(a); }, {{0, 0}, {0, 0}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Owned<Vect_c> a(vect_c_of({{1, 2}, {3, 4}}));
    // The third element is out of a's reach: a's two elements bound the loops, and (100, 100)
    // would spoil the result if b's count were used. For add_scaled, element 0 is 1 + 0.5 * 4 = 3
    // and 2 - 1 * 4 = -2.
    Owned<Vect_c> b(vect_c_of({{0.5, -1}, {2, 0}, {100, 100}}));
    Owned<Vect_d> r(vect_d_of({2, 0}));
    c.op(a, b, r);
    EXPECT_EQ(a.values(), c.expected);
  }
}

TEST(VectC, DotProductsAndSums) {
  Owned<Vect_c> a(vect_c_of(std::vector<cd>{cd(1, 2)}));
  EXPECT_EQ(a.dot(a), 5.0);
  Owned<Vect_c> i(vect_c_of(std::vector<cd>{cd(0, 1)}));
  Owned<Vect_c> mi(vect_c_of(std::vector<cd>{cd(0, -1)}));
  // The sum is 0 * 0 + 1 * -1 = -1; without the conjugation i * -i would give +1.
  EXPECT_EQ(i.dot(mi), -1.0);  // the real part of the product with mi conjugated

  Owned<Vect_c> z(vect_c_of({{1, 2}, {-3, 5}}));
  Owned<Vect_d> r(vect_d_of({10, 100, 1000}));
  // Only the real parts enter, 1 * 10 + -3 * 100 = -290, and the third real, 1000, is past z's
  // count.
  EXPECT_EQ(z.dot_real(r), 10 - 300.0);

  // The products are added one at a time in storage order: 1e16, then +1 and +1,
  // each rounding back to 1e16. Adding each element's two products first would
  // give 1e16 + 2.
  Owned<Vect_c> big(vect_c_of({{1e8, 0}, {1, 1}}));
  // Doubles just above 1e16 are 2 apart, so 1e16 + 1 is a tie that goes to the even neighbour,
  // 1e16. Any regrouping of the sum, for example to add in parallel lanes, can change this result.
  EXPECT_EQ(big.dot(big), 1e16);

  Owned<Vect_c> f(vect_c_of({{0, 0}, {0, 0}, {0, 0}}));
  f.fill(1.0, -2.0);
  // Stale totals show that calc_sum starts from zero: adding to them would give 102 and 93.
  f.sum_re = f.sum_im = 99;
  f.calc_sum();
  EXPECT_EQ(f.sum_re, 3.0);
  EXPECT_EQ(f.sum_im, -6.0);
}

TEST(VectC, PrintListsBothPartsOfEveryElement) {
  Owned<Vect_c> v(vect_c_of({{1, 0.5}, {-2, 3}}));
  Vect_c empty;
  testing::internal::CaptureStdout();
  v.print();
  empty.print();
  // Text still in stdio's buffer has to be pushed out before the capture is read.
  std::fflush(stdout);
  const std::string k1 = "1.000000000000000000000000000000";
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\tVect_c[2]\n\t\t" + k1 +
                "\n\t\t0.500000000000000000000000000000\n\t\t-2.000000000000000000000000000000\n"
                "\t\t3.000000000000000000000000000000\n\tVect_c[0]\n");
}

// ---- Text files ----

TEST(VectCFiles, TextFormatIsExactInBothWidths) {
  ScratchDir dir;
  Owned<Vect_c> v(vect_c_of({{1.5, -0.25}, {0.1, 0}}));
  v.write_txt("c.txt");
  v.write_txt(L"cw.txt");
  for (const char* name : {"c.txt", "cw.txt"}) {
    SCOPED_TRACE(name);
    std::string body;
    ASSERT_TRUE(SplitHeader(read_file(name), &body));
    // Each element is one line, real part, tab, imaginary part. The digits after 0.1 are those of
    // the nearest double, printed to 30 decimals.
    EXPECT_EQ(body,
              "#[2]\n1.500000000000000000000000000000\t-0.250000000000000000000000000000\n"
              "0.100000000000000005551115123126\t0.000000000000000000000000000000\n");
  }
}

TEST(VectCFiles, RoundTripsAndShortFiles) {
  ScratchDir dir;
  // The values strain the fixed 30 decimals: 5e-7 loses six places to leading zeros but keeps 24
  // digits, more than the 17 a double needs. 9007199254740993 is 2^53 + 1, which the literal
  // itself already rounds to 2^53.
  const std::vector<cd> kValues = {{1.0 / 3.0, -0.0}, {9007199254740993.0, -2.0 / 3.0}, {DBL_MAX, 5e-7}};
  Owned<Vect_c> v(vect_c_of(kValues));
  v.write_txt("n.txt");
  v.write_txt(L"w.txt");
  for (const char* name : {"n.txt", "w.txt"}) {
    SCOPED_TRACE(name);
    Owned<Vect_c> back(vect_c_of({{7, 7}, {7, 7}, {7, 7}}));
    if (name[0] == 'n') {
      back.read_txt(name);
    } else {
      back.read_txt(L"w.txt");
    }
    EXPECT_EQ(back.values(), kValues);
    // The comparison above takes -0.0 and 0.0 as equal, so the sign needs its own check.
    EXPECT_TRUE(std::signbit(back.vec[0].imag()));
  }

  // 2 * num numbers, real and imaginary alternating across any line breaks; a
  // shorter file reads 0 for each missing value; fewer elements read fewer.
  write_file("short.txt", "# c\n1 2\n3\n");
  // The sevens show that missing values are written as 0, not skipped: 3 becomes a real part whose
  // imaginary part is missing, and the last element gets neither.
  Owned<Vect_c> three(vect_c_of({{7, 7}, {7, 7}, {7, 7}}));
  three.read_txt("short.txt");
  EXPECT_EQ(three.values(), (std::vector<cd>{{1, 2}, {3, 0}, {0, 0}}));
  Owned<Vect_c> one(vect_c_of(std::vector<cd>{cd(7, 7)}));
  one.read_txt(L"n.txt");
  EXPECT_EQ(one.values(), (std::vector<cd>{kValues[0]}));
}

TEST(VectCFilesDeathTest, NarrowReadOfMissingFileEndsTheProcess) {
  ScratchDir dir;
  Owned<Vect_c> v(vect_c_of(std::vector<cd>{cd(1, 1)}));
  // The read runs in a child process, whose exit status keeps only the low 8 bits, so exit(-1)
  // would also arrive as 255. The pattern is matched against the child's stderr, which must name
  // the file.
  EXPECT_EXIT(v.read_txt("missing_c.txt"), testing::ExitedWithCode(255), "missing_c\\.txt");
}

TEST(VectCFiles, WideReadOfMissingFileLeavesTheVector) {
  ScratchDir dir;
  Owned<Vect_c> v(vect_c_of(std::vector<cd>{cd(1, 2)}));
  // Unlike the narrow read, this one returns after its report, so the caller goes on with the old
  // elements.
  EXPECT_TRUE(ReportsMissingFiles({"gone_c.txt"}, [&] { v.read_txt(L"gone_c.txt"); }));
  EXPECT_EQ(v.values(), (std::vector<cd>{{1, 2}}));
}

TEST(VectCFiles, FailedWriteIsReportedOnceInEitherWidth) {
  // Two elements are little enough to sit in a stream buffer, so the full device may refuse them
  // only at the flush or close; that failure has to reach the return value too.
  Owned<Vect_c> v(vect_c_of({{1, 2}, {3, 4}}));
  EXPECT_TRUE(ReportsFullDevice(false, [&] { return v.write_txt("/dev/full"); }));
  EXPECT_TRUE(ReportsFullDevice(true, [&] { return v.write_txt(L"/dev/full"); }));
  ScratchDir dir;
  EXPECT_TRUE(v.write_txt("ok.txt"));
  EXPECT_TRUE(v.write_txt(L"ok_w.txt"));
}

}  // namespace
