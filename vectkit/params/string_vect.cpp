// string_Vect and string_Vects: their life cycle, the members that read and write
// files, and string_Vect::SetFromArgs. The records live with the command-line
// parser, which hands its words out in one, and their files rest on this layer
// too: the counts are read by get_int (textin/), PutAscii writes the parameter
// header and SetFromArgs runs the parser.
#include "vectkit/params/string_vect.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "platform/console.h"
#include "platform/wide_stream.h"
#include "platform/wide_text.h"
#include "vectkit/files/file_close.h"
#include "vectkit/files/file_open.h"
#include "vectkit/params/param_echo.h"
#include "vectkit/params/parse_args.h"
#include "vectkit/strings/str_list.h"
#include "vectkit/textin/typed_readers.h"

namespace vectkit {

namespace vi = vectkit::internal;

namespace {

void copy_string(String& dst, const String& src) {
  if (src.vec == nullptr) {
    dst.reset();
  } else {
    dst.assign(src.num, src.vec);
  }
}

// What differs between the 8-bit and the wide path: the opens, the close, where
// the cannot-open messages go, and how an extension is compared.
struct NarrowPath {
  using Char = char;
  static std::FILE* open_read(const char* path) { return file_open(path, "r"); }
  static std::FILE* open_write(const char* path) { return file_open(path, "w"); }
  static int close_written(std::FILE* fp, const char* path) { return file_close(fp, path); }
  static void cannot_open(const char* path) { std::printf("\t\tstring_Vect::Write[%s] cannot open.\n", path); }
  // The 8-bit path looks at the word narrowed: each unit as its low byte.
  static bool same_unit(wchar_t unit, char ext) { return vi::narrow_char(unit) == ext; }
};

struct WidePath {
  using Char = wchar_t;
  static std::FILE* open_read(const wchar_t* path) { return file_open_t(path, L"r"); }
  static std::FILE* open_write(const wchar_t* path) { return file_open_t(path, L"w"); }
  static int close_written(std::FILE* fp, const wchar_t* path) { return file_close_t(fp, path); }
  static void cannot_open(const wchar_t* path) {
    vi::console_print_t(L"\t\tstring_Vect::Write[%ls] cannot open.\n", path);
  }
  static bool same_unit(wchar_t unit, wchar_t ext) { return unit == ext; }
};

// Streams that were only read: their close status, with no write to report.
int close_read(std::FILE* fp) { return std::fclose(fp) == 0 ? 0 : -1; }

// A count from a file; a negative one would otherwise wrap to four thousand
// million strings.
std::uint32_t count_of(int n) { return n < 0 ? 0u : static_cast<std::uint32_t>(n); }

// ---------------------------------------------------------------------------
// Writing

std::size_t text_length(const String& s) {
  std::size_t n = 0;
  while (n < s.num && s.vec[n] != 0) ++n;
  return n;
}

// One string and its line feed; a string never assigned is an empty line.
void put_line(std::FILE* fp, const String& s) {
  if (s.vec != nullptr) vi::wide_write(fp, s.vec, text_length(s));
  vi::wide_putc(L'\n', fp);
}

// Writes the strings whose index passes `keep`, stopping once a write has failed:
// the close reports it.
template <typename Keep>
void put_lines(std::FILE* fp, const string_Vect& v, Keep keep) {
  for (std::uint32_t i = 0; i < v.num && std::ferror(fp) == 0; ++i) {
    if (keep(i)) put_line(fp, v.vec[i]);
  }
}

template <typename P>
std::FILE* open_for_writing(const typename P::Char* path) {
  std::FILE* fp = P::open_write(path);
  if (fp == nullptr) {
    P::cannot_open(path);
    vi::key_wait();
  }
  return fp;
}

template <typename P>
int write_all(const string_Vect& v, const typename P::Char* path) {
  std::FILE* fp = open_for_writing<P>(path);
  if (fp == nullptr) return -1;
  put_lines(fp, v, [](std::uint32_t) { return true; });
  return P::close_written(fp, path);
}

template <typename P>
int write_without(const string_Vect& v, const typename P::Char* path, std::uint32_t k) {
  std::FILE* fp = open_for_writing<P>(path);
  if (fp == nullptr) return -1;
  std::fprintf(fp, "%d\n", static_cast<int>(v.num) - 1);
  put_lines(fp, v, [k](std::uint32_t i) { return i != k; });
  return P::close_written(fp, path);
}

template <typename P>
int write_only(const string_Vect& v, const typename P::Char* path, std::uint32_t k) {
  std::FILE* fp = open_for_writing<P>(path);
  if (fp == nullptr) return -1;
  std::fputs("1\n", fp);
  // An index past the end writes the empty string rather than reading outside.
  put_line(fp, k < v.num ? v.vec[k] : String{});
  return P::close_written(fp, path);
}

// ---------------------------------------------------------------------------
// Reading

// The counts come from the file and are not trusted: strings are kept as they are
// read, so a count far beyond the file costs nothing. The vector ends with the
// strings read.
void keep(string_Vect& v, std::vector<String>& read) {
  v.alloc(static_cast<std::uint32_t>(read.size()));
  std::copy(read.begin(), read.end(), v.vec);
}

// Fills v with up to `count` strings, one line (or word) each, until the input
// ends (or, for words, after an empty one).
void read_lines(string_Vect& v, std::FILE* fp, int count) {
  std::vector<String> read;
  String s;
  while (read.size() < count_of(count) && s.read_line(fp) != 0) {
    read.push_back(s);
    s.reset();
  }
  keep(v, read);
}

void read_words(string_Vect& v, std::FILE* fp, int count) {
  std::vector<String> read;
  String s;
  while (read.size() < count_of(count)) {
    // An empty word is kept and ends the reading; the end of input only ends it.
    const bool empty = s.read_word(fp) == 0;
    if (empty && s.vec == nullptr) break;
    read.push_back(s);
    s.reset();
    if (empty) break;
  }
  keep(v, read);
}

template <typename P>
int read_with(string_Vect& v, const typename P::Char* path, void (*fill)(string_Vect&, std::FILE*, int)) {
  std::FILE* fp = P::open_read(path);
  if (fp == nullptr) return -1;
  fill(v, fp, get_int(fp));
  return close_read(fp);
}

// The table is filled entry by entry, one word per row, as far as the file goes:
// it has as many entries as were begun, and when not even one entry is whole, as
// many rows as words were read. So its size follows the words there are, never
// the counts alone.
template <typename P>
int read_table(string_Vects& t, const typename P::Char* path) {
  std::FILE* fp = P::open_read(path);
  if (fp == nullptr) return -1;
  const std::uint64_t cols = count_of(get_int(fp));
  const std::uint64_t rows = count_of(get_int(fp));
  std::vector<String> words;
  String w;
  while (words.size() < cols * rows) {
    // An empty word keeps its place; only the end of input ends the table.
    if (w.read_word(fp) == 0 && (std::feof(fp) != 0 || std::ferror(fp) != 0)) break;
    words.push_back(w);
    w.reset();
  }
  w.dispose();
  const std::uint64_t kept_rows = std::min<std::uint64_t>(rows, words.size());
  const std::uint64_t kept_cols = kept_rows == 0 ? 0 : (words.size() + kept_rows - 1) / kept_rows;
  t.alloc(static_cast<std::uint32_t>(kept_cols), static_cast<std::uint32_t>(kept_rows));
  for (std::size_t k = 0; k < words.size(); ++k) {
    t.row[k % kept_rows].vec[k / kept_rows] = words[k];
  }
  return close_read(fp);
}

// Whether the extension of `word`, from its last '.', begins with the `n` units of
// `ext`.
template <typename P>
bool has_ext(const String& word, const typename P::Char* ext, std::size_t n) {
  const std::size_t length = text_length(word);
  std::size_t dot = length;
  for (std::size_t i = 0; i < length; ++i) {
    if (P::same_unit(word.vec[i], '.')) dot = i;
  }
  if (dot == length) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (dot + i >= length || !P::same_unit(word.vec[dot + i], ext[i])) return false;
  }
  return true;
}

template <typename Char>
std::size_t length_of(const Char* s) {
  std::size_t n = 0;
  while (s[n] != 0) ++n;
  return n;
}

template <typename P>
int read_list(string_Vects& t, std::uint32_t n, const typename P::Char* path, const typename P::Char* ext) {
  const std::size_t ext_size = length_of(ext);
  std::FILE* fp = P::open_read(path);
  if (fp == nullptr) return -1;

  // One pass, so a pipe or a file that changes reads as it is: the matching lines
  // are kept until their number is known.
  std::vector<String> lines;
  String line;
  String word;
  while (line.read_line(fp) != 0) {
    word.next_word(line);
    if (has_ext<P>(word, ext, ext_size)) {
      lines.push_back(line);
      line.reset();
    }
    word.dispose();
    line.dispose();
  }
  // A table counts its columns in 32 bits: lines past that many are not kept, where
  // a wrapped count would leave the table too small for the loop below.
  const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(lines.size(), UINT32_MAX));
  t.alloc(count, n);

