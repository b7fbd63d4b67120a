// String: the toolkit's owned wide string, a counted heap run of UTF-16 units with
// its terminating NUL, and the readers that define the word and line rules of every
// string file the toolkit reads. (The stem is wide_string, not string, so that no
// include path can make this header stand in for the C library's <string.h>.)
//
// A plain value record: copying it copies the handle, so copies share the units.
// Storage is obtained by alloc and the assignments and given back only by dispose;
// neither alloc nor an assignment gives back what the string held before, so a
// caller disposes a string before it reuses it.
//
// Separators:
//   skipped before a word or line in a stream   NUL, tab, LF, CR, blank, ',' ';'
//   skipped before a word in memory             tab, LF, CR, blank, ',' ';'
//   end a word in a stream                      blank, tab, ',', LF, CR, end of input
//   end a word in memory                        blank, tab, ',', LF, CR, NUL
//   end a line                                  LF, CR, NUL, end of input
// A ';' separates only before a word; inside one it is data.
//
// The stream readers take units through the platform's wide read: UTF-16LE units
// on a wide binary stream, UTF-8 on every other stream (a byte outside it as the
// unit 0xFF00 + byte; README, "Wide text and bytes"). Their reads are
// comment-aware: a '#' and the rest of its line read as the line end. Lines and
// words hold at most kStringMax units; longer ones are cut there and the rest of
// the line or word is read and dropped, so the next call starts after it.
//
// Threads: safe from several threads on distinct strings and distinct streams.
#pragma once

#include <cstdint>
#include <cstdio>

namespace vectkit {

// Longest line or word the readers keep, in units (the working area holds one more).
inline constexpr std::uint32_t kStringMax = 4095;

struct String {
  std::uint32_t num = 0;   // units held, the NUL included; 0 for an empty string
  wchar_t* vec = nullptr;  // new[] array of num units; null for an empty string

  // num 0 and vec null; nothing is released.
  String& reset();
  // num = n and a new array of n units, contents not set (n = 0 gives the empty
  // string, vec null). What the string held before is not released.
  String& alloc(std::uint32_t n);
  // Releases vec (if any), then num 0 and vec null.
  String& dispose();

  // The units (vec itself): null for the empty string.
  wchar_t* c_str() { return vec; }
  const wchar_t* c_str() const { return vec; }

  // Copies all num units, NUL included, into `dst`, keeping the low byte of each;
  // `dst` holds num bytes. Returns num (0 and nothing written for an empty string).
  std::uint32_t to_narrow(char* dst) const;
  // The text read as a decimal int (a number beyond the int range gives its bound)
  // or as a double, by the standard conversions; an empty string gives 0 / 0.0.
  int to_int() const;
  double to_double() const;

  // alloc(n), then n units copied from `src` (which holds at least n). The copy is
  // the caller's units as they are: with no NUL among them the string has none.
  void assign(std::uint32_t n, const wchar_t* src);
  // num = length + 1 and a copy of `text` with its NUL.
  void assign(const wchar_t* text);
  // As above, each byte widened as a signed char (0xE9 becomes 0xFFE9).
  void assign(const char* text);

  // Reads the next line of `fp`: separators, blank lines and comment lines before it
  // are skipped, and the line runs to its end (blanks, commas, ';' and '#' inside it
  // are kept). Returns the units stored, NUL included (length + 1); 0 at end of
  // input, the string then unchanged.
  int read_line(std::FILE* fp);

  // Reads the next word of `fp`. A word opening with '"' is the text up to the next
  // '"' or line end (both dropped; a CR ends it as a line feed does); what follows
  // up to the word's end joins it ("ab"cd gives abcd; after a lone line feed that is
  // the start of the next line). Returns the word's length; 0 at end of input (the
  // string then unchanged) and for an empty quoted word ("").
  int read_word(std::FILE* fp);

  // The first word of `line` (from its start) and the first word at or after
  // `pos`, stored in this string. A word opening with '"' in memory is the text
  // between the quotes (up to a line end or the NUL when unclosed); what follows
  // the closing quote up to the word's end is dropped. A word longer than
  // kStringMax keeps its first kStringMax units.
  //
  // The results walk a line: each is how far the unit that ended the word (the
  // separator after it, or the NUL) lies from where the call started, the line's
  // start or `pos`. That is the word's length for next_word on a line that does not
  // start with a separator, and its length plus one for next_word_at after one
  // separator. A caller adds the results and its running sum stays on the
  // separator after the last word read, however many separators came before it:
  //   int at = w.next_word(line);         // "file.dat 12 34": file.dat, 8
  //   at += w2.next_word_at(line, at);    // 12, 3 (at is 11)
  //   at += w3.next_word_at(line, at);    // 34, 3 (at is 14, the NUL)
  // A position on or past the NUL gives the empty word and 0, and reads nothing.
  int next_word(const String& line);
  int next_word_at(const String& line, int pos);
};

}  // namespace vectkit
