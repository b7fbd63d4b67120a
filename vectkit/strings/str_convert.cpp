#include "vectkit/strings/str_convert.h"

#include <cstdint>
#include <cstdlib>
#include <cwchar>

#include "platform/wide_text.h"
#include "vectkit/diag/error_msg.h"

namespace vectkit {

using vectkit::internal::narrow_text;
using vectkit::internal::widen_text;

// The callers promise room for the whole source, so the copy is not cut: SIZE_MAX
// as the capacity lets the shared width rule run to the terminator.
char* copy_to_narrow(char* dst, const wchar_t* src) {
  narrow_text(dst, SIZE_MAX, src);
  return dst;
}

std::size_t copy_to_wide(wchar_t* dst, const char* src) { return widen_text(dst, SIZE_MAX, src); }

double wcs_to_double(const wchar_t* text) {
  constexpr std::size_t kBuffer = 1024;
  char narrow[kBuffer];
  std::size_t n = narrow_text(narrow, kBuffer, text);
  if (n == kBuffer - 1 && text[n] != L'\0') {
    error_msg2("wcs_to_double", "text longer than 1023 characters, cut.");
  }
  return std::atof(narrow);
}

}  // namespace vectkit
