#include "vectkit/textin/typed_readers.h"
#include "vectkit/textin/typed_readers_internal.h"

#include <cfenv>
#include <charconv>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <system_error>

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

// from_chars gives strtol's and strtod's values for the plain decimal forms only;
// the terms it is given start with a digit (or a point, for a double) after an
// optional '-'. A leading '+', blanks, "0x", the spellings of inf and nan, and
// whatever from_chars reports out of range (where strtod gives inf, 0 or a
// subnormal) go to the standard conversion. So do terms longer than any number
// the toolkit writes: nothing is gained there, and from_chars stays within the
// lengths the tests compare with strtod.
constexpr std::size_t kFastTermMax = 128;

bool is_digit(int c) { return c >= '0' && c <= '9'; }

std::int32_t convert_int(const char* term, std::size_t len) {
  const char* digits = term + (term[0] == '-');
  if (is_digit(digits[0]) && len <= kFastTermMax) {
    std::int64_t v = 0;
    const auto r = std::from_chars(term, term + len, v);
    if (r.ec == std::errc{}) {
      if (v > INT32_MAX) return INT32_MAX;
      if (v < INT32_MIN) return INT32_MIN;
      return static_cast<std::int32_t>(v);
    }
  }
  return to_int32(term);
}

// `fast` says that from_chars would round as strtod does here (see
// from_chars_agrees).
double convert_double(const char* term, std::size_t len, bool fast) {
  const char* digits = term + (term[0] == '-');
  const bool decimal = is_digit(digits[0]) || digits[0] == '.';
  const bool hex = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
  if (fast && decimal && !hex && len <= kFastTermMax) {
    double v = 0.0;
    const auto r = std::from_chars(term, term + len, v);
    if (r.ec == std::errc{}) return v;
  }
  return std::strtod(term, nullptr);
}

// strtod reads the decimal point of the thread's locale and rounds in the current
// rounding mode; from_chars takes '.' and rounds to nearest whatever they are.
// Both are correctly rounded, so where the two settings match they agree.
bool from_chars_agrees() {
  const char* point = std::localeconv()->decimal_point;
  return point[0] == '.' && point[1] == '\0' && std::fegetround() == FE_TONEAREST;
}

std::int32_t read_int32(std::FILE* fp) {
  char term[kTermMax + 1];
  std::size_t len = 0;
  return vectkit::internal::get_term_into(fp, term, len) ? convert_int(term, len) : 0;
}

// ---------------------------------------------------------------------------
// Digit readers

bool skipped_before_number(int c) { return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ','; }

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
  std::size_t len = 0;
  if (!vectkit::internal::get_term_into(fp, term, len)) return 0.0;
  return convert_double(term, len, from_chars_agrees());
}

// ---------------------------------------------------------------------------
// Numbers in a row

vectkit::internal::NumberReader::NumberReader(std::FILE* fp) : hold_(fp), fp_(fp), fast_(from_chars_agrees()) {}

double vectkit::internal::NumberReader::next_double() {
  char term[kTermMax + 1];
  std::size_t len = 0;
  return get_term_held(fp_, term, len) ? convert_double(term, len, fast_) : 0.0;
}

std::int32_t vectkit::internal::NumberReader::next_int() {
  char term[kTermMax + 1];
  std::size_t len = 0;
  return get_term_held(fp_, term, len) ? convert_int(term, len) : 0;
}

bool vectkit::internal::NumberReader::next(double* out) {
  char term[kTermMax + 1];
  std::size_t len = 0;
  if (!get_term_held(fp_, term, len)) return false;
  *out = convert_double(term, len, fast_);
  return true;
}

bool vectkit::internal::NumberReader::next(std::int32_t* out) {
  char term[kTermMax + 1];
  std::size_t len = 0;
  if (!get_term_held(fp_, term, len)) return false;
  *out = convert_int(term, len);
  return true;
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
