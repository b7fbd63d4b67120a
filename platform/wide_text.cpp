/*
 * Copies one character at a time until the source ends or one slot remains.
 */
#include "platform/wide_text.h"

namespace vectkit::internal {

std::size_t widen_text(wchar_t* dst, std::size_t cap, const char* src) {
  std::size_t n = 0;
  // With cap 4, n stops at 3 and dst[3] takes the terminator.
  while (n + 1 < cap && src[n] != '\0') {
    dst[n] = widen_char(src[n]);
    ++n;
  }
  dst[n] = L'\0';
  return n;
}

std::size_t narrow_text(char* dst, std::size_t cap, const wchar_t* src) {
  std::size_t n = 0;
  while (n + 1 < cap && src[n] != L'\0') {
    dst[n] = narrow_char(src[n]);
    ++n;
  }
  dst[n] = '\0';
  return n;
}

}  // namespace vectkit::internal
