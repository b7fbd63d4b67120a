#include "vectkit/params/param_table.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "support/test_support.h"

using namespace vectkit;

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using vectkit_test::ConsoleCapture;

using vectkit_test::wide;

// The reporter's unnamed two-part line (narrow reporters have two blanks after
// "Error", wide ones one). Built by appending: GCC 12 warns falsely on
// literal + std::string here.
std::string report2(const char* error, const std::string& subject, const char* detail) {
  // The appended " [" brings one blank of its own, so "\tError " gives the narrow form with two
  // blanks and "\tError" the wide form with one.
  std::string line = error;
  line.append(" [").append(subject).append("]::[").append(detail).append("]\n");
  return line;
}

TEST(ParamTable, StartsWithTheThreeDefaultsInBothWidths) {
  // An assertion that ends the test, because the loop below indexes three entries.
  ASSERT_EQ(param_count, 3);
  const char* names[] = {"list", "test", "config"};
  const wchar_t* names_t[] = {L"list", L"test", L"config"};
  const char* values[] = {"0", "0", "config.dat"};
  const wchar_t* values_t[] = {L"0", L"0", L"config.dat"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_STREQ(param_name[i], names[i]);
    EXPECT_EQ(wide(param_name_t[i]), names_t[i]);
    EXPECT_STREQ(param_value[i], values[i]);
    EXPECT_EQ(wide(param_value_t[i]), values_t[i]);
    EXPECT_EQ(get_param_index(names[i]), i);
    EXPECT_EQ(get_param_index_t(names_t[i]), i);
  }
  EXPECT_EQ(get_param_int("list"), 0);
  EXPECT_STREQ(get_param_str("config"), "config.dat");
  EXPECT_EQ(wide(get_param_str_t(L"config")), L"config.dat");
  EXPECT_EQ(param_count, 3);  // reading adds nothing
}

TEST(ParamTable, NamesAreCaseSensitive) {
  EXPECT_EQ(get_param_index("List"), -1);
  EXPECT_EQ(get_param_index_t(L"LIST"), -1);
  // "List" matches no entry, so it is appended at index 3 and the default "list" keeps its 0.
  set_param("List", "5");
  EXPECT_EQ(get_param_index("List"), 3);
  EXPECT_EQ(get_param_int("list"), 0);
  EXPECT_EQ(get_param_int("List"), 5);
}

TEST(ParamTable, SettingAnExistingNameChangesOnlyItsValueInBothWidths) {
  // Taken before the change on purpose: it shows that a getter returns the table's own storage, so
  // a caller who needs the old text must copy it first.
  const char* before = get_param_str("config");
  set_param("config", "run.cfg");
  EXPECT_EQ(param_count, 3);
  EXPECT_STREQ(param_name[2], "config");
  EXPECT_STREQ(param_value[2], "run.cfg");
  EXPECT_EQ(wide(param_value_t[2]), L"run.cfg");
  // The pointer handed out earlier points into the table and sees the new text.
  EXPECT_STREQ(before, "run.cfg");

  // The wide setter must refresh the narrow copy as well, or the two getters would disagree about
  // one entry.
  set_param_t(L"config", L"wide.cfg");
  EXPECT_EQ(param_count, 3);
  EXPECT_STREQ(param_value[2], "wide.cfg");
  EXPECT_EQ(wide(param_value_t[2]), L"wide.cfg");
}

TEST(ParamTable, NewNamesAreAppendedInBothWidthsInTheOrderSet) {
  set_param("rate", "16000");
  set_param_t(L"frame", L"0.025");
  // Guards the reads at indexes 3 and 4 below.
  ASSERT_EQ(param_count, 5);
  EXPECT_STREQ(param_name[3], "rate");
  EXPECT_EQ(wide(param_name_t[3]), L"rate");
  EXPECT_EQ(wide(param_value_t[3]), L"16000");
  EXPECT_STREQ(param_name[4], "frame");
  EXPECT_STREQ(param_value[4], "0.025");
  // Each twin finds the entry the other width made.
  EXPECT_EQ(get_param_index_t(L"rate"), 3);
  EXPECT_EQ(get_param_int_t(L"rate"), 16000);
  EXPECT_EQ(get_param_index("frame"), 4);
  EXPECT_DOUBLE_EQ(get_param_double("frame"), 0.025);
}

