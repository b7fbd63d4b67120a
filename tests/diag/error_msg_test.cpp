#include "vectkit/diag/error_msg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "support/test_support.h"

using namespace vectkit;

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// The values also index kNames in case_name, so both lists must keep the same order and length.
enum Names { kNone, kNarrow, kWide, kBoth };

// Both buffers are written on every call, so a name left by an earlier case can't select the
// branch.
void set_names(Names names) {
  std::strcpy(prog_name, names == kNarrow || names == kBoth ? "tool.exe" : "");
  std::wcscpy(prog_name_t, names == kWide || names == kBoth ? L"wtool.exe" : L"");
}

// Subjects carry a byte above 0x7F: widened it becomes 0xFFE9 and narrowed back it is
// the same byte again, so a line written in the other width shows the round trip.
const char kSubject[] = "d\xE9t.txt";
// 0xE9 as a signed byte is -23, which in 16 bits is 0xFFE9; its low byte is 0xE9 again. The t that
// follows isn't a hex digit, so it ends the escape.
const wchar_t kSubjectT[] = L"d\xFFE9t.txt";

struct Case {
  const char* reporter;
  Names names;
  const char* line;
};

// GoogleTest finds this overload by argument lookup and uses it to describe a failing parameter
// instead of dumping the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.reporter << " with names " << c.names; }

// A reporter name that matches no branch calls nothing, and the case then fails on its empty
// stderr. The second text is fixed here, so the error_msg2 lines in kCases must repeat it.
void report(const std::string& reporter) {
  if (reporter == "error_msg") error_msg(kSubject);
  if (reporter == "error_msg2") error_msg2(kSubject, "can't open write.");
  if (reporter == "error_msg_t") error_msg_t(kSubjectT);
  if (reporter == "error_msg2_t") error_msg2_t(kSubjectT, L"can't open write.");
}

class ErrorMsgLines : public testing::TestWithParam<Case> {};

TEST_P(ErrorMsgLines, WritesTheLineOfItsBranchAndWaitsOnce) {
  const Case& c = GetParam();
  set_names(c.names);
  // Five characters are fed before the report: the wait takes the newline and the four of "rest"
  // remain.
  vectkit_test::feed_stdin("\nrest");
  CaptureStderr();
  report(c.reporter);
  EXPECT_EQ(GetCapturedStderr(), c.line);
  EXPECT_EQ(vectkit_test::stdin_unread(), 4) << "exactly one character is taken";
}

// Every branch of every reporter; the odd blanks are the reporters' own.
const Case kCases[] = {
    {"error_msg", kNone, "\tError [d\xE9t.txt]\n"},
    {"error_msg", kNarrow, "\tError in [tool.exe] : [d\xE9t.txt]\n"},
    {"error_msg", kWide, "\tError in [wtool.exe] : [d\xE9t.txt]\n"},
    {"error_msg", kBoth, "\tError in [tool.exe] : [d\xE9t.txt]\n"},
    {"error_msg2", kNone, "\tError  [d\xE9t.txt]::[can't open write.]\n"},
    {"error_msg2", kNarrow, "\tError in [tool.exe] : [d\xE9t.txt]::[can't open write.]\n"},
    {"error_msg2", kWide, "\tError in [wtool.exe] :  [d\xE9t.txt]::[can't open write.]\n"},
    {"error_msg2", kBoth, "\tError in [tool.exe] : [d\xE9t.txt]::[can't open write.]\n"},
    {"error_msg_t", kNone, "\tError [d\xE9t.txt]\n"},
    {"error_msg_t", kNarrow, "\tError in [tool.exe] : [d\xE9t.txt]\n"},
    {"error_msg_t", kWide, "\tError in [wtool.exe] : [d\xE9t.txt]\n"},
    {"error_msg_t", kBoth, "\tError in [wtool.exe] : [d\xE9t.txt]\n"},
    {"error_msg2_t", kNone, "\tError [d\xE9t.txt]::[can't open write.]\n"},
    {"error_msg2_t", kNarrow, "\tError in [tool.exe] : [d\xE9t.txt]::[can't open write.]\n"},
    {"error_msg2_t", kWide, "\tError in [wtool.exe] : [d\xE9t.txt]::[can't open write.]\n"},
    {"error_msg2_t", kBoth, "\tError in [wtool.exe] : [d\xE9t.txt]::[can't open write.]\n"},
};