  // The fields of each matching line, the running position kept on the separator
  // after the last field read.
  for (std::uint32_t c = 0; c < count; ++c) {
    String& kept = lines[c];
    int at = word.next_word(kept);
    if (n > 0) {
      t.row[0].vec[c] = word;
      word.reset();
    }
    for (std::uint32_t i = 1; i < n; ++i) at += t.row[i].vec[c].next_word_at(kept, at);
    word.dispose();
    kept.dispose();
  }
  return close_read(fp);
}

}  // namespace

// ---------------------------------------------------------------------------
// string_Vect

string_Vect& string_Vect::reset() {
  num = 0;
  vec = nullptr;
  return *this;
}

// new String[n] runs String's member initialisers: every element starts empty.
string_Vect& string_Vect::alloc(std::uint32_t n) {
  num = n;
  vec = n == 0 ? nullptr : new String[n];
  return *this;
}

string_Vect& string_Vect::dispose() {
  for (std::uint32_t i = 0; i < num; ++i) vec[i].dispose();
  delete[] vec;
  return reset();
}

// The kept strings change hands rather than being copied and released: the
// result is the same, and growing one word at a time stays linear in the text.
string_Vect& string_Vect::resize(std::uint32_t n) {
  String* fresh = n == 0 ? nullptr : new String[n];
  const std::uint32_t keep = num < n ? num : n;
  for (std::uint32_t i = 0; i < keep; ++i) fresh[i] = vec[i];
  for (std::uint32_t i = keep; i < num; ++i) vec[i].dispose();
  delete[] vec;
  vec = fresh;
  num = n;
  return *this;
}

