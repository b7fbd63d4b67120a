// Helpers for the file tests of the int, complex and three-dimensional
// containers: the parameter header a text file starts with, the report a writer
// gives when its device refuses the data, and the reports of wide-name reads of
// missing files.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace containers_test {

using namespace vectkit;

// Checks the parameter header a text file starts with (the time line by shape,
// then the default parameter "config") and hands back what follows it.
inline ::testing::AssertionResult SplitHeader(const std::string& content, std::string* body) {
  static const std::string kTimeLine = "#\t\t:Aaa Aaa 99 99:99:99 9999 []\n";
  const std::string kConfigLine = "# -config\t config.dat\n";
  std::size_t eol = content.find('\n');
  if (eol == std::string::npos) return ::testing::AssertionFailure() << "no line in: " << content;
  std::string first = content.substr(0, eol + 1);
  if (!vectkit_test::has_shape(first, kTimeLine)) return ::testing::AssertionFailure() << "time line: " << first;
  if (content.compare(eol + 1, kConfigLine.size(), kConfigLine) != 0) {
    return ::testing::AssertionFailure() << "no config line after the time line in: " << content;
  }
  *body = content.substr(eol + 1 + kConfigLine.size());
  return ::testing::AssertionSuccess();
}

// Runs `write`, which writes to /dev/full (opened fine, every write refused) under
// a narrow or a wide name, and checks that exactly one "write failed" report about
// /dev/full reached standard error, with one key wait, and, when `write` hands
// back the writer's bool result, that it is false. (The two reporters space their
// line differently when no program name is set.)
template <class Write>
::testing::AssertionResult ReportsFullDevice(bool wide, Write write) {
  vectkit_test::feed_stdin("abc");
  ::testing::internal::CaptureStderr();
  bool result = false;
  if constexpr (std::is_same_v<decltype(write()), bool>) {
    result = write();
  } else {
    write();
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  if (result) return ::testing::AssertionFailure() << "the writer returned true";
  const std::string want = wide ? "\tError [/dev/full]::[write failed]\n" : "\tError  [/dev/full]::[write failed]\n";
  if (err != want) return ::testing::AssertionFailure() << "stderr: " << err;
  const long unread = vectkit_test::stdin_unread();
  if (unread != 2) return ::testing::AssertionFailure() << "key waits: " << 3 - unread;
  return ::testing::AssertionSuccess();
}

// Runs `reads`, wide-name reads of the missing files `names` in that order, and
// checks that each printed its can't-open line on the console and took one key.
inline ::testing::AssertionResult ReportsMissingFiles(const std::vector<std::string>& names,
                                                      const std::function<void()>& reads) {
  vectkit_test::ConsoleCapture console;
  vectkit_test::feed_stdin(std::string(names.size(), 'k'));
  reads();
  std::string want;
  for (const std::string& name : names) want += "\tfile_open_t can't open [" + name + "]\n";
  if (console.text() != want) return ::testing::AssertionFailure() << "console: " << console.text();
  const long unread = vectkit_test::stdin_unread();
  if (unread != 0) return ::testing::AssertionFailure() << "keys left: " << unread;
  return ::testing::AssertionSuccess();
}

}  // namespace containers_test
