// string_Vect: a vector of owned wide strings (String), the string member of the
// container family; string_Vects: a table of such vectors. They carry lists of
// names: command-line words, file lists read from and written to text files.
//
// Plain value records like the numeric containers: a vector owns its strings and
// dispose gives every one back, then the array; alloc and the assignments do not
// give back what was held before, so a caller disposes before it reuses a record.
//
// The records live with the command-line parser, which hands its words out in a
// string_Vect; their file members and SetFromArgs rest on the same layer (the
// number readers, the parameter header, the parser itself).
//
// Files are text: every string is one line, written as the platform's wide output
// writes a text stream (UTF-8, a unit 0xFF80..0xFFFF as its low byte; README,
// "Wide text and bytes") and read back by the same rule. Readers skip
// comments ('#' to the end of its line) and read the count lines with get_int,
// which ends the process with status 1 when the count is not a number.
//
// Each file member exists for an 8-bit path and a wide path. The 8-bit forms open
// through file_open: a missing input file ends the process there with status 255,
// and their messages go to standard output. The wide forms open through
// file_open_t: a file that cannot be opened is reported there (one key wait) and
// the record is left as it was; their messages go to the console. Every file member
// returns the close status of its stream: 0, or -1 when the file could not be
// opened or a write or the close failed (reported through file_close, one key wait).
//
// Threads: safe from several threads on distinct records and distinct files,
// while no thread changes the parameter table (the writers' header reads it).
// SetFromArgs runs a command-line parser, which is process-wide: call it from
// one thread, before other threads start.
#pragma once

#include <cstdint>

#include "vectkit/strings/wide_string.h"

namespace vectkit {

struct string_Vect {
  std::uint32_t num = 0;  // strings in vec
  String* vec = nullptr;  // new[] array of num strings; null when empty

  // ---- life cycle ----
  // num 0 and vec null; nothing is released.
  string_Vect& reset();
  // num = n and a new array of n empty strings (n = 0: vec null).
  string_Vect& alloc(std::uint32_t n);
  // Releases every string, then the array; num 0, vec null.
  string_Vect& dispose();
  // n strings: the first min(num, n) are the old ones in order, the rest empty. The
  // old array is released (its strings move to the new one).
  string_Vect& resize(std::uint32_t n);
  // alloc(n), then string i a fresh copy of src[i] (an empty source stays empty).
  string_Vect& assign(std::uint32_t n, const String* src);

  // ---- the command line ----
  // The words of the command line, by parse_args_list / parse_args_list_t (which
  // also records the program name, answers help and sets the options): one string
  // per word, in order. With no words the vector is left as it was.
  string_Vect& SetFromArgs(int argc, const char* const* argv);
  string_Vect& SetFromArgs(int argc, const wchar_t* const* argv);

  // ---- writers ----
  // Each string and a line feed; no count line (read it back with
  // string_Vects::ReadList and one field). A string never assigned is an empty line.
  // When the file cannot be opened, "\t\tstring_Vect::Write[<path>] cannot open.\n"
  // and one key wait (after file_open's own report); nothing is written.
  int Write(const char* path);
  int Write(const wchar_t* path);
  // The line "<num - 1>\n", then every string but the one at k: a Read file.
  // Messages as Write.
  int WriteWithout(const char* path, std::uint32_t k);
  int WriteWithout(const wchar_t* path, std::uint32_t k);
  // The line "1\n", then the string at k: a Read file. Messages as Write.
  int WriteOnly(const char* path, std::uint32_t k);
  int WriteOnly(const wchar_t* path, std::uint32_t k);
  // The parameter header (put_param_header), "#[<num>]\n", then each string. When
  // the file cannot be opened, "\t\tstring_Vect::PutAscii[<path>] cannot open.\n"
  // on the console and one key wait.
  int PutAscii(const wchar_t* path);

  // ---- readers ----
  // The first integer of the file is the count (a negative one reads as 0); then
  // each string takes one line (String::read_line), until the count is reached or
  // the input ends. The vector holds the strings read, never more than the count:
  // memory follows the file, not the count. The wide form reads a file that starts
  // with the byte-order mark as UTF-16LE, any other as 8-bit text.
  int Read(const char* path);
  int Read(const wchar_t* path);
  // As Read, with one word (String::read_word) per string; stops early at the end
  // of input, or after an empty word, which is kept.
  int ReadWords(const char* path);
  int ReadWords(const wchar_t* path);
};

struct string_Vects {
  std::uint32_t rows = 0;      // vectors in row
  std::uint32_t cols = 0;      // strings in each row
  string_Vect* row = nullptr;  // new[] array of rows vectors of cols strings each

  // ---- life cycle ----
  // All fields 0 / null; nothing is released.
  string_Vects& reset();
  // rows vectors, each alloc'ed with cols empty strings. Note the order: cols first.
  string_Vects& alloc(std::uint32_t cols, std::uint32_t rows);
  // Releases every row, then the array; all fields 0 / null.
  string_Vects& dispose();
  // n rows, each a copy (string_Vect::assign) of src[i]; `cols` is recorded as given.
  string_Vects& assign(std::uint32_t n, std::uint32_t cols, const string_Vect* src);

  // ---- readers (messages and results as string_Vect's) ----
  // A table of words: the first integer is cols, the second rows (negative ones read
  // as 0); then for each entry i < cols and within it each row j < rows, the word at
  // row j, position i (String::read_word), until the input ends. The table holds
  // the entries begun (the words missing from the last one stay empty), and when
  // not one entry is whole, as many rows as words were read: never more than the
  // words there are.
  int Read(const char* path);
  int Read(const wchar_t* path);

  // A table from a list file, one item per line: rows = n, and one column per line
  // whose first word's extension, from its last '.', begins with `ext` (the dot
  // included: ".dat" matches .dat and .data; a word without a '.' never matches).
  // Row 0 takes the first word of each such line and rows 1 .. n - 1 the following
  // words (String::next_word_at); fields a line lacks stay empty strings. The file
  // is read once, so a pipe serves as a file does.
  int ReadList(std::uint32_t n, const char* path, const char* ext);
  int ReadList(std::uint32_t n, const wchar_t* path, const wchar_t* ext);
};

}  // namespace vectkit
