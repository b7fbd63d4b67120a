#include "vectkit/params/param_echo.h"

#include <cstdint>
#include <cwchar>
#include <string>

#include "platform/time_text.h"
#include "platform/wide_stream.h"
#include "vectkit/diag/error_msg.h"
#include "vectkit/params/param_table.h"

namespace vectkit {

namespace {

using vectkit::internal::wide_fprintf;

// The time text comes with the line feed of its standard form; the echo drops it.
// A time that cannot be formatted leaves the text empty, and the empty text is what
// the echo writes.
struct TimeText {
  wchar_t text[1024];
  explicit TimeText(std::int64_t t) {
    text[0] = L'\0';
    vectkit::internal::time_text_t(text, 1024, t);
    std::size_t n = std::wcslen(text);
    if (n > 0) text[n - 1] = L'\0';
  }
};

// Names and values can come from the command line or a configuration file, and
// one holding a line end would end its comment line: the text after it would be
// read back as data by the file's readers, or start a false record in a log. So
// the echo writes every unit that would reach the file as CR or LF as a blank.
// On a byte stream and on a UTF-16 one alike only U+000A and U+000D arrive as
// line ends. The table keeps the text as it was set.
std::wstring one_line(const wchar_t* text) {
  std::wstring out(text);
  for (wchar_t& c : out) {
    if (c == L'\n' || c == L'\r') c = L' ';
  }
  return out;
}

}  // namespace

void put_param_header(std::FILE* fp) {
  TimeText when(vectkit::internal::time_for_outputs());
  wide_fprintf(fp, L"#\t\t:%ls [%ls]\n", when.text, one_line(prog_name_t).c_str());
  for (int i = 2; i < param_count; ++i) {
    wide_fprintf(fp, L"# -%ls\t %ls\n", one_line(param_name_t[i]).c_str(), one_line(param_value_t[i]).c_str());
  }
}

void put_param_line(std::FILE* fp) {
  TimeText when(vectkit::internal::time_now());
  wide_fprintf(fp, L"[%ls]::\t", when.text);
  for (int i = 2; i < param_count; ++i) {
    wide_fprintf(fp, L"[%ls]\t%ls\t", one_line(param_name_t[i]).c_str(), one_line(param_value_t[i]).c_str());
  }
}

}  // namespace vectkit
