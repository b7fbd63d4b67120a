#include "vectkit/params/param_echo.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "vectkit/diag/error_msg.h"
#include "vectkit/params/param_table.h"
#include "vectkit/platform/time_text.h"
#include "vectkit/platform/wide_stream.h"

namespace {

// The time as the echo writes it: the 24-character text without its line feed.
std::string time_now_text() {
  char buf[vectkit::internal::kTimeTextSize];
  vectkit::internal::time_text(buf, sizeof buf, vectkit::internal::time_now());
  buf[std::strlen(buf) - 1] = '\0';
  return buf;
}

// What `write` puts into a fresh file opened with `mode`, and the time text of the
// second it ran in (the clock may tick during the write: then the text that was
// written is taken, if it is either of the two).
struct Written {
  std::string content;
  std::string when;
};

template <typename Write>
Written write_to_file(Write write, const char* mode = "w") {
  vectkit_test::ScratchDir dir;
  std::string before = time_now_text();
  std::FILE* fp = vectkit::internal::open_wide_stream("out.txt", mode);
  write(fp);
  std::fclose(fp);
  std::string after = time_now_text();
  Written w{vectkit_test::read_file("out.txt"), before};
  if (before != after && w.content.find(after) != std::string::npos) w.when = after;
  return w;
}

void set_prog_name_t(const wchar_t* name) { std::wcscpy(prog_name_t, name); }

TEST(ParamHeader, DefaultsGiveTheTimeLineAndTheConfigLine) {
  set_prog_name_t(L"run.exe");
  Written w = write_to_file(put_param_header);
  ASSERT_EQ(w.when.size(), 24u);
  std::string expected = "#\t\t:";
  expected.append(w.when).append(" [run.exe]\n# -config\t config.dat\n");
  EXPECT_EQ(w.content, expected);
}

TEST(ParamHeader, AddedParametersFollowConfigInTableOrder) {
  set_prog_name_t(L"run.exe");
  set_param("rate", "16000");
  set_param_t(L"frame", L"0.025");
  set_param("config", "other.cfg");  // changing a value keeps its place
  Written w = write_to_file(put_param_header);
  std::string expected = "#\t\t:";
  expected.append(w.when).append(" [run.exe]\n# -config\t other.cfg\n# -rate\t 16000\n# -frame\t 0.025\n");
  EXPECT_EQ(w.content, expected);
}

TEST(ParamHeader, NoWideProgramNameLeavesTheBracketsEmpty) {
  std::strcpy(prog_name, "narrow.exe");  // only a narrow parser ran
  Written w = write_to_file(put_param_header);
  std::string expected = "#\t\t:";
  expected.append(w.when).append(" []\n# -config\t config.dat\n");
  EXPECT_EQ(w.content, expected);
}

TEST(ParamHeader, IsWideTextOnAWideBinaryStream) {
  set_prog_name_t(L"r\u00E9.exe");
  Written w = write_to_file(put_param_header, "wb");
  std::string text = "#\t\t:";
  text.append(w.when).append(" [r\xE9.exe]\n# -config\t config.dat\n");
  std::string expected;
  for (char c : text) expected.append(1, c).append(1, '\0');  // UTF-16LE of Latin-1 text
  EXPECT_EQ(w.content, expected);
}

TEST(ParamLine, EchoesTheSameOnOneLineWithoutALineFeed) {
  set_param("rate", "16000");
  Written w = write_to_file(put_param_line);
  std::string expected = "[";
  expected.append(w.when).append("]::\t[config]\tconfig.dat\t[rate]\t16000\t");
  EXPECT_EQ(w.content, expected);
}

}  // namespace
