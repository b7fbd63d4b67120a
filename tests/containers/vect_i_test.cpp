// Vect_i: life cycle, rounding from doubles, arithmetic in integers, the Vect_d
// member that reads it, the listing and the binary and text files.
#include "vectkit/containers/vect_i.h"

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "container_fixture.h"
#include "file_fixture.h"
#include "support/test_support.h"

using namespace vectkit;

namespace {

using containers_test::ReportsFullDevice;
using containers_test::ReportsMissingFiles;
using containers_test::SplitHeader;
using containers_test::vect_d_of;
using containers_test::vect_i_of;
using vectkit_test::Owned;
using vectkit_test::read_file;
using vectkit_test::ScratchDir;
using vectkit_test::write_file;

// Builds the content a binary file should have: the ints in native byte order with no header, so
// five values make 5 * sizeof(int) bytes.
std::string Bytes(const std::vector<int>& values) {
  return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(int));
}

// ---- Life cycle ----

TEST(VectI, AllocGivesTheOldStorageBackAndResetFreesNothing) {
  // Under the sanitizer build the first storage, were it kept, fails the run as a leak.
  Vect_i v;
  EXPECT_EQ(v.num, 0u);
  EXPECT_EQ(v.vec, nullptr);
  v.alloc(3);
  v.alloc(5);
  EXPECT_EQ(v.num, 5u);
  v.fill(-7);
  EXPECT_EQ(v.vec[4], -7);
  int* held = v.vec;
  Vect_i copy = v;
  copy.reset();  // frees nothing: the owner still gives it back
  EXPECT_EQ(copy.num, 0u);
  EXPECT_EQ(copy.vec, nullptr);
  EXPECT_EQ(v.vec, held);
  v.dealloc();
  EXPECT_EQ(v.vec, nullptr);
  EXPECT_EQ(v.num, 5u) << "dealloc keeps the count";
  v.dealloc();  // nothing left to give back
}

// ---- Loading and rounding ----

TEST(VectI, RoundingIsHalfUpThroughTheFloor) {
  // Each result is floor(x + 0.5), so ties go towards plus infinity: -2.5 gives floor(-2.0) = -2,
  // where std::round would give -3, and -0.51 gives floor(-0.01) = -1.
  Owned<Vect_d> d(vect_d_of({0.49, 0.5, -0.5, -0.51, 2.5, -2.5, -2.6, 1e9 + 0.5}));
  Owned<Vect_i> i(vect_i_of(std::vector<int>(8, 99)));
  i.round_from(d);
  EXPECT_EQ(i.values(), (std::vector<int>{0, 1, 0, -1, 3, -2, -3, 1000000001}));

  Owned<Vect_i> s(vect_i_of({1, 3, -3, 5}));
  s.scale(0.5);  // 0.5, 1.5, -1.5, 2.5 rounded half up
  EXPECT_EQ(s.values(), (std::vector<int>{1, 2, -1, 3}));
  Owned<Vect_i> base(vect_i_of({10, 10, 10, 10}));
  base.add_scaled(s, -0.5);  // adds -0.5, -1, 0.5, -1.5 rounded: 0, -1, 1, -1
  EXPECT_EQ(base.values(), (std::vector<int>{10, 9, 11, 9}));
}

TEST(VectI, CopiesRunOverTheirStatedCounts) {
  Owned<Vect_i> five(vect_i_of({0, 0, 0, 0, 0}));
  // Copying into a Vect_i is bounded by the destination's num alone, so the source must hold at
  // least that many elements; the Vect_d member used below takes the smaller count instead.
  Owned<Vect_i> seven(vect_i_of({1, 2, 3, 4, 5, 6, 7}));
  five.copy_from(seven);  // this vector's num, whatever the source holds
  EXPECT_EQ(five.values(), (std::vector<int>{1, 2, 3, 4, 5}));
  Owned<Vect_i> three(vect_i_of({-1, -2, -3}));
  // Source first, count second: Vect_d::copy_first takes them the other way round.
  five.copy_first(three, 2);
  EXPECT_EQ(five.values(), (std::vector<int>{-1, -2, 3, 4, 5}));

  // Into a Vect_d: the smaller count, converted exactly.
  Owned<Vect_d> d(vect_d_of({9, 9, 9, 9}));
  Owned<Vect_i> big(vect_i_of({INT_MIN, INT_MAX, 3}));
  d.copy_from(big);
  EXPECT_EQ(d.values(), (std::vector<double>{-2147483648.0, 2147483647.0, 3, 9}));
  Owned<Vect_d> two(vect_d_of({0, 0}));
  two.copy_from(big);
  EXPECT_EQ(two.values(), (std::vector<double>{-2147483648.0, 2147483647.0}));
}

