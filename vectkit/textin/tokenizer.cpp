#include "vectkit/textin/tokenizer.h"
#include "vectkit/textin/tokenizer_internal.h"

#include <cstddef>

#include "platform/stream_hold.h"
#include "platform/wide_stream.h"
#include "vectkit/diag/error_msg.h"
#include "vectkit/strings/str_dup.h"

namespace vectkit {

namespace {

// The two widths run the same steps; only the stream read, its end value, the unit
// type and the heap copy differ.
struct Narrow {
  using Char = char;
  using Int = int;
  static constexpr Int kEnd = EOF;
  static constexpr bool kSkipsBom = false;
  static constexpr unsigned kTopUnit = 0xFFu;  // ends a term in first_term, term_pnt
  // Every narrow entry point holds the stream (see the end of this file).
  static Int read(std::FILE* fp) { return vectkit::internal::held_getc(fp); }
  static char* copy(const char* s) { return str_dup(s); }
};

struct Wide {
  using Char = wchar_t;
  using Int = wint_t;
  static constexpr Int kEnd = WEOF;
  static constexpr bool kSkipsBom = true;
  static constexpr unsigned kTopUnit = 0xFFFFu;
  static Int read(std::FILE* fp) { return vectkit::internal::wide_getc(fp); }
  static wchar_t* copy(const wchar_t* s) { return str_dup_t(s); }
};

template <typename Int>
bool is_separator(Int c) {
  return c == ' ' || c == '\t' || c == ',' || c == '\n' || c == '\r';
}

// ---------------------------------------------------------------------------
// Characters

// Runs once per character of every file read: forced inline, since at -O2 GCC keeps
// it a call in the term and line loops, which costs a quarter of a file's reading.
template <typename W>
[[gnu::always_inline]] inline typename W::Int read_char(std::FILE* fp) {
  typename W::Int c = W::read(fp);
  if (c != '#') [[likely]]
    return c;
  do {
    c = W::read(fp);
  } while (c != '\n' && c != '\r' && c != W::kEnd);
  return c;
}

// ---------------------------------------------------------------------------
// Stream terms

// A stream term ends at the line end in either form: files written under a text
// mode that turns line feeds into CR LF arrive here with the CR still in them.
template <typename W>
bool ends_stream_term(typename W::Int c) {
  return c == ' ' || c == '\t' || c == ',' || c == '\n' || c == '\r' || c == W::kEnd;
}

// Reads the next term into `buf` (kTermMax + 1 units) and its length into `len`;
// false at end of input. A term longer than the buffer keeps its first kTermMax
// units and the rest of it is read and dropped, as the line readers drop the rest
// of a long line: read as further terms it would turn the tail of a long value
// into settings of its own.
template <typename W>
bool read_term_into(std::FILE* fp, typename W::Char* buf, std::size_t& len) {
  using Char = typename W::Char;
  using Int = typename W::Int;
  std::size_t n = 0;
  Int c;
  do {
    c = read_char<W>(fp);
  } while (is_separator(c));
  if (c == W::kEnd) return false;

  if (c == '"') {
    while ((c = read_char<W>(fp)) != '"' && c != '\n' && c != '\r' && c != W::kEnd) {
      if (n < kTermMax) buf[n++] = static_cast<Char>(c);
    }
    // End of input inside the quote ends the term.
    if (c == W::kEnd) {
      buf[n] = Char{0};
      len = n;
      return true;
    }
  } else {
    buf[n++] = static_cast<Char>(c);
  }
  while (!ends_stream_term<W>(c = read_char<W>(fp))) {
    if (n < kTermMax) buf[n++] = static_cast<Char>(c);
  }
  buf[n] = Char{0};
  len = n;
  return true;
}

template <typename W>
typename W::Char* read_term(std::FILE* fp) {
  typename W::Char buf[kTermMax + 1];
  std::size_t len = 0;
  return read_term_into<W>(fp, buf, len) ? W::copy(buf) : nullptr;
}

// ---------------------------------------------------------------------------
// String terms

template <typename W>
bool ends_string_term(typename W::Char c, bool top_unit_ends) {
  if (c == 0 || c == ' ' || c == '\t' || c == ',' || c == '\n' || c == '\r') return true;
  return top_unit_ends && (static_cast<unsigned>(c) & W::kTopUnit) == W::kTopUnit;
}

// Scans one term from `p` into `buf`. Returns the position after the term and the
// unit that ended it (never past the NUL), or null when only separators are left.
// `cut` tells whether the term went on past kTermMax units.
template <typename W>
const typename W::Char* scan_term(const typename W::Char* p, typename W::Char* buf, bool top_unit_ends, bool& cut) {
  while (is_separator(*p)) ++p;
  if (*p == 0) return nullptr;
  std::size_t n = 0;
  while (!ends_string_term<W>(*p, top_unit_ends) && n < kTermMax) buf[n++] = *p++;
  buf[n] = 0;
  cut = !ends_string_term<W>(*p, top_unit_ends);
  if (*p != 0) ++p;  // the ending unit, or the one dropped at the cut
  return p;
}

template <typename W>
typename W::Char* first_term_of(const typename W::Char* s) {
  typename W::Char buf[kTermMax + 1];
  bool cut = false;
  if (scan_term<W>(s, buf, true, cut) == nullptr) return nullptr;
  return W::copy(buf);
}

template <typename W>
typename W::Char* next_term_of(const typename W::Char** cursor) {
  typename W::Char buf[kTermMax + 1];
  bool cut = false;
  const typename W::Char* after = scan_term<W>(*cursor, buf, false, cut);
  if (after == nullptr) {
    // Only separators were left: step over them so the cursor rests on the NUL.
    while (is_separator(**cursor)) ++*cursor;
    return nullptr;
  }
  *cursor = after;
  return W::copy(buf);
}

template <typename W>
const typename W::Char* term_pnt_of(typename W::Char** term, const typename W::Char* pos) {
  typename W::Char buf[kTermMax + 1];
  bool cut = false;
  const typename W::Char* after = scan_term<W>(pos, buf, true, cut);
  if (after == nullptr) return nullptr;
  if (cut) error_msg("\t\t term_pnt:internal error !!!");
  *term = W::copy(buf);
  return after;
}

// ---------------------------------------------------------------------------
// Lines

template <typename W>
bool ends_line(typename W::Int c) {
  return c == '\n' || c == '\r' || c == 0 || c == W::kEnd;
}

template <typename W>
typename W::Char* read_line(std::FILE* fp, const char* over_run) {
  using Char = typename W::Char;
  using Int = typename W::Int;
  Char buf[kLineMax + 1];
  Int c;
  do {
    c = read_char<W>(fp);
  } while (is_separator(c) || (W::kSkipsBom && c == 0xFEFF));
  if (c == W::kEnd) return nullptr;

  std::size_t n = 0;
  buf[n++] = static_cast<Char>(c);
  // The rest of the line is plain data: a '#' after the first character is kept.
  while (!ends_line<W>(c = W::read(fp))) {
    if (n == kLineMax) {
      // Too long: keep what fits and drop the rest of this line, so the next call
      // starts on the next line rather than in the middle of this one.
      error_msg(over_run);
      while (!ends_line<W>(W::read(fp))) {
      }
      break;
    }
    buf[n++] = static_cast<Char>(c);
  }
  buf[n] = Char{0};
  return W::copy(buf);
}

}  // namespace

using vectkit::internal::StreamHold;

int get_char(std::FILE* fp) {
  StreamHold hold(fp);
  return read_char<Narrow>(fp);
}
wint_t get_char_t(std::FILE* fp) { return read_char<Wide>(fp); }

char* get_term(std::FILE* fp) {
  StreamHold hold(fp);
  return read_term<Narrow>(fp);
}
wchar_t* get_term_t(std::FILE* fp) { return read_term<Wide>(fp); }

char* first_term(const char* s) { return first_term_of<Narrow>(s); }
wchar_t* first_term_t(const wchar_t* s) { return first_term_of<Wide>(s); }

char* next_term(const char** cursor) { return next_term_of<Narrow>(cursor); }
wchar_t* next_term_t(const wchar_t** cursor) { return next_term_of<Wide>(cursor); }

const char* term_pnt(char** term, const char* pos) { return term_pnt_of<Narrow>(term, pos); }
const wchar_t* term_pnt_t(wchar_t** term, const wchar_t* pos) { return term_pnt_of<Wide>(term, pos); }

char* get_line(std::FILE* fp) {
  StreamHold hold(fp);
  return read_line<Narrow>(fp, "get_line::over_run");
}
wchar_t* get_line_t(std::FILE* fp) { return read_line<Wide>(fp, "get_line_t::over_run"); }

bool vectkit::internal::get_term_into(std::FILE* fp, char* buf, std::size_t& len) {
  StreamHold hold(fp);
  return read_term_into<Narrow>(fp, buf, len);
}

bool vectkit::internal::get_term_into(std::FILE* fp, char* buf) {
  std::size_t len = 0;
  return get_term_into(fp, buf, len);
}

bool vectkit::internal::get_term_held(std::FILE* fp, char* buf, std::size_t& len) {
  return read_term_into<Narrow>(fp, buf, len);
}

}  // namespace vectkit
