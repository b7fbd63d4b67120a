#include "vectkit/params/param_echo.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include <gtest/gtest.h>

#include "platform/time_text.h"
#include "platform/wide_stream.h"
#include "support/test_support.h"
#include "vectkit/diag/error_msg.h"
#include "vectkit/params/param_table.h"

using namespace vectkit;

namespace {

using vectkit_test::time_now_text;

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

// Outputs compared byte for byte across runs fix the header's time; the one-line
// echo of a log keeps the time of the event.
TEST(ParamHeader, SourceDateEpochFixesTheHeaderTimeOnly) {
  setenv("TZ", "UTC", 1);
  tzset();
  setenv("SOURCE_DATE_EPOCH", "1709370307", 1);
  set_prog_name_t(L"run.exe");
  Written w = write_to_file(put_param_header);
  EXPECT_EQ(w.content, "#\t\t:Sat Mar 02 09:05:07 2024 [run.exe]\n# -config\t config.dat\n");
  Written line = write_to_file(put_param_line);
  EXPECT_EQ(line.content, "[" + line.when + "]::\t[config]\tconfig.dat\t");
  unsetenv("SOURCE_DATE_EPOCH");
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

// `text` as the stream stores it, UTF-16LE or, on a byte stream, with U+010A and
// U+010D (the only units beyond ASCII here) as their UTF-8; each T stands for the
// time text.
std::string stored(const std::wstring& text, const std::string& when, bool utf16) {
  std::wstring full;
  for (wchar_t u : text) {
    if (u == L'T') {
      full.append(when.begin(), when.end());
    } else {
      full.push_back(u);
    }
  }
  std::string out;
  for (wchar_t u : full) {
    const auto v = static_cast<std::uint32_t>(u);
    if (utf16) {
      out.push_back(static_cast<char>(v & 0xFFu));
      out.push_back(static_cast<char>((v >> 8) & 0xFFu));
    } else if (v == 0x010A || v == 0x010D) {
      out += v == 0x010A ? "\xC4\x8A" : "\xC4\x8D";
    } else {
      out.push_back(static_cast<char>(v));
    }
  }
  return out;
}

// A line end inside a value would end its comment line and hand the rest to the
// file's readers as data. U+010A and U+010D are letters whose low bytes are line
// ends; on either kind of stream they arrive whole, and only U+000A and U+000D
// are line ends.
TEST(ParamEcho, LineEndsInTextAreWrittenAsBlanks) {
  set_prog_name_t(L"a\nb.exe");
  set_param("note", "run\n999");
  set_param_t(L"w\rx", L"1\u010A2\u010D3\r\n4");
  struct Case {
    const char* mode;
    void (*write)(std::FILE*);
    std::wstring expected;  // with T for the time text
  };
  const Case kCases[] = {
      {"w", put_param_header,
       L"#\t\t:T [a b.exe]\n# -config\t config.dat\n# -note\t run 999\n# -w x\t 1\u010A2\u010D3  4\n"},
      {"w", put_param_line, L"[T]::\t[config]\tconfig.dat\t[note]\trun 999\t[w x]\t1\u010A2\u010D3  4\t"},
      {"wb", put_param_header,
       L"#\t\t:T [a b.exe]\n# -config\t config.dat\n# -note\t run 999\n# -w x\t 1\u010A2\u010D3  4\n"},
      {"wb", put_param_line, L"[T]::\t[config]\tconfig.dat\t[note]\trun 999\t[w x]\t1\u010A2\u010D3  4\t"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.mode) + (c.write == put_param_header ? " header" : " line"));
    Written w = write_to_file(c.write, c.mode);
    const std::string expected = stored(c.expected, w.when, c.mode[1] == 'b');
    EXPECT_EQ(w.content, expected);
  }
  // The table keeps the values as they were set.
  const int note = get_param_index("note");
  ASSERT_GE(note, 0);
  EXPECT_STREQ(param_value[note], "run\n999");
  const int wx = get_param_index_t(L"w\rx");
  ASSERT_GE(wx, 0);
  EXPECT_STREQ(param_value_t[wx], L"1\u010A2\u010D3\r\n4");
}

}  // namespace
