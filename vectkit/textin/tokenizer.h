// The comment-aware reading under every text file the toolkit reads: characters
// with comments folded away, terms (one field of a line), terms scanned from a
// string, and whole non-empty lines.
//
// A '#' starts a comment running to the end of its line. Blank, tab, comma, line
// feed and carriage return separate terms and lines. Narrow readers take bytes from
// the stream (end of input EOF); wide readers take units through the platform's
// wide read (end of input WEOF). Terms and lines come back as new heap copies
// (str_dup / str_dup_t): the caller releases them with delete[].
//
// Limits: a term holds at most 4095 units, a line at most 8195. A longer term read
// from a stream keeps its first 4095 units and the rest of it is read and dropped,
// never taken for further terms (a long value in a configuration file cannot turn
// into settings). The string scanners cut a longer term the same way but leave
// the rest of the field, less the unit after the 4095th, for the next call.
//
// Threads: safe from several threads on distinct streams; each call holds its
// stream while it reads.
#pragma once

#include <cstdio>
#include <cwchar>

namespace vectkit {

// Longest term and longest line, in units (the buffers hold one more).
inline constexpr int kTermMax = 4095;
inline constexpr int kLineMax = 8195;

// The next character of `fp`. A '#' and everything after it up to a line feed, a
// carriage return or end of input is replaced by that ending character, so a
// comment reads as a line end wherever it starts.
int get_char(std::FILE* fp);
wint_t get_char_t(std::FILE* fp);

// The next term of `fp`, or null at end of input. Separators before it are skipped;
// the term ends at a blank, tab, comma, line feed, carriage return or end of input,
// which is consumed. A term opening with '"' keeps blanks, tabs and commas up to the
// closing quote or the line end (both consumed and dropped); text right after the
// closing quote joins the term ("ab"cd gives abcd). Reads go through get_char, so a
// '#' ends a term, quoted or not.
char* get_term(std::FILE* fp);
wchar_t* get_term_t(std::FILE* fp);

// The first term of `s`, or null when `s` holds only separators. Terms end at a
// blank, tab, comma, line feed, carriage return, the NUL, or the unit 0xFF (wide:
// 0xFFFF). No quote handling.
char* first_term(const char* s);
wchar_t* first_term_t(const wchar_t* s);

// The term at `*cursor`, or null when none is left. `*cursor` moves past the
// separators, the term and the unit that ended it, but never past the NUL, so the
// call after the last term returns null. Terms end as in first_term, except that
// 0xFF (0xFFFF) is not an end here.
char* next_term(const char** cursor);
wchar_t* next_term_t(const wchar_t** cursor);

// As next_term from `pos`: stores the term into `*term` and returns the position
// after it (and its ending unit, never past the NUL). When no term is left returns
// null and leaves `*term` alone. Terms end as in first_term. A term longer than 4095
// units is reported through error_msg ("\t\t term_pnt:internal error !!!", which
// waits for a key) and cut.
const char* term_pnt(char** term, const char* pos);
const wchar_t* term_pnt_t(wchar_t** term, const wchar_t* pos);

// The next line of `fp` that holds more than separators and comments, without its
// leading separators and its line end, or null at end of input. Only its first
// character is read comment-aware: after that '#' is data. The line ends at a line
// feed, carriage return, NUL or end of input. get_line_t also skips U+FEFF (the
// byte-order mark) before a line. A line longer than 8195 units is reported through
// error_msg ("get_line::over_run" / "get_line_t::over_run", which waits for a key),
// its first 8195 units are returned and the rest of it is read and dropped.
char* get_line(std::FILE* fp);
wchar_t* get_line_t(std::FILE* fp);

}  // namespace vectkit
