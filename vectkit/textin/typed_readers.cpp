#include "vectkit/textin/typed_readers.h"

#include <climits>
#include <cstdlib>
#include <cwchar>

#include "vectkit/files/file_close.h"
#include "vectkit/files/file_open.h"
#include "vectkit/textin/tokenizer.h"
#include "vectkit/textin/tokenizer_internal.h"

namespace vectkit {

namespace {

// ---------------------------------------------------------------------------
// Term readers

// The standard conversion kept inside 32 bits: beyond the range the nearest bound,
// as strtol clamps its own range (atoi and atol would be undefined there).
std::int32_t to_int32(const char* text) {
  long v = std::strtol(text, nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

std::int32_t read_int32(std::FILE* fp) {
  char term[kTermMax + 1];
  return vectkit::internal::get_term_into(fp, term) ? to_int32(term) : 0;
}

// ---------------------------------------------------------------------------
// Digit readers

bool skipped_before_number(int c) { return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ','; }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

[[noreturn]] void corrupted(int c) {
  std::printf("get_int : File corrupted. [%d : %c] Cann't read as int.!!\n\n", c, c);
  std::exit(1);
}

[[noreturn]] void corrupted_t(wint_t c) {
  // The code as the 16-bit unit it stands for, so end of input shows 65535.
  int code = static_cast<int>(c & 0xFFFFu);
  std::printf("get_int : File corrupted. [%d : %d] Cann't read as int.!!\n\n", code, code);
  std::exit(1);
}

// Accumulates in unsigned arithmetic: the 32-bit wrap-around of an over-long number
// is then defined, and the result is the same bits a plain int would end with.
template <typename Int, typename Read, typename Fail>
int read_digits(std::FILE* fp, bool signed_number, Read read, Fail fail) {
  Int c;
  do {
    c = read(fp);
  } while (skipped_before_number(static_cast<int>(c)));
  std::uint32_t sign = 1;
  if (signed_number && c == '-') {
    sign = static_cast<std::uint32_t>(-1);
    c = read(fp);
  }
  if (!(c >= '0' && c <= '9')) fail(c);
  std::uint32_t i = 0;
  while (c >= '0' && c <= '9') {
    i = i * 10u + static_cast<std::uint32_t>(c - '0');
    c = read(fp);
  }
  return static_cast<int>(sign * i);
}

}  // namespace

int read_int(std::FILE* fp) { return read_int32(fp); }

std::int32_t read_long(std::FILE* fp) { return read_int32(fp); }

double read_double(std::FILE* fp) {
  char term[kTermMax + 1];
  return vectkit::internal::get_term_into(fp, term) ? std::strtod(term, nullptr) : 0.0;
}

int read_int_file(const char* name) {
  std::FILE* fp = file_open(name, "r");
  if (fp == nullptr) return 0;
  int v = read_int(fp);
  file_close_read(fp);
  return v;
}

int read_int_file_t(const wchar_t* name) {
  std::FILE* fp = file_open_t(name, L"r");
  if (fp == nullptr) return 0;
  int v = read_int(fp);
  file_close_read(fp);
  return v;
}

int get_int(std::FILE* fp) { return read_digits<int>(fp, true, get_char, corrupted); }

int get_int_t(std::FILE* fp) { return read_digits<wint_t>(fp, true, get_char_t, corrupted_t); }

int get_uint(std::FILE* fp) { return read_digits<int>(fp, false, get_char, corrupted); }

float get_float(std::FILE* fp) {
  int c;
  do {
    c = get_char(fp);
  } while (skipped_before_number(c));
  float sign = 1.0f;
  if (c == '-') {
    sign = -1.0f;
    c = get_char(fp);
  }
  if (!is_digit(c) && c != '.') corrupted(c);
  float sum = 0.0f;
  double divisor = 1.0;
  bool after_point = false;
  for (;; c = get_char(fp)) {
    if (is_digit(c)) {
      sum = sum * 10.0f + static_cast<float>(c - '0');
      if (after_point) divisor *= 10.0;
    } else if (c == '.') {
      after_point = true;
      divisor = 1.0;
    } else {
      break;
    }
  }
  return static_cast<float>(sum / divisor) * sign;
}

}  // namespace vectkit