// GoogleTest needs unique test names; they are unique because each reporter and names pair stands
// once in kCases.
std::string case_name(const testing::TestParamInfo<Case>& param_info) {
  static const char* const kNames[] = {"NoName", "NarrowName", "WideName", "BothNames"};
  return std::string(param_info.param.reporter) + "_" + kNames[param_info.param.names];
}

INSTANTIATE_TEST_SUITE_P(AllBranches, ErrorMsgLines, testing::ValuesIn(kCases), case_name);

TEST(ErrorMsg, ReturnsAtEndOfInput) {
  set_names(kNone);
  CaptureStderr();
  error_msg("x");
  // The second line can appear only if the first call came back from its wait.
  error_msg2_t(L"x", L"y");
  EXPECT_EQ(GetCapturedStderr(), "\tError [x]\n\tError [x]::[y]\n");
}

// A subject longer than the 1023-unit conversion buffer is cut there when the line is
// written in the other width; in the reporter's own width it is written whole.
TEST(ErrorMsg, LongSubjectIsCutOnlyWhenConverted) {
  const std::string longer(3000, 'a');
  const std::wstring longer_t(3000, L'b');

  // With only the wide name set, the narrow reporter writes a wide line, so its 3000 characters
  // are converted and cut to 1023.
  set_names(kWide);
  CaptureStderr();
  error_msg(longer.c_str());
  EXPECT_EQ(GetCapturedStderr(), "\tError in [wtool.exe] : [" + std::string(1023, 'a') + "]\n");

  set_names(kNarrow);
  CaptureStderr();
  // The opposite direction: both wide strings are narrowed, and each is cut to 1023 on its own
  // rather than sharing one limit.
  error_msg2_t(longer_t.c_str(), longer_t.c_str());
  const std::string cut(1023, 'b');
  EXPECT_EQ(GetCapturedStderr(), "\tError in [tool.exe] : [" + cut + "]::[" + cut + "]\n");

  // The narrow name is still set, so nothing is converted and all 3000 characters arrive.
  CaptureStderr();
  error_msg(longer.c_str());
  EXPECT_EQ(GetCapturedStderr(), "\tError in [tool.exe] : [" + longer + "]\n");
}

// ---------------------------------------------------------------------------
// Key waits turned off

TEST(KeyWait, WithTheWaitsOffEveryReportPrintsAndNothingIsRead) {
  set_names(kNone);
  vectkit::set_key_wait(false);
  for (const char* reporter : {"error_msg", "error_msg2", "error_msg_t", "error_msg2_t"}) {
    SCOPED_TRACE(reporter);
    vectkit_test::feed_stdin("k\n");
    CaptureStderr();
    report(reporter);
    EXPECT_NE(GetCapturedStderr().find("d\xE9t.txt"), std::string::npos);
    EXPECT_EQ(vectkit_test::stdin_unread(), 2);
  }
  vectkit::set_key_wait(true);  // and back on, the wait takes its key again
  vectkit_test::feed_stdin("k\n");
  CaptureStderr();
  report("error_msg");
  GetCapturedStderr();
  EXPECT_EQ(vectkit_test::stdin_unread(), 1);
}

// The environment is read at the first wait of a process, so each case runs in a
// child of its own; the child's reads move the offset of the input it shares.
TEST(KeyWaitDeathTest, TheEnvironmentDecidesAtTheFirstWaitUnlessACallCameFirst) {
  struct Setting {
    const char* value;  // of VECTKIT_KEY_WAIT, or null for none
    int call;           // -1 no call of set_key_wait, else its argument
    long read;          // bytes the report takes from standard input
  };
  const Setting kSettings[] = {
      {"0", -1, 0}, {"1", -1, 1}, {nullptr, -1, 1}, {"", -1, 1}, {"0", 1, 1}, {"1", 0, 0},
  };
  for (const Setting& c : kSettings) {
    SCOPED_TRACE(testing::Message() << (c.value ? c.value : "(none)") << " call " << c.call);
    vectkit_test::feed_stdin("keys");
    EXPECT_EXIT(
        {
          std::setvbuf(stdin, nullptr, _IONBF, 0);  // one byte per read
          if (c.value != nullptr) {
            setenv("VECTKIT_KEY_WAIT", c.value, 1);
          } else {
            unsetenv("VECTKIT_KEY_WAIT");
          }
          if (c.call >= 0) vectkit::set_key_wait(c.call == 1);
          error_msg("x");
          std::exit(0);
        },
        testing::ExitedWithCode(0), "Error \\[x\\]");
    EXPECT_EQ(vectkit_test::stdin_offset(), c.read);
  }
}

}  // namespace
