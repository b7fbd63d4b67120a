// Fuzzes every reader of the tokenizer over arbitrary bytes. Beyond the sanitizers'
// own checks it holds the readers to their limits (terms of at most 4095 units,
// lines of at most 8195, cursors that never pass the NUL, progress on every call)
// and to the agreement of the two widths: on a byte stream the wide readers take
// the units the bytes decode to (platform/wide_text.h), so each wide piece written
// back as bytes must be what its narrow twin returns, or, where a piece reached its
// limit in either width, the narrow piece must begin it (the limits count units in
// one width and bytes in the other). The one unit the line readers skip in a wide
// stream only is U+FEFF, which a byte stream holds as EF BB BF: over an input
// that holds those bytes the line readers are held to their limits alone.
//
// The wide readers also read the input as the wide files the toolkit writes: a
// UTF-16LE binary stream (two bytes a unit, a lone last byte dropped), once as it
// is and once behind a byte-order mark. There the narrow readers are the reference
// over one stand-in byte per unit (see stand_in), and each wide piece, turned into
// stand-ins, must be the narrow piece.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/wide_stream.h"
#include "platform/wide_text.h"
#include "vectkit/textin/tokenizer.h"

using namespace vectkit;

namespace {

using vectkit_fuzz::MemStream;

std::string bytes_of(const wchar_t* s) {
  std::string out;
  vectkit::internal::append_bytes_of_units(out, s, std::wcslen(s));
  return out;
}

bool is_separator(unsigned c) { return c == ' ' || c == '\t' || c == ',' || c == '\n' || c == '\r'; }

// Stream readers of both widths side by side; `read` and `read_t` return heap
// copies or null at end of input.
// The pieces of one stream reader to the end of input, each within `longest`.
template <typename Piece, typename Length>
void drain(const unsigned char* data, std::size_t size, Piece* (*read)(std::FILE*), Length length,
           std::size_t longest) {
  MemStream in(data, size);
  if (in.get() == nullptr) return;
  for (std::size_t calls = 0;; ++calls) {
    FUZZ_CHECK(calls <= size);
    Piece* piece = read(in.get());
    if (piece == nullptr) break;
    FUZZ_CHECK(length(piece) <= longest);
    delete[] piece;
  }
  FUZZ_CHECK(read(in.get()) == nullptr);
}

// Stream readers of both widths side by side; `read` and `read_t` return heap
// copies or null at end of input.
void compare_stream_readers(const unsigned char* data, std::size_t size, char* (*read)(std::FILE*),
                            wchar_t* (*read_t)(std::FILE*), std::size_t longest, bool side_by_side) {
  if (!side_by_side) {
    drain(
        data, size, read, [](const char* p) { return std::strlen(p); }, longest);
    drain(
        data, size, read_t, [](const wchar_t* p) { return std::wcslen(p); }, longest);
    return;
  }
  MemStream narrow(data, size);
  MemStream wide(data, size);
  if (narrow.get() == nullptr) return;
  for (std::size_t calls = 0;; ++calls) {
    FUZZ_CHECK(calls <= size);  // every piece consumes at least one byte
    char* piece = read(narrow.get());
    wchar_t* piece_t = read_t(wide.get());
    FUZZ_CHECK((piece == nullptr) == (piece_t == nullptr));
    if (piece == nullptr) break;
    const std::size_t n = std::strlen(piece);
    FUZZ_CHECK(n <= longest && std::wcslen(piece_t) <= longest);
    const std::string written = bytes_of(piece_t);
    if (n < longest && std::wcslen(piece_t) < longest) {
      FUZZ_CHECK(written == piece);
    } else {
      FUZZ_CHECK(written.compare(0, n, piece) == 0);
    }
    delete[] piece;
    delete[] piece_t;
  }
  // End of input stays end of input.
  FUZZ_CHECK(read(narrow.get()) == nullptr);
  FUZZ_CHECK(read_t(wide.get()) == nullptr);
}

void characters(const unsigned char* data, std::size_t size) {
  MemStream narrow(data, size);
  MemStream wide(data, size);
  if (narrow.get() == nullptr) return;
  // A comment folds to its line end, which is ASCII in both widths, so the wide
  // characters are the narrow ones decoded.
  std::string chars;
  for (int c; (c = get_char(narrow.get())) != EOF;) {
    FUZZ_CHECK(c != '#' && c >= 0 && c <= 255);
    chars += static_cast<char>(c);
    FUZZ_CHECK(chars.size() <= size);
  }
  std::wstring units;
  for (wint_t w; (w = get_char_t(wide.get())) != WEOF;) {
    FUZZ_CHECK(w <= 0xFFFF);
    units += static_cast<wchar_t>(w);
    FUZZ_CHECK(units.size() <= size);
  }
  FUZZ_CHECK(units == vectkit::internal::units_of_bytes(chars.data(), chars.size()));
}

// The string scanners over the input up to its first NUL (narrow) and over the
// input taken as UTF-16LE units (wide), so every unit value, 0xFFFF included, occurs.
template <typename Char>
void string_scanners(const std::basic_string<Char>& text, Char* (*first)(const Char*), Char* (*next)(const Char**),
                     const Char* (*pnt)(Char**, const Char*)) {
  const Char* begin = text.c_str();
  const Char* end = begin + text.size();  // the NUL

  Char* head = first(begin);
  const Char* cursor = begin;
  const Char* pos = begin;
  bool first_piece = true;
  for (std::size_t calls = 0;; ++calls) {
    FUZZ_CHECK(calls <= text.size() + 1);
    Char* by_cursor = next(&cursor);
    FUZZ_CHECK(cursor >= begin && cursor <= end);
    if (by_cursor == nullptr) {
      FUZZ_CHECK(cursor == end);
      break;
    }
    std::size_t n = std::char_traits<Char>::length(by_cursor);
    FUZZ_CHECK(n <= static_cast<std::size_t>(kTermMax));
    for (std::size_t i = 0; i < n; ++i) FUZZ_CHECK(!is_separator(static_cast<unsigned>(by_cursor[i])));
    delete[] by_cursor;
  }
  for (std::size_t calls = 0;; ++calls) {
    FUZZ_CHECK(calls <= text.size() + 1);
    Char* term = nullptr;
    const Char* after = pnt(&term, pos);
    if (after == nullptr) {
      FUZZ_CHECK(term == nullptr);
      break;
    }
    FUZZ_CHECK(after > pos && after <= end);
    FUZZ_CHECK(std::char_traits<Char>::length(term) <= static_cast<std::size_t>(kTermMax));
    if (first_piece) {
      // The first term of the string and the first positioned term are one term.
      FUZZ_CHECK(head != nullptr && std::basic_string<Char>(head) == term);
      first_piece = false;
    }
    delete[] term;
    pos = after;
  }
  if (first_piece) FUZZ_CHECK(head == nullptr);
  delete[] head;
}

// ---------------------------------------------------------------------------
// UTF-16LE binary streams

std::string binary_file;  // where each input is written as a wide file

// The byte that stands for the unit `u` to the narrow readers: ASCII as itself,
// every other unit as a byte from 0x80 up, which every reader takes as data. The
// byte-order mark is data too, except before a line, where get_line_t skips it as
// get_line skips a blank: for the line readers it stands in as a blank.
unsigned char stand_in(unsigned u, bool for_lines) {
  if (u < 0x80) return static_cast<unsigned char>(u);
  if (for_lines && u == 0xFEFF) return ' ';
  return static_cast<unsigned char>(0x80 | (u & 0x7F));
}

std::string stand_ins(const std::vector<unsigned>& units, bool for_lines) {
  std::string out;
  for (unsigned u : units) out += static_cast<char>(stand_in(u, for_lines));
  return out;
}

std::string stand_ins(const wchar_t* piece, bool for_lines) {
  std::vector<unsigned> units;
  for (; *piece != L'\0'; ++piece) units.push_back(static_cast<unsigned>(*piece));
  return stand_ins(units, for_lines);
}

// A wide binary stream over the file made of `bytes`.
std::FILE* open_binary(const std::string& bytes) {
  std::FILE* out = std::fopen(binary_file.c_str(), "wb");
  FUZZ_CHECK(out != nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  FUZZ_CHECK(std::fclose(out) == 0);
  std::FILE* in = vectkit::internal::open_wide_stream(binary_file.c_str(), "rb");
  FUZZ_CHECK(in != nullptr && vectkit::internal::wide_binary(in));
  return in;
}

template <typename Read, typename ReadT>
void compare_binary_readers(const std::string& bytes, const std::vector<unsigned>& units, Read read, ReadT read_t,
                            std::size_t longest, bool for_lines) {
  const std::string narrow_bytes = stand_ins(units, for_lines);
  MemStream narrow(reinterpret_cast<const unsigned char*>(narrow_bytes.data()), narrow_bytes.size());
  std::FILE* wide = open_binary(bytes);
  for (std::size_t calls = 0;; ++calls) {
    FUZZ_CHECK(calls <= units.size());
    char* piece = narrow.get() != nullptr ? read(narrow.get()) : nullptr;
    wchar_t* piece_t = read_t(wide);
    FUZZ_CHECK((piece == nullptr) == (piece_t == nullptr));
    if (piece == nullptr) break;
    FUZZ_CHECK(std::wcslen(piece_t) <= longest);
    FUZZ_CHECK(stand_ins(piece_t, for_lines) == piece);
    delete[] piece;
    delete[] piece_t;
  }
  FUZZ_CHECK(read_t(wide) == nullptr);
  std::fclose(wide);
}

void binary_characters(const std::string& bytes, const std::vector<unsigned>& units) {
  std::FILE* wide = open_binary(bytes);
  // The comment rule over the units themselves: a '#' and what follows it up to a
  // line end or the end of input is read as that line end alone.
  std::size_t at = 0;
  for (;;) {
    wint_t w = get_char_t(wide);
    if (at < units.size() && units[at] == '#') {
      while (at < units.size() && units[at] != '\n' && units[at] != '\r') ++at;
    }
    if (at == units.size()) {
      FUZZ_CHECK(w == WEOF);
      break;
    }
    FUZZ_CHECK(w == units[at]);
    ++at;
  }
  std::fclose(wide);
}

void binary_stream(const unsigned char* data, std::size_t size, bool with_bom) {
  std::string bytes = with_bom ? "\xFF\xFE" : "";
  bytes.append(reinterpret_cast<const char*>(data), size);
  std::vector<unsigned> units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto lo = static_cast<unsigned char>(bytes[i]);
    const auto hi = static_cast<unsigned char>(bytes[i + 1]);
    units.push_back(lo | (static_cast<unsigned>(hi) << 8));
  }
  binary_characters(bytes, units);
  compare_binary_readers(bytes, units, get_term, get_term_t, kTermMax, false);
  compare_binary_readers(bytes, units, get_line, get_line_t, kLineMax, true);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vectkit_fuzz::quiet_stdin();
  binary_file = vectkit_fuzz::scratch_dir("vectkit-tokenizer") + "/wide.bin";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  characters(data, size);
  const std::string input(reinterpret_cast<const char*>(data), size);
  compare_stream_readers(data, size, get_term, get_term_t, kTermMax, true);
  compare_stream_readers(data, size, get_line, get_line_t, kLineMax, input.find("\xEF\xBB\xBF") == std::string::npos);

  std::string narrow(reinterpret_cast<const char*>(data), size);
  narrow = narrow.c_str();  // up to the first NUL, as a C string ends
  string_scanners<char>(narrow, first_term, next_term, term_pnt);

  std::wstring wide;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    wchar_t unit = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    if (unit == 0) break;
    wide.push_back(unit);
  }
  string_scanners<wchar_t>(wide, first_term_t, next_term_t, term_pnt_t);

  binary_stream(data, size, false);
  binary_stream(data, size, true);
  return 0;
}
