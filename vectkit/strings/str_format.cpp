#include "vectkit/strings/str_format.h"

#include <cstdio>

#include "platform/wide_text.h"

namespace vectkit {

namespace {

// snprintf reports the length the whole text would have had; the caller wants the
// length that is actually in the buffer.
int kept(int wanted, std::size_t size) {
  if (wanted < 0 || size == 0) return 0;
  std::size_t room = size - 1;
  return static_cast<std::size_t>(wanted) < room ? wanted : static_cast<int>(room);
}

}  // namespace

int int_to_text(char* buf, std::size_t size, int value) { return kept(std::snprintf(buf, size, "%d", value), size); }

int int_to_text_t(wchar_t* buf, std::size_t size, int value) {
  // swprintf leaves a buffer that is too small undefined, so the digits are made
  // narrow (an int needs at most 11 characters) and widened in with the cut.
  if (size == 0) return 0;
  char digits[16];
  if (std::snprintf(digits, sizeof digits, "%d", value) < 0) digits[0] = '\0';
  return static_cast<int>(vectkit::internal::widen_text(buf, size, digits));
}

int double_to_text(char* buf, std::size_t size, double value) {
  return kept(std::snprintf(buf, size, "%f", value), size);
}

int pointer_to_text(char* buf, std::size_t size, const void* value) {
  return kept(std::snprintf(buf, size, "%p", value), size);
}

}  // namespace vectkit
