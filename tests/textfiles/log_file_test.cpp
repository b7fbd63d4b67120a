/*
 * Drives Log_File against real files in a scratch folder: records are put, the log is closed, and
 * the bytes on disk are compared with literals. Records carry the time they were written, so tests
 * that compare them whole read the clock before opening the log and again after closing it, and
 * with_times_replaced turns either reading into T. The parameter echo comes from a process-wide
 * table that the shared main refills before each test, so tests that need an extra parameter set
 * it before they open the log. The remaining tests look at buffering, a failed open and a failed
 * write.
 */
#include "vectkit/textfiles/log_file.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/time_text.h"
#include "support/test_support.h"
#include "vectkit/params/param_table.h"

using namespace vectkit;

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using vectkit_test::read_file;

using vectkit_test::time_now_text;

// `content` with the time text of the test replaced by T (the clock may have
// ticked once while it ran, so either of two). Any other time stays in place and
// fails the comparison.
std::string with_times_replaced(const std::string& content, const std::string& before, const std::string& after) {
  // Built by appending: GCC 12 warns falsely (-Wrestrict) on std::string::replace.
  std::string out;
  // The index moves by a whole time text on a match and by one character otherwise, so a time is
  // found at any offset. Both texts must be non-empty: an empty one would match everywhere without
  // moving the index. When the clock did not tick the two are equal and the second branch is not
  // reached.
  for (std::size_t i = 0; i < content.size();) {
    if (content.compare(i, before.size(), before) == 0) {
      out.push_back('T');
      i += before.size();
    } else if (content.compare(i, after.size(), after) == 0) {
      out.push_back('T');
      i += after.size();
    } else {
      out.push_back(content[i++]);
    }
  }
  return out;
}

// Holds only config because the echo starts at index two and the shared main sets list, test and
// config in that order. The line feed is left out, so each test appends it after the echo.
const char kEcho[] = "[T]::\t[config]\tconfig.dat\t";

TEST(LogFile, EveryRecordIsItsValuesTheEchoAndALineFeed) {
  vectkit_test::ScratchDir dir;
  struct Row {
    const char* values;
  };
  std::string before = time_now_text();
  Log_File log("log.txt", "w");
  EXPECT_EQ(log.wide, 0);
  log.Put("x", 5);
  log.Put(L"w", -5);
  log.Put("n", 7ul);
  // 4294967296 is 2 to the 32nd, one more than 32 bits can hold, so a value cut to that width
  // would print as 0.
  log.Put(L"w", 4294967296ul);
  log.Put("d", 1.5);
  log.Put(2.5);
  // An int as second argument selects the MODEL_SIZE form, while two doubles, as in the next call,
  // print as plain values.
  log.Put(2.5, 12);
  log.Put(1.0, -2.0);
  log.Put(1.0, 2.0, 3.0);
  log.Put(L"w", 0.125);
  log.Put(L"w", 1.0, 2.0);
  log.Put(L"w", 1.0, 2.0, 3.0);
  log.Close();
  std::string after = time_now_text();

  // Rows stand in the order of the Put calls above; a call added there needs its row at the same
  // place here.
  const Row kRows[] = {
      {"5\t[x]\t"},
      {"-5\t[w]\t"},
      {"7\t[n]\t"},
      {"4294967296\t[w]\t"},
      {"1.500000\t[d]\t"},
      {"2.500000\t"},
      {"2.500000\tMODEL_SIZE:   12\t"},
      {"1.000000\t-2.000000\t"},
      {"1.000000\t2.000000\t3.000000\t"},
      {"0.125000\t[w]\t"},
      {"1.000000\t2.000000\t[w]\t"},
      {"1.000000\t2.000000\t3.000000\t[w]\t"},
  };
  std::string expected;
  for (const Row& r : kRows) expected.append(r.values).append(kEcho).append("\n");
  EXPECT_EQ(with_times_replaced(read_file("log.txt"), before, after), expected);
}

TEST(LogFile, EchoesEveryParameterFromIndexTwoOn) {
  vectkit_test::ScratchDir dir;
  set_param("rate", "16000");
  std::string before = time_now_text();
  Log_File log("log.txt", "w");
  log.Put("x", 5);
  log.Close();
  // The second clock reading may be taken in the argument list, in whatever order the arguments
  // are evaluated, because the log is already closed and its times are fixed.
  EXPECT_EQ(with_times_replaced(read_file("log.txt"), before, time_now_text()),
            "5\t[x]\t[T]::\t[config]\tconfig.dat\t[rate]\t16000\t\n");
}

TEST(LogFile, AppendModeAddsRecordsAfterTheOldOnes) {
  vectkit_test::ScratchDir dir;
  vectkit_test::write_file("log.txt", "old record\n");
  std::string before = time_now_text();
  Log_File log("log.txt", "a");
  log.Put(1.0);
  log.Close();
  std::string expected = "old record\n1.000000\t";
  expected.append(kEcho).append("\n");
  EXPECT_EQ(with_times_replaced(read_file("log.txt"), before, time_now_text()), expected);
}

