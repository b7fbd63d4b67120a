// The toolkit's one rule for moving text between its two widths. No code page is
// involved anywhere: a byte widens as a signed char, so bytes 0x80..0xFF become the
// units 0xFF80..0xFFFF, and a unit narrows to its low byte. Every wide value the
// toolkit makes itself therefore stays in the 16-bit range, although wchar_t is 32
// bits wide here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vectkit::internal {

inline wchar_t widen_char(char c) {
  return static_cast<wchar_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<signed char>(c))));
}

inline char narrow_char(wchar_t w) {
  return static_cast<char>(static_cast<unsigned char>(static_cast<std::uint32_t>(w) & 0xFFu));
}

// Copies `src` into `dst`, widening each byte, cut to `cap` - 1 units and always
// terminated (`cap` must be at least 1). Returns the number of units written.
std::size_t widen_text(wchar_t* dst, std::size_t cap, const char* src);

// Copies `src` into `dst`, narrowing each unit, cut to `cap` - 1 bytes and always
// terminated (`cap` must be at least 1). Returns the number of bytes written.
std::size_t narrow_text(char* dst, std::size_t cap, const wchar_t* src);

}  // namespace vectkit::internal
