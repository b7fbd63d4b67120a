#include "vectkit/strings/wide_string.h"

#include <climits>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/wide_stream.h"
#include "platform/wide_text.h"

namespace vectkit {

namespace {

using vectkit::internal::wide_getc;

// The working area of every reader: kStringMax units and the NUL.
using Area = wchar_t[kStringMax + 1];

// The text of `s` as far as its NUL, never past its num units: a string assigned
// from raw units need not hold a NUL.
std::size_t text_length(const String& s) {
  std::size_t n = 0;
  while (n < s.num && s.vec[n] != 0) ++n;
  return n;
}

// ---------------------------------------------------------------------------
// Stream reads

// One unit with comments folded away: a '#' and everything after it up to a line
// feed, carriage return or end of input read as that ending unit. The tokenizer's
// get_char_t does the same one layer up; strings/ cannot call it.
std::wint_t read_char(std::FILE* fp) {
  std::wint_t c = wide_getc(fp);
  if (c != L'#') return c;
  do {
    c = wide_getc(fp);
  } while (c != L'\n' && c != L'\r' && c != WEOF);
  return c;
}

bool skipped_in_stream(std::wint_t c) {
  return c == 0 || c == L'\t' || c == L'\n' || c == L'\r' || c == L' ' || c == L',' || c == L';';
}
bool ends_stream_word(std::wint_t c) {
  return c == L' ' || c == L'\t' || c == L',' || c == L'\n' || c == L'\r' || c == WEOF;
}
bool ends_line(std::wint_t c) { return c == L'\n' || c == L'\r' || c == 0 || c == WEOF; }

// The first unit that is not skipped before a word or line; WEOF at end of input.
std::wint_t skip_to_text(std::FILE* fp) {
  std::wint_t c;
  do {
    c = read_char(fp);
  } while (skipped_in_stream(c));
  return c;
}

// ---------------------------------------------------------------------------
// Memory reads

bool skipped_in_memory(wchar_t c) {
  return c == L'\t' || c == L'\n' || c == L'\r' || c == L' ' || c == L',' || c == L';';
}
bool ends_memory_word(wchar_t c) { return c == L' ' || c == L'\t' || c == L',' || c == L'\n' || c == L'\r' || c == 0; }

// Reads the word at `at` of `text` (`end` is its NUL) into `area`, terminated, and
// its kept length into `*kept`. Returns the position of the unit that ended the
// word, never past `end`.
const wchar_t* scan_word(const wchar_t* at, const wchar_t* end, wchar_t* area, std::size_t* kept) {
  while (at < end && skipped_in_memory(*at)) ++at;
  std::size_t n = 0;
  if (at < end && *at == L'"') {
    // The text between the quotes is the word; what follows the closing quote up
    // to the word's end is passed over, so the walk lands on the separator.
    ++at;
    while (at < end && *at != L'"' && *at != L'\n' && *at != L'\r') {
      if (n < kStringMax) area[n++] = *at;
      ++at;
    }
    if (at < end && *at == L'"') ++at;
    while (at < end && !ends_memory_word(*at)) ++at;
  } else {
    // Past kStringMax the word is counted but not kept.
    while (at < end && !ends_memory_word(*at)) {
      if (n < kStringMax) area[n++] = *at;
      ++at;
    }
  }
  area[n] = 0;
  *kept = n;
  return at;
}

}  // namespace

// ---------------------------------------------------------------------------
// Life cycle

String& String::reset() {
  num = 0;
  vec = nullptr;
  return *this;
}

String& String::alloc(std::uint32_t n) {
  num = n;
  vec = n == 0 ? nullptr : new wchar_t[n];
  return *this;
}

String& String::dispose() {
  delete[] vec;
  return reset();
}

// ---------------------------------------------------------------------------
// Conversions

std::uint32_t String::to_narrow(char* dst) const {
  for (std::uint32_t i = 0; i < num; ++i) dst[i] = vectkit::internal::narrow_char(vec[i]);
  return num;
}

int String::to_int() const {
  const std::wstring text(vec == nullptr ? L"" : vec, text_length(*this));
  long v = std::wcstol(text.c_str(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

double String::to_double() const {
  const std::wstring text(vec == nullptr ? L"" : vec, text_length(*this));
  return std::wcstod(text.c_str(), nullptr);
}

// ---------------------------------------------------------------------------
// Assignment

void String::assign(std::uint32_t n, const wchar_t* src) {
  alloc(n);
  for (std::uint32_t i = 0; i < n; ++i) vec[i] = src[i];
}

void String::assign(const wchar_t* text) { assign(static_cast<std::uint32_t>(std::wcslen(text) + 1), text); }

void String::assign(const char* text) {
  const std::size_t n = std::strlen(text);
  alloc(static_cast<std::uint32_t>(n + 1));
  vectkit::internal::widen_text(vec, n + 1, text);
}

// ---------------------------------------------------------------------------
// Stream readers

int String::read_line(std::FILE* fp) {
  std::wint_t c = skip_to_text(fp);
  if (c == WEOF) return 0;
  Area area;
  std::size_t n = 0;
  area[n++] = static_cast<wchar_t>(c);
  // The rest of the line is plain data; past the area's end it is read and dropped.
  while (!ends_line(c = wide_getc(fp))) {
    if (n < kStringMax) area[n++] = static_cast<wchar_t>(c);
  }
  area[n] = 0;
  assign(static_cast<std::uint32_t>(n + 1), area);
  return static_cast<int>(n + 1);
}

int String::read_word(std::FILE* fp) {
  std::wint_t c = skip_to_text(fp);
  if (c == WEOF) return 0;
  Area area;
  std::size_t n = 0;
  if (c == L'"') {
    // A CR ends the quote as a line feed does: in a CR LF file it is the line end.
    while ((c = read_char(fp)) != L'"' && c != L'\n' && c != L'\r' && c != WEOF) {
      if (n < kStringMax) area[n++] = static_cast<wchar_t>(c);
    }
  } else {
    area[n++] = static_cast<wchar_t>(c);
  }
  // An unclosed quote that met the end of input has ended the word too.
  if (c != WEOF) {
    while (!ends_stream_word(c = read_char(fp))) {
      if (n < kStringMax) area[n++] = static_cast<wchar_t>(c);
    }
  }
  area[n] = 0;
  // A NUL read inside the word ends its text there.
  assign(area);
  return static_cast<int>(num - 1);
}

// ---------------------------------------------------------------------------
// Memory readers

int String::next_word(const String& line) { return next_word_at(line, 0); }

int String::next_word_at(const String& line, int pos) {
  const std::size_t length = text_length(line);
  const std::size_t from = pos < 0 ? 0 : static_cast<std::size_t>(pos);
  if (from >= length) {
    assign(L"");
    return 0;
  }
  Area area;
  const wchar_t* start = line.vec + from;
  std::size_t kept = 0;
  const wchar_t* after = scan_word(start, line.vec + length, area, &kept);
  assign(static_cast<std::uint32_t>(kept + 1), area);
  return static_cast<int>(after - start);
}

}  // namespace vectkit