TEST(ParamTable, OtherWidthCopiesFollowTheWidthRule) {
  // Narrow bytes widen as signed chars; wide units narrow to their low byte.
  set_param("caf\xE9", "\x80x");
  ASSERT_EQ(param_count, 4);
  // 0xE9 as a signed char is -23, whose low 16 bits are 0xFFE9. The unit is neither 0x00E9 nor
  // sign-extended past 16 bits where wchar_t is wider.
  EXPECT_EQ(wide(param_name_t[3]), (std::wstring{L'c', L'a', L'f', wchar_t(0xFFE9)}));
  EXPECT_EQ(wide(param_value_t[3]), (std::wstring{wchar_t(0xFF80), L'x'}));

  // 0x0141 keeps its low byte 0x41, which is 'A', and 0x2031 keeps 0x31, which is '1'. The high
  // bytes are lost in the narrow copy.
  const wchar_t name_t[] = {L'k', wchar_t(0x0141), 0};
  const wchar_t value_t[] = {wchar_t(0x00E9), wchar_t(0x2031), 0};
  set_param_t(name_t, value_t);
  ASSERT_EQ(param_count, 5);
  EXPECT_STREQ(param_name[4], "kA");
  // The literal is split because a hex escape takes in all hex digits that follow, so "\xE91"
  // would be read as one escape.
  EXPECT_STREQ(param_value[4],
               "\xE9"
               "1");
  EXPECT_EQ(get_param_index_t(name_t), 4);
}

TEST(ParamTable, IntegerGettersConvertLikeTheStandardDecimalConversion) {
  struct Case {
    const char* value;
    int expected;
  };
  // Leading blanks and a sign are accepted and conversion stops at the first character that does
  // not fit, so "3.9" gives 3. Numbers outside the 32-bit range stop at its nearer bound instead
  // of wrapping.
  const Case kCases[] = {
      {"12", 12},
      {"12abc", 12},
      {"abc", 0},
      {"  -7", -7},
      {"+8", 8},
      {"3.9", 3},
      {"", 0},
      {"2147483647", INT32_MAX},
      {"99999999999", INT32_MAX},
      {"-99999999999", INT32_MIN},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    // The first round appends "n" and the later ones overwrite it, so the table grows by one entry
    // only.
    set_param("n", c.value);
    CaptureStderr();
    EXPECT_EQ(get_param_int("n"), c.expected);
    EXPECT_EQ(get_param_int_t(L"n"), c.expected);
    // The name exists, so even text with no number is not reported.
    EXPECT_EQ(GetCapturedStderr(), "");
  }
}

TEST(ParamTable, RoundingGettersRoundHalfUpAndKeepTheBitsOfNegatives) {
  struct Case {
    const char* value;
    std::uint32_t expected;
  };
  // Rounding is floor(x + 0.5): -2.6 becomes floor(-2.1) = -3, and its low 32 bits are 2^32 - 3 =
  // 4294967293. In the same way -2147483649 + 2^32 gives 2147483647. -1e300 stops at -2^63, whose
  // low 32 bits are all zero.
  const Case kCases[] = {
      {"2.5", 3u},
      {"2.49", 2u},
      {"-0.5", 0u},
      {"-1", 4294967295u},
      {"-2.6", 4294967293u},
      {"3000000000", 3000000000u},
      {"4294967295.4", 4294967295u},
      // At or above 2^32 the largest value; below -2^31 the low 32 bits of the
      // signed value, and beyond the 64-bit range those of its bound.
      {"4294967296", 4294967295u},
      {"1e300", 4294967295u},
      {"-2147483648", 2147483648u},
      {"-2147483649", 2147483647u},
      {"-3000000000", 1294967296u},
      {"-1e12", 727379968u},
      {"-1e300", 0u},
      {"nan", 0u},
      {"x", 0u},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    set_param("n", c.value);
    EXPECT_EQ(get_param_ulong("n"), c.expected);
    EXPECT_EQ(get_param_ulong_t(L"n"), c.expected);
  }
}