// ---- Arithmetic ----

TEST(VectI, ArithmeticAndStatistics) {
  Owned<Vect_i> a(vect_i_of({1, -2, 3}));
  Owned<Vect_i> b(vect_i_of({4, 5, -6}));
  a.add(b);
  EXPECT_EQ(a.values(), (std::vector<int>{5, 3, -3}));
  a.sub(b);
  a.sub(b);
  EXPECT_EQ(a.values(), (std::vector<int>{-3, -7, 9}));
  a.add(a);  // the operand may be the record itself
  EXPECT_EQ(a.values(), (std::vector<int>{-6, -14, 18}));
  EXPECT_EQ(a.dot(b), -24.0 - 70 - 108);
  EXPECT_EQ(a.calc_sum(), -2.0);
  EXPECT_EQ(a.stat_sum, -2.0);

  Owned<Vect_i> p(vect_i_of({3, 4}));
  EXPECT_EQ(p.calc_power(), 25.0);
  EXPECT_EQ(p.stat_pow, 25.0);
  Vect_i empty;
  EXPECT_EQ(empty.dot(empty), 0.0);
  EXPECT_EQ(empty.calc_power(), 0.0);
}

TEST(VectI, ProductsBeyondTheIntRangeKeepTheirValue) {
  // 46341^2 and INT_MIN^2 leave the 32-bit range; formed in 64 bits they are exact.
  Owned<Vect_i> v(vect_i_of({46341, INT_MIN, INT_MAX}));
  // Near 2^62 neighbouring doubles are 512 or 1024 apart, so this expected total is itself
  // rounded. It adds the terms in index order, since another order could round differently.
  EXPECT_EQ(v.calc_power(), 2147488281.0 + 4611686018427387904.0 + 4611686014132420609.0);
  Owned<Vect_i> w(vect_i_of({46341, 1, -1}));
  EXPECT_EQ(v.dot(w), 2147488281.0 - 2147483648.0 - 2147483647.0);
}

TEST(VectI, PrintListsEveryElement) {
  Owned<Vect_i> v(vect_i_of({7, -12}));
  Vect_i empty;
  testing::internal::CaptureStdout();
  v.print();
  empty.print();
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\tVect_i[2]\n\t\t7\n\t\t-12\n\tVect_i[0]\n");
}

// ---- Files ----

TEST(VectIFiles, ExactBytesInBothWidths) {
  ScratchDir dir;
  Owned<Vect_i> v(vect_i_of({1, -23, INT_MAX, INT_MIN}));
  v.write_txt("i.txt");
  v.write_txt(L"iw.txt");
  v.write_bin("i.bin");
  v.write_bin(L"iw.bin");
  for (const char* name : {"i.txt", "iw.txt"}) {
    SCOPED_TRACE(name);
    std::string body;
    ASSERT_TRUE(SplitHeader(read_file(name), &body));
    // Each number is right-aligned in 15 characters, so 1 has 14 spaces before it and INT_MIN, 11
    // characters long, has 4. The [4] is the element count.
    EXPECT_EQ(body, "#[4]\n              1\n            -23\n     2147483647\n    -2147483648\n");
  }
  EXPECT_EQ(read_file("i.bin"), Bytes({1, -23, INT_MAX, INT_MIN}));
  EXPECT_EQ(read_file("iw.bin"), read_file("i.bin"));
}

TEST(VectIFiles, RoundTripsInBothWidths) {
  ScratchDir dir;
  const std::vector<int> kValues = {0, -1, 123456789, INT_MAX, INT_MIN};
  Owned<Vect_i> v(vect_i_of(kValues));
  v.write_txt("n.txt");
  v.write_txt(L"w.txt");
  v.write_bin("n.bin");
  v.write_bin(L"w.bin");
  Owned<Vect_i> back(vect_i_of(std::vector<int>(5, 9)));
  // Each reader gets a file written through the other name width, so both widths must agree on the
  // format. The fill before each later read wipes out the earlier result, so a reader that stored
  // nothing would fail.
  back.read_txt("w.txt");
  EXPECT_EQ(back.values(), kValues);
  back.fill(9);
  back.read_txt(L"n.txt");
  EXPECT_EQ(back.values(), kValues);
  back.fill(9);
  EXPECT_EQ(back.read_bin("w.bin"), 5u);
  EXPECT_EQ(back.values(), kValues);
  back.fill(9);
  EXPECT_EQ(back.read_bin(L"n.bin"), 5u);
  EXPECT_EQ(back.values(), kValues);
}