string_Vect& string_Vect::assign(std::uint32_t n, const String* src) {
  alloc(n);
  for (std::uint32_t i = 0; i < n; ++i) copy_string(vec[i], src[i]);
  return *this;
}

// ---------------------------------------------------------------------------
// string_Vects

string_Vects& string_Vects::reset() {
  rows = 0;
  cols = 0;
  row = nullptr;
  return *this;
}

string_Vects& string_Vects::alloc(std::uint32_t n_cols, std::uint32_t n_rows) {
  rows = n_rows;
  cols = n_cols;
  row = n_rows == 0 ? nullptr : new string_Vect[n_rows];
  for (std::uint32_t j = 0; j < n_rows; ++j) row[j].alloc(n_cols);
  return *this;
}

string_Vects& string_Vects::dispose() {
  for (std::uint32_t j = 0; j < rows; ++j) row[j].dispose();
  delete[] row;
  return reset();
}

string_Vects& string_Vects::assign(std::uint32_t n, std::uint32_t n_cols, const string_Vect* src) {
  rows = n;
  cols = n_cols;
  row = n == 0 ? nullptr : new string_Vect[n];
  for (std::uint32_t j = 0; j < n; ++j) row[j].assign(src[j].num, src[j].vec);
  return *this;
}

// ---------------------------------------------------------------------------
// Files and the command line

