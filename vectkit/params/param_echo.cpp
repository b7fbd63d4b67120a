#include "vectkit/params/param_echo.h"

#include <cwchar>

#include "vectkit/diag/error_msg.h"
#include "vectkit/params/param_table.h"
#include "vectkit/platform/time_text.h"
#include "vectkit/platform/wide_stream.h"

namespace {

using vectkit::internal::wide_fprintf;

// The time text comes with the line feed of its standard form; the echo drops it.
// A time that cannot be formatted leaves the text empty, and the empty text is what
// the echo writes.
struct TimeText {
  wchar_t text[1024];
  TimeText() {
    text[0] = L'\0';
    vectkit::internal::time_text_t(text, 1024, vectkit::internal::time_now());
    std::size_t n = std::wcslen(text);
    if (n > 0) text[n - 1] = L'\0';
  }
};

}  // namespace

void put_param_header(std::FILE* fp) {
  TimeText when;
  wide_fprintf(fp, L"#\t\t:%ls [%ls]\n", when.text, prog_name_t);
  for (int i = 2; i < param_count; ++i) wide_fprintf(fp, L"# -%ls\t %ls\n", param_name_t[i], param_value_t[i]);
}

void put_param_line(std::FILE* fp) {
  TimeText when;
  wide_fprintf(fp, L"[%ls]::\t", when.text);
  for (int i = 2; i < param_count; ++i) wide_fprintf(fp, L"[%ls]\t%ls\t", param_name_t[i], param_value_t[i]);
}
