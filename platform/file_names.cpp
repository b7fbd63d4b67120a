/*
 * Turns toolkit file names into the byte paths this platform opens. Wide text is first encoded
 * unit by unit in bytes_of, and path_of then swaps the separators in the resulting bytes; narrow
 * names need only the swap.
 */
#include "platform/file_names.h"

#include <cstdint>

namespace vectkit::internal {
namespace {

// Picks the shortest form for the value: 0xE9 takes two bytes, C3 A9. Surrogate values are not
// refused, so a lone D800 comes out as ED A0 80.
void put_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool is_high(std::uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low(std::uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

void slashes_for_backslashes(std::string& path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
}

}  // namespace

std::string bytes_of(const wchar_t* text) {
  std::string out;
  for (const wchar_t* p = text; *p != L'\0'; ++p) {
    std::uint32_t u = static_cast<std::uint32_t>(*p);
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u >= 0xFF80 && u <= 0xFFFF) {
      out += static_cast<char>(u & 0xFF);
    } else if (is_high(u) && is_low(static_cast<std::uint32_t>(p[1]))) {
      // Reading p[1] stays inside the text, since p is not at the terminator. The pair D83D DE00
      // gives 0x1F600, and the extra step of p keeps the low half from being written again.
      std::uint32_t lo = static_cast<std::uint32_t>(p[1]);
      put_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
      ++p;
    } else if (u <= 0x10FFFF) {
      put_utf8(out, u);
    } else {
      put_utf8(out, 0xFFFD);
    }
  }
  return out;
}

std::string path_of(const char* name) {
  std::string path = name;
  slashes_for_backslashes(path);
  return path;
}

std::string path_of(const wchar_t* name) {
  std::string path = bytes_of(name);
  slashes_for_backslashes(path);
  return path;
}

}  // namespace vectkit::internal
