#include "vectkit/strings/str_cut.h"

#include <cstring>

namespace vectkit {

const char* skip_blanks(const char* s) {
  while (*s == ' ' || *s == '\t') ++s;
  return s;
}

char* skip_blanks(char* s) {
  while (*s == ' ' || *s == '\t') ++s;
  return s;
}

char* cut_at(char* s, char c) {
  // strchr would also find the terminator itself when c is NUL; a NUL "cut" would
  // then hand back the byte past the string.
  if (c == '\0') return nullptr;
  char* at = std::strchr(s, c);
  if (at == nullptr) return nullptr;
  *at = '\0';
  return at + 1;
}

}  // namespace vectkit
