#include "vectkit/textin/typed_readers.h"

#include <unistd.h>

#include <cfenv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "number_terms.h"
#include "platform/wide_stream.h"
#include "support/test_support.h"
#include "text_stream.h"

using namespace vectkit;

namespace {

using textin_test::TextStream;

// ---------------------------------------------------------------------------
// Term readers

TEST(TermReaders, ConvertEachTermLikeTheStandardConversions) {
  TextStream in("# header line\n12 -3,+4\n1.5e3 abc 7x 0x10\n");
  EXPECT_EQ(read_int(in.get()), 12);
  EXPECT_EQ(read_long(in.get()), -3);
  EXPECT_EQ(read_int(in.get()), 4);  // the sign the digit readers refuse
  EXPECT_DOUBLE_EQ(read_double(in.get()), 1500.0);
  EXPECT_EQ(read_double(in.get()), 0.0);  // not a number
  EXPECT_EQ(read_int(in.get()), 7);
  EXPECT_EQ(read_int(in.get()), 0);  // decimal only: "0x10" stops at the x
  // End of input: 0, and again 0.
  EXPECT_EQ(read_int(in.get()), 0);
  EXPECT_EQ(read_long(in.get()), 0);
  EXPECT_EQ(read_double(in.get()), 0.0);
}

TEST(TermReaders, IntegersBeyondThe32BitRangeGiveItsBounds) {
  TextStream in("2147483647 2147483648 -2147483649 99999999999999999999");
  EXPECT_EQ(read_int(in.get()), INT32_MAX);
  EXPECT_EQ(read_int(in.get()), INT32_MAX);
  EXPECT_EQ(read_long(in.get()), INT32_MIN);
  EXPECT_EQ(read_long(in.get()), INT32_MAX);
}

// The terms one per line, and what the standard conversions make of each (a
// quoted empty term reads as the empty text).
std::string lines_of(const std::vector<std::string>& terms) {
  std::string text;
  for (const std::string& t : terms) text += t + "\n";
  return text;
}

std::string unquoted(const std::string& t) { return t == "\"\"" ? std::string() : t; }

TEST(TermReaders, DoublesAreStrtodsBitForBit) {
  const std::vector<std::string> terms = textin_test::double_terms();
  // Under each rounding mode strtod rounds differently; the reader must follow.
  const int kModes[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
  for (int mode : kModes) {
    SCOPED_TRACE(mode);
    TextStream in(lines_of(terms));
    ASSERT_EQ(std::fesetround(mode), 0);
    for (const std::string& t : terms) {
      const double want = std::strtod(unquoted(t).c_str(), nullptr);
      const double got = read_double(in.get());
      EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << t << ": " << got << " vs " << want;
    }
    std::fesetround(FE_TONEAREST);
  }
}

TEST(TermReaders, IntegersAreStrtolsClampedTo32Bits) {
  const std::vector<std::string> terms = textin_test::int_terms();
  TextStream in(lines_of(terms));
  for (const std::string& t : terms) {
    long v = std::strtol(unquoted(t).c_str(), nullptr, 10);
    const int want = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    EXPECT_EQ(read_int(in.get()), want) << t;
  }
}

TEST(TermReaders, ReadIntFileReadsTheFirstNumberOfAFile) {
  vectkit_test::ScratchDir dir;
  vectkit_test::write_file("count.txt", "#\t\t:header\n# -config\t config.dat\n 42 7\n");
  EXPECT_EQ(read_int_file("count.txt"), 42);
  EXPECT_EQ(read_int_file_t(L"count.txt"), 42);
  vectkit_test::write_file("empty.txt", "# nothing but a comment\n");
  EXPECT_EQ(read_int_file("empty.txt"), 0);
}

TEST(TermReaders, WideReadIntFileOfAMissingFileGivesZero) {
  vectkit_test::ScratchDir dir;
  vectkit_test::ConsoleCapture console;
  EXPECT_EQ(read_int_file_t(L"missing.txt"), 0);
  // The open's own report is the only output; nothing was read.
  EXPECT_EQ(console.text(), "\tfile_open_t can't open [missing.txt]\n");
}

TEST(TermReadersDeathTest, ReadIntFileOfAMissingFileEndsTheProcess) {
  vectkit_test::ScratchDir dir;
  EXPECT_EXIT(read_int_file("missing.txt"), testing::ExitedWithCode(255), "missing.txt");
}

// ---------------------------------------------------------------------------
// Digit readers

TEST(DigitReaders, GetIntReadsSignedNumbersAcrossSeparatorsAndComments) {
  TextStream in("-12,7\n# a comment line\n5\r\n\t 2147483647 0042 9#tail\n3");
  std::vector<int> got;
  for (int i = 0; i < 7; ++i) got.push_back(get_int(in.get()));
  EXPECT_EQ(got, (std::vector<int>{-12, 7, 5, 2147483647, 42, 9, 3}));
}

TEST(DigitReaders, GetIntTReadsNumbersOfAWideFile) {
  // A UTF-16LE file, two bytes a unit, read through a wide binary stream; the
  // comment holds a unit past the byte range and is passed over like any other.
  vectkit_test::ScratchDir dir;
  vectkit_test::write_file("n.bin", textin_test::utf16le(u"-12,7\n# note \u30C7\n\t2147483647 0042 9#x\n3"));
  std::FILE* fp = vectkit::internal::open_wide_stream("n.bin", "rb");
  ASSERT_NE(fp, nullptr);
  std::vector<int> got;
  for (int i = 0; i < 6; ++i) got.push_back(get_int_t(fp));
  std::fclose(fp);
  EXPECT_EQ(got, (std::vector<int>{-12, 7, 2147483647, 42, 9, 3}));

  // On a byte stream each byte is one unit.
  TextStream in(" -5 60\n");
  EXPECT_EQ(get_int_t(in.get()), -5);
  EXPECT_EQ(get_int_t(in.get()), 60);
}

TEST(DigitReaders, GetIntConsumesTheCharacterAfterTheDigits) {
  // The 'x' ends 12 and is gone, so the next number is 34.
  TextStream in("12x34");
  EXPECT_EQ(get_int(in.get()), 12);
  EXPECT_EQ(get_int(in.get()), 34);
}

TEST(DigitReaders, OverlongNumbersWrapLike32BitArithmetic) {
  TextStream in("4294967298 -4294967295 2147483648");
  EXPECT_EQ(get_int(in.get()), 2);
  EXPECT_EQ(get_int(in.get()), 1);
  EXPECT_EQ(get_uint(in.get()), INT32_MIN);
}

TEST(DigitReaders, GetUintReadsUnsignedDigits) {
  TextStream in(" 12,3\n#c\n0");
  EXPECT_EQ(get_uint(in.get()), 12);
  EXPECT_EQ(get_uint(in.get()), 3);
  EXPECT_EQ(get_uint(in.get()), 0);
}

TEST(DigitReaders, GetFloatReadsDecimalFractions) {
  struct Case {
    const char* input;
    float expected;
  };
  const Case kCases[] = {
      {"3", 3.0f},  {"0.25", 0.25f}, {"12.34", 12.34f}, {".5", 0.5f},     {"-2.5", -2.5f},     {"1234", 1234.0f},
      {"5.", 5.0f}, {".", 0.0f},     {"-.", 0.0f},      {"1.2.3", 12.3f}, {"# c\n 7.5", 7.5f},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    TextStream in(c.input);
    EXPECT_FLOAT_EQ(get_float(in.get()), c.expected);
  }
}

TEST(DigitReaders, GetFloatStopsAtTheExponent) {
  TextStream in("1.5e3 4");
  EXPECT_FLOAT_EQ(get_float(in.get()), 1.5f);
  EXPECT_FLOAT_EQ(get_float(in.get()), 3.0f);  // the 'e' ended 1.5 and is gone
  EXPECT_FLOAT_EQ(get_float(in.get()), 4.0f);
}

// The strict readers print on standard output; a death test sees standard error,
// so the dying child sends one to the other before it reads.
template <typename Reader>
void read_with_stdout_on_stderr(const std::string& text, Reader read) {
  TextStream in(text);
  std::fflush(stdout);
  dup2(STDERR_FILENO, STDOUT_FILENO);
  read(in.get());
}

TEST(DigitReadersDeathTest, CorruptTextEndsTheProcessWithStatus1) {
  struct Case {
    const char* input;
    int (*read)(std::FILE*);
    const char* message;  // the whole output, as a regular expression
  };
  const Case kCases[] = {
      {"x", get_int, "^get_int : File corrupted\\. \\[120 : x\\] Cann't read as int\\.!!\n\n$"},
      {"- 5", get_int, "^get_int : File corrupted\\. \\[32 :  \\] Cann't read as int\\.!!\n\n$"},
      {"+5", get_int, "^get_int : File corrupted\\. \\[43 : \\+\\] Cann't read as int\\.!!\n\n$"},
      {"# only a comment\n", get_int, "^get_int : File corrupted\\. \\[-1 : .\\] Cann't read as int\\.!!\n\n$"},
      {"-5", get_uint, "^get_int : File corrupted\\. \\[45 : -\\] Cann't read as int\\.!!\n\n$"},
      {" ,\n", get_uint, "^get_int : File corrupted\\. \\[-1 : .\\] Cann't read as int\\.!!\n\n$"},
      {"x", get_int_t, "^get_int : File corrupted\\. \\[120 : 120\\] Cann't read as int\\.!!\n\n$"},
      {"", get_int_t, "^get_int : File corrupted\\. \\[65535 : 65535\\] Cann't read as int\\.!!\n\n$"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EXIT(read_with_stdout_on_stderr(c.input, c.read), testing::ExitedWithCode(1), c.message);
  }
  EXPECT_EXIT(read_with_stdout_on_stderr("e", get_float), testing::ExitedWithCode(1),
              "^get_int : File corrupted\\. \\[101 : e\\] Cann't read as int\\.!!\n\n$");
  EXPECT_EXIT(read_with_stdout_on_stderr("+1", get_float), testing::ExitedWithCode(1),
              "^get_int : File corrupted\\. \\[43 : \\+\\] Cann't read as int\\.!!\n\n$");
}

}  // namespace