TEST(ParamTable, WideRoundingGetterReadsTheNarrowCopy) {
  // U+0132 narrows to '2': the wide text is no number, its narrow copy is 2.5.
  const wchar_t value_t[] = {wchar_t(0x0132), L'.', L'5', 0};
  set_param_t(L"v", value_t);
  EXPECT_EQ(get_param_double_t(L"v"), 0.0);  // the double getter reads its own width
  // 2.5 rounds up to 3, whereas rounding the wide text would have given 0.
  EXPECT_EQ(get_param_ulong_t(L"v"), 3u);
}

TEST(ParamTable, DoubleGettersAcceptSignsAndExponents) {
  set_param("x", "1.5e3");
  // Text after the number is ignored, as with the integer getters.
  set_param("y", "-0.25junk");
  set_param("z", "word");
  EXPECT_DOUBLE_EQ(get_param_double("x"), 1500.0);
  EXPECT_DOUBLE_EQ(get_param_double_t(L"x"), 1500.0);
  EXPECT_DOUBLE_EQ(get_param_double("y"), -0.25);
  EXPECT_DOUBLE_EQ(get_param_double_t(L"y"), -0.25);
  EXPECT_EQ(get_param_double("z"), 0.0);
}

TEST(ParamTable, UnknownNamesAreReportedAndGiveNeutralValues) {
  // Each call has its own capture pair, because captures of one stream cannot be nested and each
  // report must be tied to one getter.
  CaptureStderr();
  EXPECT_EQ(get_param_int("nope"), 0);
  EXPECT_EQ(GetCapturedStderr(), "Unknown parameter [nope] set to 0\n");
  CaptureStderr();
  EXPECT_EQ(get_param_int_t(L"nope"), 0);
  EXPECT_EQ(GetCapturedStderr(), "Unknown parameter [nope] set to 0\n");
  CaptureStderr();
  EXPECT_EQ(get_param_ulong("nope"), 0u);
  EXPECT_EQ(GetCapturedStderr(), "Unknown parameter [nope] set to 0\n");
  CaptureStderr();
  EXPECT_EQ(get_param_ulong_t(L"nope"), 0u);
  EXPECT_EQ(GetCapturedStderr(), "Unknown parameter [nope] set to 0\n");
  CaptureStderr();
  // The double and string getters put a comma after the bracket and the integer ones do not. The
  // comparisons are exact, so the difference has to stay.
  EXPECT_EQ(get_param_double("nope"), 0.0);
  EXPECT_EQ(GetCapturedStderr(), "Unknown parameter [nope], set to 0.0\n");
  CaptureStderr();
  EXPECT_EQ(get_param_double_t(L"nope"), 0.0);
  EXPECT_EQ(GetCapturedStderr(), "Unknown parameter [nope], set to 0.0\n");
  CaptureStderr();
  // Null, not an empty string, so a caller must test the result before using it.
  EXPECT_EQ(get_param_str("nope"), nullptr);
  EXPECT_EQ(GetCapturedStderr(), "Unknown parameter [nope], set to NULL\n");

  // The wide string getter prints on the console, not on standard error.
  ConsoleCapture console;
  // Standard error is captured along with the console to show that the report goes to one of them
  // only.
  CaptureStderr();
  EXPECT_EQ(get_param_str_t(L"nope"), nullptr);
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_EQ(console.text(), "Unknown parameter [nope], set to NULL\n");

  // A failed lookup must not create the entry it looked for.
  EXPECT_EQ(param_count, 3);
  EXPECT_EQ(get_param_index("nope"), -1);
  // None of these reports waits for a key.
  vectkit_test::feed_stdin("abc");
  // Captured only to keep the reports out of the test output; the text is dropped.
  CaptureStderr();
  get_param_int("nope");
  get_param_double_t(L"nope");
  get_param_str("nope");
  GetCapturedStderr();
  // All three characters fed are still there, so no getter read from standard input.
  EXPECT_EQ(vectkit_test::stdin_unread(), 3);
}

TEST(ParamTable, IsSetTellsEmptyFromNonEmptyAndUnknown) {
  // An entry that exists but holds empty text counts as not set.
  set_param("empty", "");
  EXPECT_EQ(param_is_set("empty"), 0);
  EXPECT_EQ(param_is_set_t(L"empty"), 0);
  EXPECT_NE(param_is_set("config"), 0);
  EXPECT_NE(param_is_set_t(L"config"), 0);

  CaptureStderr();
  // The answer is the same 0 as for an empty value, so only the report tells the two cases apart.
  EXPECT_EQ(param_is_set("nope"), 0);
  EXPECT_EQ(GetCapturedStderr(), "Unknown parameter [nope], set to NULL\n");
  ConsoleCapture console;
  EXPECT_EQ(param_is_set_t(L"nope"), 0);
  EXPECT_EQ(console.text(), "Unknown parameter [nope], set to NULL\n");
}

