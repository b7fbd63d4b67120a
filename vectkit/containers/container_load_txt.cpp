// Text files read by their shape: load_txt of the six vector and matrix records.
// The writers put a dimension line after the parameter header ("#[num]" for a
// vector, "#[cols][rows]" for a matrix); load_txt finds it among the leading
// comment lines, sizes a fresh record by it and reads the numbers as read_txt
// does (terms through the comment-aware tokenizer). The sizes are bounded by the
// file's length before anything is allocated, the numbers are staged as they are
// read, and the record is sized and filled only once every number has arrived.
#include <algorithm>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "vectkit/containers/container_file_internal.h"
#include "vectkit/containers/vect_c.h"
#include "vectkit/containers/vect_d.h"
#include "vectkit/containers/vect_i.h"
#include "vectkit/containers/vects_c.h"
#include "vectkit/containers/vects_d.h"
#include "vectkit/containers/vects_i.h"
#include "vectkit/diag/error_msg.h"
#include "vectkit/files/file_close.h"
#include "vectkit/textin/typed_readers_internal.h"

namespace vectkit {

namespace {

using internal::Mode;

// ---- Reports ----

void report(const char* name, const std::string& why) { error_msg2(name, why.c_str()); }

// The reasons are ASCII, so widening them unit by unit is exact.
void report(const wchar_t* name, const std::string& why) {
  const std::wstring wide(why.begin(), why.end());
  error_msg2_t(name, wide.c_str());
}

// ---- The dimension line ----

// A dimension line is short; anything longer is not one.
constexpr std::size_t kDimLineMax = 64;

// Reads the rest of a line that began with "#[" (those two already read) into
// `out`, up to kDimLineMax characters; the rest of a longer line is consumed.
void rest_of_line(std::FILE* fp, std::string& out) {
  int c;
  while ((c = std::getc(fp)) != EOF && c != '\n') {
    if (out.size() < kDimLineMax) out += static_cast<char>(c);
  }
}

// Skips to the end of the current line.
void skip_line(std::FILE* fp) {
  int c;
  while ((c = std::getc(fp)) != EOF && c != '\n') {
  }
}

// The sizes of a dimension line after its "#[": `dims` bracketed whole numbers,
// each fitting 32 bits ("3]" or "3][2]"), then nothing but blanks or a CR.
bool parse_dims(const std::string& text, int dims, std::uint32_t* sizes) {
  std::size_t pos = 0;
  for (int d = 0; d < dims; d++) {
    if (d > 0) {
      if (pos >= text.size() || text[pos] != '[') return false;
      pos++;
    }
    std::uint64_t v = 0;
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      v = v * 10 + static_cast<std::uint64_t>(text[pos] - '0');
      if (v > UINT32_MAX) return false;
      pos++;
    }
    if (pos == start || pos >= text.size() || text[pos] != ']') return false;
    pos++;
    sizes[d] = static_cast<std::uint32_t>(v);
  }
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r')) pos++;
  return pos == text.size();
}

// Finds the dimension line among the comment lines at the top of the file and
// reads its `dims` sizes (a vector's num; a matrix's cols, then rows). Leaves
// the stream after that line. False, after a report, for a file whose leading
// comments hold no dimension line of that shape, and, when the file's size is
// known, for sizes whose numbers (`per_element` each, at least two bytes apiece:
// a digit and a separator) the rest of the file is too short to hold.
template <class Name>
bool read_dims(std::FILE* fp, Name name, int dims, int per_element, std::uint32_t* sizes) {
  std::int64_t file_bytes = 0;
  const bool sized = internal::regular_file_size(fp, &file_bytes) == 0;
  const char* want = dims == 1 ? "no dimension line #[num]" : "no dimension line #[cols][rows]";
  for (;;) {
    const int c = std::getc(fp);
    if (c == '\n' || c == '\r') continue;  // an empty line
    if (c != '#') {
      report(name, want);  // the numbers (or the end) came first
      return false;
    }
    const int d = std::getc(fp);
    if (d == EOF) {
      report(name, want);
      return false;
    }
    if (d == '\n') continue;
    if (d != '[') {
      skip_line(fp);  // a line of the parameter header
      continue;
    }
    std::string text;
    rest_of_line(fp, text);
    if (!parse_dims(text, dims, sizes)) {
      report(name,
             "dimension line #[" + text.substr(0, kDimLineMax) + " is not " + (dims == 1 ? "#[num]" : "#[cols][rows]"));
      return false;
    }
    break;
  }
  if (dims == 2 && sizes[0] == 0 && sizes[1] > internal::kMaxEmptyRows) {
    report(name, "holds " + std::to_string(sizes[1]) + " empty rows, more than " +
                     std::to_string(internal::kMaxEmptyRows) + " are read");
    return false;
  }
  if (!sized) return true;  // a pipe, say: the numbers are staged as they come
  std::uint64_t numbers = sizes[0];
  if (dims == 2) numbers *= sizes[1];  // two 32-bit factors fit 64 bits
  const long here = std::ftell(fp);
  const std::uint64_t left = here < 0 || here > file_bytes ? 0 : static_cast<std::uint64_t>(file_bytes - here);
  // n numbers need at least 2n - 1 bytes; per_element is 1 or 2.
  if (numbers > 0 && (numbers > (left + 1) / 2 / static_cast<std::uint64_t>(per_element))) {
    report(name, "shorter than its dimension line");
    return false;
  }
  return true;
}

// ---- Numbers ----

// The conversions of read_double and read_int; false at the end of input.
bool next_number(internal::NumberReader& in, double* out) { return in.next(out); }

bool next_number(internal::NumberReader& in, int* out) {
  std::int32_t v = 0;
  if (!in.next(&v)) return false;
  *out = v;
  return true;
}

bool next_number(internal::NumberReader& in, std::complex<double>* out) {
  double re = 0.0;
  double im = 0.0;
  if (!in.next(&re) || !in.next(&im)) return false;
  *out = std::complex<double>(re, im);
  return true;
}

// Reads `count` elements into `stage`, which grows only as they arrive: a
// dimension line that the numbers do not bear out allocates no more than the
// numbers that are there. False at the end of input before the last.
template <class T>
bool read_numbers(std::FILE* fp, std::uint64_t count, std::vector<T>& stage) {
  constexpr std::uint64_t kFirst = 1 << 16;  // elements reserved up front
  stage.reserve(static_cast<std::size_t>(count < kFirst ? count : kFirst));
  internal::NumberReader in(fp);
  T x{};
  for (std::uint64_t k = 0; k < count; k++) {
    if (!next_number(in, &x)) return false;
    stage.push_back(x);
  }
  return true;
}

template <class T>
constexpr int kNumbersPer = std::is_same_v<T, std::complex<double>> ? 2 : 1;

// Whether sizing the record gives its earlier storage back (the int and complex
// records) or leaves it to the caller (the double records), as alloc and size do.
template <class R>
constexpr bool kSizingFrees = !std::is_same_v<R, Vect_d> && !std::is_same_v<R, Vects_d>;

// ---- Loading ----

// Sizes a fresh record for the dimension line's values, as alloc or size would
// (vectors: `cols` values, `rows` 1), once all of them are staged, and closes the
// file. False, after a report, when the file holds fewer numbers, or when the
// stage or the record is more than memory holds: a shape the file bears out may
// still be. The caller's record is left alone until the fresh one is whole.
template <class T, class R, class Name>
bool staged_and_sized(std::FILE* fp, Name name, std::uint32_t cols, std::uint32_t rows, std::vector<T>& stage,
                      R& fresh) {
  const char* why = nullptr;
  try {
    if (!read_numbers(fp, std::uint64_t{cols} * rows, stage)) {
      why = "holds fewer numbers than its dimension line";
    } else if constexpr (std::is_same_v<R, Vect_d> || std::is_same_v<R, Vect_i> || std::is_same_v<R, Vect_c>) {
      fresh.alloc(cols);
    } else {
      fresh.size(cols, rows);
    }
  } catch (const std::bad_alloc&) {
    why = internal::kNoMemory;
  }
  file_close_read(fp);
  if (why == nullptr) return true;
  report(name, why);
  return false;
}

template <class V, class Name>
bool load_vector(V& v, Name name) {
  using T = std::remove_pointer_t<decltype(v.vec)>;
  std::FILE* fp = internal::open(name, Mode::read_text);
  if (fp == nullptr) return false;
  std::uint32_t sizes[1];
  if (!read_dims(fp, name, 1, kNumbersPer<T>, sizes)) {
    file_close_read(fp);
    return false;
  }
  std::vector<T> stage;
  V fresh;
  if (!staged_and_sized(fp, name, sizes[0], 1, stage, fresh)) return false;
  std::copy(stage.begin(), stage.end(), fresh.vec);
  if constexpr (kSizingFrees<V>) v.dealloc();
  v.num = fresh.num;
  v.vec = fresh.vec;
  return true;
}

template <class M, class Name>
bool load_matrix(M& m, Name name) {
  using T = std::remove_pointer_t<decltype(m.row[0].vec)>;
  std::FILE* fp = internal::open(name, Mode::read_text);
  if (fp == nullptr) return false;
  std::uint32_t sizes[2];  // cols, rows: the order of the line
  if (!read_dims(fp, name, 2, kNumbersPer<T>, sizes)) {
    file_close_read(fp);
    return false;
  }
  const std::uint32_t cols = sizes[0];
  const std::uint32_t rows = sizes[1];
  if constexpr (std::is_same_v<M, Vects_d>) {
    // A Vects_d always has a row 0, through which its buffer is given back.
    if (rows == 0) {
      file_close_read(fp);
      report(name, "holds no rows; a Vects_d needs at least one");
      return false;
    }
  }
  std::vector<T> stage;
  M fresh;
  if (!staged_and_sized(fp, name, cols, rows, stage, fresh)) return false;
  for (std::uint32_t i = 0; i < rows; i++) {
    std::copy_n(stage.begin() + std::ptrdiff_t{i} * cols, cols, fresh.row[i].vec);
  }
  if constexpr (kSizingFrees<M>) m.dealloc();
  m = fresh;
  return true;
}

}  // namespace

// ---- The members ----

bool Vect_d::load_txt(const char* name) { return load_vector(*this, name); }
bool Vect_d::load_txt(const wchar_t* name) { return load_vector(*this, name); }
bool Vect_i::load_txt(const char* name) { return load_vector(*this, name); }
bool Vect_i::load_txt(const wchar_t* name) { return load_vector(*this, name); }
bool Vect_c::load_txt(const char* name) { return load_vector(*this, name); }
bool Vect_c::load_txt(const wchar_t* name) { return load_vector(*this, name); }
bool Vects_d::load_txt(const char* name) { return load_matrix(*this, name); }
bool Vects_d::load_txt(const wchar_t* name) { return load_matrix(*this, name); }
bool Vects_i::load_txt(const char* name) { return load_matrix(*this, name); }
bool Vects_i::load_txt(const wchar_t* name) { return load_matrix(*this, name); }
bool Vects_c::load_txt(const char* name) { return load_matrix(*this, name); }
bool Vects_c::load_txt(const wchar_t* name) { return load_matrix(*this, name); }

}  // namespace vectkit