// ---------------------------------------------------------------------------
// string_Vect: the command line

string_Vect& string_Vect::SetFromArgs(int argc, const char* const* argv) {
  str_list* list = parse_args_list(argc, argv);
  if (list == nullptr) return *this;
  alloc(list->num);
  for (std::uint32_t i = 0; i < num; ++i) vec[i].assign(list->vec[i]);
  str_list_free(list->vec, list->num);
  delete list;
  return *this;
}

string_Vect& string_Vect::SetFromArgs(int argc, const wchar_t* const* argv) {
  str_list_t* list = parse_args_list_t(argc, argv);
  if (list == nullptr) return *this;
  alloc(list->num);
  for (std::uint32_t i = 0; i < num; ++i) vec[i].assign(list->vec[i]);
  str_list_free_t(list->vec, list->num);
  delete list;
  return *this;
}

// ---------------------------------------------------------------------------
// string_Vect: writers

int string_Vect::Write(const char* path) { return write_all<NarrowPath>(*this, path); }
int string_Vect::Write(const wchar_t* path) { return write_all<WidePath>(*this, path); }

int string_Vect::WriteWithout(const char* path, std::uint32_t k) { return write_without<NarrowPath>(*this, path, k); }
int string_Vect::WriteWithout(const wchar_t* path, std::uint32_t k) { return write_without<WidePath>(*this, path, k); }

int string_Vect::WriteOnly(const char* path, std::uint32_t k) { return write_only<NarrowPath>(*this, path, k); }
int string_Vect::WriteOnly(const wchar_t* path, std::uint32_t k) { return write_only<WidePath>(*this, path, k); }

int string_Vect::PutAscii(const wchar_t* path) {
  std::FILE* fp = file_open_t(path, L"w");
  if (fp == nullptr) {
    vi::console_print_t(L"\t\tstring_Vect::PutAscii[%ls] cannot open.\n", path);
    vi::key_wait();
    return -1;
  }
  put_param_header(fp);
  vi::wide_fprintf(fp, L"#[%lu]\n", static_cast<unsigned long>(num));
  put_lines(fp, *this, [](std::uint32_t) { return true; });
  return file_close_t(fp, path);
}

// ---------------------------------------------------------------------------
// string_Vect: readers

int string_Vect::Read(const char* path) { return read_with<NarrowPath>(*this, path, read_lines); }

int string_Vect::Read(const wchar_t* path) {
  // A UTF-16LE file starts with the byte-order mark; any other is 8-bit text.
  std::FILE* fp = file_open_t(path, L"rb");
  if (fp == nullptr) return -1;
  if (vi::wide_getc(fp) == 0xFEFF) {
    read_lines(*this, fp, get_int_t(fp));
    return close_read(fp);
  }
  file_close_read(fp);
  return read_with<WidePath>(*this, path, read_lines);
}

int string_Vect::ReadWords(const char* path) { return read_with<NarrowPath>(*this, path, read_words); }
int string_Vect::ReadWords(const wchar_t* path) { return read_with<WidePath>(*this, path, read_words); }

// ---------------------------------------------------------------------------
// string_Vects: readers

int string_Vects::Read(const char* path) { return read_table<NarrowPath>(*this, path); }
int string_Vects::Read(const wchar_t* path) { return read_table<WidePath>(*this, path); }

int string_Vects::ReadList(std::uint32_t n, const char* path, const char* ext) {
  return read_list<NarrowPath>(*this, n, path, ext);
}
int string_Vects::ReadList(std::uint32_t n, const wchar_t* path, const wchar_t* ext) {
  return read_list<WidePath>(*this, n, path, ext);
}

}  // namespace vectkit
