// The toolkit's two rules for text of its two widths.
//
// In memory, no code page is involved: a byte widens as a signed char, so bytes
// 0x80..0xFF become the units 0xFF80..0xFFFF, and a unit narrows to its low byte
// (widen_char, narrow_char and the text copies below). Every wide value the
// toolkit makes itself therefore stays in the 16-bit range, although wchar_t is 32
// bits wide here.
//
// Where wide units meet bytes of this platform (a text stream, the console, a
// path, a name a directory listing gives back) one rule applies both ways, so
// that units written and read again are the same units and bytes read and written
// again are the same bytes:
//   - bytes to units: a valid UTF-8 sequence becomes its code point, one unit, or
//     for a code point above U+FFFF its UTF-16 surrogate pair; every byte that does
//     not start one becomes 0xFF00 + byte. UTF-8 that could not come back as the
//     same bytes is taken byte by byte too: an encoded surrogate, an overlong
//     form, and the code points U+FF80..U+FFFF, whose units stand for bytes;
//   - units to bytes: a unit below 0x80 is its byte, a unit 0xFF80..0xFFFF its low
//     byte, a surrogate pair the UTF-8 of its code point, every other unit (a lone
//     surrogate included) the UTF-8 of its value; a value above 0xFFFF, which the
//     toolkit never makes, the UTF-8 of the code point up to U+10FFFF, else of
//     U+FFFD.
// So a byte 0xE9 that is not UTF-8 (Latin-1 é) reads as 0xFFE9 and writes back as
// 0xE9, the UTF-8 é reads as 0x00E9, and a widened narrow text writes back as the
// bytes it came from. Only 0x0A and 0x0D give a line-end byte, and only 0x5C and
// 0x2F a backslash or a slash.
//
// Thread-compatible: the functions keep no state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

// ---- bytes and units ----------------------------------------------------------

// How many bytes a sequence that starts with `lead` takes when it is valid: 1 for
// a byte below 0x80, 2 to 4 for a UTF-8 lead, 1 for a byte that starts none.
std::size_t sequence_length(unsigned char lead);

// The units of the sequence at `s`, which holds `n` bytes (n >= 1), by the rule
// above: their number (1 or 2) into `*count`, the units into `units`. Returns the
// number of bytes they stand for: the sequence's length when it is valid and whole
// within `n`, else 1 (the first byte alone).
std::size_t decode_sequence(const unsigned char* s, std::size_t n, wchar_t units[2], std::size_t* count);

// The units of the `n` bytes at `bytes`, by the rule above.
std::wstring units_of_bytes(const char* bytes, std::size_t n);

// Appends the bytes of the `n` units at `units` to `out`, by the rule above. A
// surrogate pair is joined only when both halves are among the `n` units.
void append_bytes_of_units(std::string& out, const wchar_t* units, std::size_t n);

}  // namespace vectkit::internal
