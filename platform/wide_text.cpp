/*
 * Converts between bytes and wide units so that any byte string survives the trip to units and
 * back. Decoding takes one sequence at a time: valid UTF-8 gives one unit or a surrogate pair, and
 * a byte that fits no sequence gives a unit from 0xFF80 up. Encoding turns those units back into
 * single bytes and the rest into UTF-8, so both directions must agree on that range. The two
 * copies at the top go character by character and cut the text to the buffer.
 */
#include "platform/wide_text.h"

namespace vectkit::internal {

std::size_t widen_text(wchar_t* dst, std::size_t cap, const char* src) {
  std::size_t n = 0;
  while (n + 1 < cap && src[n] != '\0') {
    dst[n] = widen_char(src[n]);
    ++n;
  }
  // Written even when src is empty, so cap must be at least 1.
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

// ---- bytes and units ----------------------------------------------------------

namespace {

constexpr std::uint32_t kFirstByteUnit = 0xFF80;  // units from here up stand for bytes

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
bool is_high(std::uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low(std::uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

wchar_t byte_unit(unsigned char b) { return static_cast<wchar_t>(0xFF00u | b); }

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

}  // namespace

std::size_t sequence_length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

std::size_t decode_sequence(const unsigned char* s, std::size_t n, wchar_t units[2], std::size_t* count) {
  *count = 1;
  const unsigned char lead = s[0];
  if (lead < 0x80) {
    units[0] = static_cast<wchar_t>(lead);
    return 1;
  }
  // The answer for every later return of 1: only the lead is used up, and the next call starts at
  // the byte after it.
  units[0] = byte_unit(lead);
  const std::size_t length = sequence_length(lead);
  if (length == 1 || n < length) return 1;
  // Keeps the lead's payload bits: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
  std::uint32_t v = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (!is_continuation(s[i])) return 1;
    v = (v << 6) | (s[i] & 0x3Fu);
  }
  // Smallest value each length may carry; E0 80 80 gives 0, below 0x800, and is refused as
  // overlong.
  static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (v < kLeast[length] || v > 0x10FFFF) return 1;
  // Code points from U+FF80 to U+FFFF would be written back as one byte, so EF BE 80 stays three
  // byte units, 0xFFEF, 0xFFBE and 0xFF80.
  if ((v >= 0xD800 && v <= 0xDFFF) || (v >= kFirstByteUnit && v <= 0xFFFF)) return 1;
  if (v < 0x10000) {
    units[0] = static_cast<wchar_t>(v);
  } else {
    // U+1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00.
    v -= 0x10000;
    units[0] = static_cast<wchar_t>(0xD800u + (v >> 10));
    units[1] = static_cast<wchar_t>(0xDC00u + (v & 0x3FFu));
    *count = 2;
  }
  return length;
}

std::wstring units_of_bytes(const char* bytes, std::size_t n) {
  std::wstring out;
  // Enough for any input, as no sequence gives more units than it has bytes.
  out.reserve(n);
  const auto* s = reinterpret_cast<const unsigned char*>(bytes);
  std::size_t at = 0;
  while (at < n) {
    wchar_t units[2];
    std::size_t count = 0;
    at += decode_sequence(s + at, n - at, units, &count);
    out.append(units, count);
  }
  return out;
}

void append_bytes_of_units(std::string& out, const wchar_t* units, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const auto u = static_cast<std::uint32_t>(units[i]);
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u >= kFirstByteUnit && u <= 0xFFFF) {
      out += static_cast<char>(u & 0xFF);
    } else if (is_high(u) && i + 1 < n && is_low(static_cast<std::uint32_t>(units[i + 1]))) {
      const auto lo = static_cast<std::uint32_t>(units[++i]);
      put_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
    } else if (u <= 0x10FFFF) {
      // An unpaired surrogate lands here too; its three bytes decode as three byte units, not as
      // the surrogate.
      put_utf8(out, u);
    } else {
      put_utf8(out, 0xFFFD);
    }
  }
}

}  // namespace vectkit::internal