TEST(LogFile, WideNameOnANewBinaryFileWritesOneByteOrderMark) {
  vectkit_test::ScratchDir dir;
  std::string before = time_now_text();
  Log_File log(L"wlog.txt", L"wb");
  EXPECT_EQ(log.wide, 1);
  log.Put(L"x", 1);
  log.Close();
  // Reopened to append: the file exists, so no second mark.
  Log_File again(L"wlog.txt", L"ab");
  again.Put(L"y", 2);
  again.Close();
  std::string after = time_now_text();

  std::string record1 = "1\t[x]\t";
  record1.append(kEcho).append("\n");
  std::string record2 = "2\t[y]\t";
  record2.append(kEcho).append("\n");
  std::string content = read_file("wlog.txt");
  ASSERT_GE(content.size(), 2u);
  EXPECT_EQ(content.substr(0, 2), "\xFF\xFE");
  // The time texts inside are UTF-16 too; compare after dropping the zero bytes.
  std::string rest = content.substr(2);
  // Without this check an odd length would slip through: indexing a std::string at its size gives
  // a zero character, which the high-byte test below would accept.
  ASSERT_EQ(rest.size() % 2, 0u);
  std::string low;
  // Units are little-endian, low byte first: 'x' is 78 00 and leaves 78 in low. A second mark, FF
  // FE, would fail here on its high byte FE.
  for (std::size_t i = 0; i < rest.size(); i += 2) {
    EXPECT_EQ(rest[i + 1], '\0');
    low.push_back(rest[i]);
  }
  EXPECT_EQ(with_times_replaced(low, before, after), record1 + record2);
}

TEST(LogFile, WideNameOnAByteStreamGetsNoMark) {
  vectkit_test::ScratchDir dir;
  std::string before = time_now_text();
  Log_File log(L"wlog.txt", L"w");
  log.Put(L"x", 1);
  log.Close();
  std::string expected = "1\t[x]\t";
  expected.append(kEcho).append("\n");
  // The expected text starts at the file's first byte, so a mark or two-byte units would break the
  // comparison.
  EXPECT_EQ(with_times_replaced(read_file("wlog.txt"), before, time_now_text()), expected);
}

TEST(LogFile, FlushMakesTheRecordsVisibleWhileTheLogStaysOpen) {
  vectkit_test::ScratchDir dir;
  Log_File log("log.txt", "w");
  log.Put("x", 5);
  EXPECT_EQ(read_file("log.txt"), "");  // still in the stream's buffer
  log.Flush();
  // Six characters cover the value, the label and both tabs, stopping short of the time, so no
  // clock reading is needed.
  EXPECT_EQ(read_file("log.txt").substr(0, 6), "5\t[x]\t");
  log.Close();
  log.Close();  // a second close does nothing
  EXPECT_EQ(log.stream, nullptr);
}

TEST(LogFile, AFailedOpenLeavesALogThatWritesNothing) {
  vectkit_test::ScratchDir dir;
  vectkit_test::write_file("blocker", "");  // a file where a directory would have to be
  CaptureStderr();
  Log_File log("blocker/log.txt", "w");
  std::string report = GetCapturedStderr();
  EXPECT_NE(report.find("can't open write."), std::string::npos) << report;
  EXPECT_EQ(log.stream, nullptr);
  log.Put("x", 5);
  log.Put(1.0, 2.0);
  log.Flush();
  log.Close();
  EXPECT_EQ(read_file("blocker"), "");
}

TEST(LogFile, ALineEndInAParameterKeepsOneRecordPerLine) {
  vectkit_test::ScratchDir dir;
  set_param("note", "a\nb\rc");
  std::string before = time_now_text();
  Log_File log("log.txt", "w");
  log.Put("x", 5);
  log.Put(1.0);
  log.Close();
  const std::string echo = "[T]::\t[config]\tconfig.dat\t[note]\ta b c\t\n";
  EXPECT_EQ(with_times_replaced(read_file("log.txt"), before, time_now_text()),
            "5\t[x]\t" + echo + "1.000000\t" + echo);
}

// /dev/full opens and takes the records into the stream's buffer; the failure shows
// at the latest when Close flushes, and is reported there once, in the name's width.
TEST(LogFile, AFailedWriteIsReportedOnceAtClose) {
  struct Case {
    const char* label;
    std::function<Log_File()> open;
    const char* report;  // empty for a good file
  };
  const Case kCases[] = {
      {"narrow", [] { return Log_File("/dev/full", "w"); }, "\tError  [/dev/full]::[write failed]\n"},
      {"wide bytes", [] { return Log_File(L"/dev/full", L"w"); }, "\tError [/dev/full]::[write failed]\n"},
      {"wide UTF-16", [] { return Log_File(L"/dev/full", L"wb"); }, "\tError [/dev/full]::[write failed]\n"},
      {"good file", [] { return Log_File("log.txt", "w"); }, ""},
  };
  vectkit_test::ScratchDir dir;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    // Two line feeds are supplied afresh for each case, so the count left at the end tells how
    // many key waits took one.
    vectkit_test::feed_stdin("\n\n");
    Log_File log = c.open();
    ASSERT_NE(log.stream, nullptr);
    for (int i = 0; i < 1000; i++) log.Put(L"record", i);  // more than a buffer holds
    log.Flush();
    log.Put("x", 5);
    CaptureStderr();
    log.Close();
    EXPECT_EQ(GetCapturedStderr(), c.report);
    // Stderr is captured only around Close, but this count spans the whole case: a key wait during
    // the Puts or the Flush would also have used up a line feed and left fewer than expected.
    EXPECT_EQ(vectkit_test::stdin_unread(), c.report[0] == '\0' ? 2 : 1);  // one key wait per report
    EXPECT_EQ(log.stream, nullptr);
    EXPECT_EQ(log.name, nullptr);
    EXPECT_EQ(log.name_t, nullptr);
  }
}

}  // namespace
