#include "vectkit/strings/str_dup.h"

#include <cstdint>
#include <cstring>
#include <cwchar>

#include "vectkit/diag/safe_alloc.h"

namespace vectkit {

char* str_dup(const char* s) {
  std::size_t n = std::strlen(s);
  char* copy = new char[n + 1];
  std::memcpy(copy, s, n + 1);
  return copy;
}

wchar_t* str_dup_t(const wchar_t* s) {
  std::size_t n = std::wcslen(s);
  wchar_t* copy = new wchar_t[n + 1];
  std::wmemcpy(copy, s, n + 1);
  return copy;
}

char* str_dup_n(std::size_t n, const char* s) {
  // Counted up to n only: `s` need not be terminated within its first n bytes. The
  // block holds what is copied, so no n (SIZE_MAX included) can make it too small.
  std::size_t k = 0;
  while (k < n && s[k] != '\0') ++k;
  char* copy = new char[k + 1];
  std::memcpy(copy, s, k);
  copy[k] = '\0';
  return copy;
}

char* str_append(char* s, const char* text) {
  std::size_t old_len = s != nullptr ? std::strlen(s) : 0;
  std::size_t add = std::strlen(text);
  std::size_t need = old_len + add + 1;
  // safe_realloc counts in signed 32 bits. A size past that cannot be asked for as
  // it is; -1 is the request no heap grants, so safe_realloc reports it and refuses.
  std::int32_t request = need > static_cast<std::size_t>(INT32_MAX) ? -1 : static_cast<std::int32_t>(need);
  // `text` may be `s` itself or a tail of it, which the reallocation can move.
  const auto at = reinterpret_cast<std::uintptr_t>(text);
  const auto base = reinterpret_cast<std::uintptr_t>(s);
  const bool inside = s != nullptr && at >= base && at <= base + old_len;
  char* grown = static_cast<char*>(safe_realloc(s, request));
  if (grown == nullptr) return s;
  if (inside) text = grown + (at - base);
  std::memmove(grown + old_len, text, add + 1);
  return grown;
}

}  // namespace vectkit