TEST(ParamTableLimits, OverLongNameIsRefusedWithAReport) {
  // One unit more than the longest name that fits.
  std::string name(1024, 'n');
  CaptureStderr();
  set_param(name.c_str(), "1");
  // The report shows the refused name cut to 1023 units, although nothing was stored.
  EXPECT_EQ(GetCapturedStderr(), report2("\tError ", std::string(1023, 'n'), "parameter name too long, not set"));
  EXPECT_EQ(param_count, 3);

  std::wstring name_t(5000, L'w');
  CaptureStderr();
  set_param_t(name_t.c_str(), L"1");
  EXPECT_EQ(GetCapturedStderr(), report2("\tError", std::string(1023, 'w'), "parameter name too long, not set"));
  EXPECT_EQ(param_count, 3);

  // 1023 units is the longest name that fits, and it is stored whole.
  set_param(std::string(1023, 'n').c_str(), "1");
  ASSERT_EQ(param_count, 4);
  EXPECT_EQ(std::wstring(param_name_t[3]), std::wstring(1023, L'n'));
}

TEST(ParamTableLimits, OverLongValueIsCutTo1023InBothWidthsWithAReport) {
  // 1026 units, of which the last three, "bcd", must disappear from both copies.
  std::string value = std::string(1023, 'a') + "bcd";
  CaptureStderr();
  set_param("config", value.c_str());
  EXPECT_EQ(GetCapturedStderr(), "\tError  [config]::[parameter value too long, cut to 1023]\n");
  EXPECT_EQ(std::string(param_value[2]), std::string(1023, 'a'));
  EXPECT_EQ(std::wstring(param_value_t[2]), std::wstring(1023, L'a'));

  std::wstring value_t = std::wstring(1023, L'b') + L"xyz";
  CaptureStderr();
  // Unlike a long name, a long value does not stop a new entry from being added.
  set_param_t(L"fresh", value_t.c_str());
  EXPECT_EQ(GetCapturedStderr(), "\tError [fresh]::[parameter value too long, cut to 1023]\n");
  ASSERT_EQ(param_count, 4);
  EXPECT_EQ(std::string(param_value[3]), std::string(1023, 'b'));
  EXPECT_EQ(std::wstring(param_value_t[3]), std::wstring(1023, L'b'));

  // Exactly 1023 units is no cut and no report.
  CaptureStderr();
  set_param("config", std::string(1023, 'c').c_str());
  EXPECT_EQ(GetCapturedStderr(), "");
}

TEST(ParamTableLimits, EntryPastThe256thIsRefusedAndExistingOnesStaySettable) {
  // Starting at param_count makes each name match its index, so the last entry added is "p255" at
  // index 255.
  for (int i = param_count; i < kParamMax; ++i) {
    std::string name = "p";
    name.append(std::to_string(i));
    set_param(name.c_str(), "v");
  }
  ASSERT_EQ(param_count, 256);
  EXPECT_STREQ(param_name[255], "p255");

  CaptureStderr();
  // A full table refuses new names from either width, each with its own report form.
  set_param("one_more", "1");
  EXPECT_EQ(GetCapturedStderr(), "\tError  [one_more]::[parameter table full, not set]\n");
  CaptureStderr();
  set_param_t(L"wide_more", L"1");
  EXPECT_EQ(GetCapturedStderr(), "\tError [wide_more]::[parameter table full, not set]\n");
  EXPECT_EQ(param_count, 256);
  EXPECT_EQ(get_param_index("one_more"), -1);
  EXPECT_EQ(get_param_index_t(L"wide_more"), -1);

  // Overwriting needs no free entry, so it still works here and still updates both widths.
  set_param_t(L"p255", L"changed");
  EXPECT_STREQ(param_value[255], "changed");
  EXPECT_EQ(std::wstring(param_value_t[255]), L"changed");
}

}  // namespace