TEST(VectIFiles, BinaryReaderCountsWholeElements) {
  ScratchDir dir;
  struct Case {
    const char* name;
    std::string content;
    std::uint32_t count;
    std::vector<int> expected;  // a vector of 8, preset to 9
  };
  const std::string five = Bytes({1, 2, 3, 4, 5});
  // The count returned is the number of whole ints stored, limited by both the file and num: the
  // last case offers ten ints to a vector of 8, so 8 are taken and two are left over. Slots past
  // the count keep their 9.
  const Case kCases[] = {
      {"five", five, 5, {1, 2, 3, 4, 5, 9, 9, 9}},
      // 6 bytes: one whole element; the torn second one leaves its slot alone.
      {"six bytes", Bytes({-5}) + std::string("\x01\x02", 2), 1, {-5, 9, 9, 9, 9, 9, 9, 9}},
      {"empty", "", 0, {9, 9, 9, 9, 9, 9, 9, 9}},
      {"long", five + five, 8, {1, 2, 3, 4, 5, 1, 2, 3}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    write_file("in.bin", c.content);
    Owned<Vect_i> v(vect_i_of(std::vector<int>(8, 9)));
    EXPECT_EQ(v.read_bin("in.bin"), c.count);
    EXPECT_EQ(v.values(), c.expected);
    v.fill(9);
    EXPECT_EQ(v.read_bin(L"in.bin"), c.count);
    EXPECT_EQ(v.values(), c.expected);
  }
}

TEST(VectIFiles, TextReaderTakesWholeNumbers) {
  ScratchDir dir;
  // Comments and separators skipped; a missing number reads 0.
  write_file("in.txt", "#[4]\n 12, -3\t# 77\n+4\n");
  // The preset 9 tells a missing number, stored as 0, from a slot left alone, which is what
  // read_bin does. The 77 follows a # and is skipped with the rest of its line, so +4 is the third
  // number.
  Owned<Vect_i> v(vect_i_of({9, 9, 9, 9}));
  v.read_txt("in.txt");
  EXPECT_EQ(v.values(), (std::vector<int>{12, -3, 4, 0}));
}

TEST(VectIFilesDeathTest, NarrowReadOfMissingFileEndsTheProcess) {
  ScratchDir dir;
  Owned<Vect_i> v(vect_i_of({1}));
  // The statement runs in a child process, so this process and v survive it. The child must end
  // with status 255 and name the file on stderr; the pattern is a regular expression, hence the
  // escaped dot.
  EXPECT_EXIT(v.read_txt("missing_i.txt"), testing::ExitedWithCode(255), "missing_i\\.txt");
  EXPECT_EXIT(v.read_bin("missing_i.bin"), testing::ExitedWithCode(255), "missing_i\\.bin");
}

TEST(VectIFiles, WideReadOfMissingFileLeavesTheVector) {
  ScratchDir dir;
  Owned<Vect_i> v(vect_i_of({1, 2}));
  // With a wide name the same failure is recoverable: the calls return, read_bin gives 0, and
  // neither reader touches the values, whereas a short text file would write zeros.
  EXPECT_TRUE(ReportsMissingFiles({"gone.bin", "gone.txt"}, [&] {
    EXPECT_EQ(v.read_bin(L"gone.bin"), 0u);
    v.read_txt(L"gone.txt");
  }));
  EXPECT_EQ(v.values(), (std::vector<int>{1, 2}));
}

TEST(VectIFiles, FailedWritesAreReportedOnceInEitherWidth) {
  Owned<Vect_i> v(vect_i_of({1, 2, 3}));
  // On Linux /dev/full opens normally but fails writes for lack of space, so a result based on the
  // open alone would be wrong. The flag matches the name width used in the callback.
  EXPECT_TRUE(ReportsFullDevice(false, [&] { return v.write_txt("/dev/full"); }));
  EXPECT_TRUE(ReportsFullDevice(true, [&] { return v.write_txt(L"/dev/full"); }));
  EXPECT_TRUE(ReportsFullDevice(false, [&] { return v.write_bin("/dev/full"); }));
  EXPECT_TRUE(ReportsFullDevice(true, [&] { return v.write_bin(L"/dev/full"); }));
  ScratchDir dir;
  // Writes that can succeed must return true, so a result that was false every time would not
  // pass.
  EXPECT_TRUE(v.write_txt("ok.txt"));
  EXPECT_TRUE(v.write_bin(L"ok_w.bin"));
}

}  // namespace
