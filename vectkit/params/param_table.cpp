#include "vectkit/params/param_table.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/console.h"
#include "platform/wide_stream.h"
#include "platform/wide_text.h"
#include "vectkit/diag/error_msg.h"

namespace vectkit {

char param_name[kParamMax][kParamText] = {"list", "test", "config"};
char param_value[kParamMax][kParamText] = {"0", "0", "config.dat"};
wchar_t param_name_t[kParamMax][kParamText] = {L"list", L"test", L"config"};
wchar_t param_value_t[kParamMax][kParamText] = {L"0", L"0", L"config.dat"};
std::int32_t param_count = 3;

namespace {

using vectkit::internal::narrow_text;
using vectkit::internal::wide_fprintf;
using vectkit::internal::widen_text;

// Copies at most kParamText - 1 units of `src` and terminates: the one way text
// enters the table, so no entry can run past its 1024 units.
template <typename Char>
void copy_entry(Char* dst, const Char* src) {
  std::size_t n = 0;
  while (n + 1 < kParamText && src[n] != Char{0}) {
    dst[n] = src[n];
    ++n;
  }
  dst[n] = Char{0};
}

bool too_long(const char* text) { return std::strlen(text) >= kParamText; }
bool too_long(const wchar_t* text) { return std::wcslen(text) >= kParamText; }

// Both setters share their steps once the other width's copies exist; `name` and
// `value` are the caller's text, `name_o` and `value_o` its copies in the other
// width, already cut to the table's capacity. Returns 0 on success, else the reason
// the entry was refused.
template <typename Own, typename Other>
const char* store(Own (*own_name)[kParamText], Own (*own_value)[kParamText], Other (*other_name)[kParamText],
                  Other (*other_value)[kParamText], int index, const Own* name, const Own* value, const Other* name_o,
                  const Other* value_o) {
  if (index < 0) {
    if (param_count >= kParamMax) return "parameter table full, not set";
    index = param_count;
    copy_entry(own_name[index], name);
    copy_entry(other_name[index], name_o);
    ++param_count;
  }
  copy_entry(own_value[index], value);
  copy_entry(other_value[index], value_o);
  return nullptr;
}

constexpr const char* kNameTooLong = "parameter name too long, not set";
constexpr const char* kValueCut = "parameter value too long, cut to 1023";

// The standard decimal conversion, kept inside int: beyond the range the nearest
// bound, as strtol clamps (atoi would be undefined there).
int clamp_to_int(long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

std::uint32_t round_to_u32(const char* text) {
  double r = std::floor(std::atof(text) + 0.5);
  if (std::isnan(r)) return 0;
  if (r >= 4294967296.0) return UINT32_MAX;
  if (r >= 0.0) return static_cast<std::uint32_t>(r);
  // Negative results keep the low 32 bits of their signed value, so -1 is all ones
  // and -2^32 - 1 is all ones too. Below the 64-bit range the value is its bound,
  // whose low bits are all zero.
  if (r < -9223372036854775808.0) return 0;
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(r)));
}

}  // namespace

// ---------------------------------------------------------------------------
// Lookup

int get_param_index(const char* name) {
  for (int i = 0; i < param_count; ++i) {
    if (std::strcmp(param_name[i], name) == 0) return i;
  }
  return -1;
}

int get_param_index_t(const wchar_t* name) {
  for (int i = 0; i < param_count; ++i) {
    if (std::wcscmp(param_name_t[i], name) == 0) return i;
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Setters

void set_param(const char* name, const char* value) {
  char subject[kParamText];
  copy_entry(subject, name);
  if (too_long(name)) {
    error_msg2(subject, kNameTooLong);
    return;
  }
  wchar_t name_t[kParamText];
  wchar_t value_t[kParamText];
  widen_text(name_t, kParamText, name);
  widen_text(value_t, kParamText, value);
  const char* refused =
      store(param_name, param_value, param_name_t, param_value_t, get_param_index(name), name, value, name_t, value_t);
  if (refused != nullptr) {
    error_msg2(subject, refused);
  } else if (too_long(value)) {
    error_msg2(subject, kValueCut);
  }
}

void set_param_t(const wchar_t* name, const wchar_t* value) {
  // The wide reports carry the same texts as the narrow ones.
  wchar_t subject[kParamText];
  copy_entry(subject, name);
  wchar_t reason[64];
  if (too_long(name)) {
    widen_text(reason, 64, kNameTooLong);
    error_msg2_t(subject, reason);
    return;
  }
  char name_n[kParamText];
  char value_n[kParamText];
  narrow_text(name_n, kParamText, name);
  narrow_text(value_n, kParamText, value);
  const char* refused = store(param_name_t, param_value_t, param_name, param_value, get_param_index_t(name), name,
                              value, name_n, value_n);
  if (refused != nullptr) {
    widen_text(reason, 64, refused);
    error_msg2_t(subject, reason);
  } else if (too_long(value)) {
    widen_text(reason, 64, kValueCut);
    error_msg2_t(subject, reason);
  }
}

// ---------------------------------------------------------------------------
// Typed getters. None of their reports waits for a key.

namespace {

// The neutral result a getter gives for a name not in the table names its report.
enum class Neutral { kZero, kZeroPoint, kNull };

// What the getters of the two widths do differently: where a value is looked up,
// how its text converts, and how an unknown name is reported. The integer report
// has no comma after the bracket; the others have one. The wide string getter
// reports on the console, every other one on standard error.
struct Narrow {
  using Char = char;
  static int index(const char* name) { return get_param_index(name); }
  static const char* value(int i) { return param_value[i]; }
  static long to_long(const char* text) { return std::strtol(text, nullptr, 10); }
  static double to_double(const char* text) { return std::atof(text); }
  static void report_unknown(const char* name, Neutral neutral) {
    switch (neutral) {
      case Neutral::kZero:
        std::fprintf(stderr, "Unknown parameter [%s] set to 0\n", name);
        break;
      case Neutral::kZeroPoint:
        std::fprintf(stderr, "Unknown parameter [%s], set to 0.0\n", name);
        break;
      case Neutral::kNull:
        std::fprintf(stderr, "Unknown parameter [%s], set to NULL\n", name);
        break;
    }
  }
};

struct Wide {
  using Char = wchar_t;
  static int index(const wchar_t* name) { return get_param_index_t(name); }
  static const wchar_t* value(int i) { return param_value_t[i]; }
  static long to_long(const wchar_t* text) { return std::wcstol(text, nullptr, 10); }
  static double to_double(const wchar_t* text) { return std::wcstod(text, nullptr); }
  static void report_unknown(const wchar_t* name, Neutral neutral) {
    switch (neutral) {
      case Neutral::kZero:
        wide_fprintf(stderr, L"Unknown parameter [%ls] set to 0\n", name);
        break;
      case Neutral::kZeroPoint:
        wide_fprintf(stderr, L"Unknown parameter [%ls], set to 0.0\n", name);
        break;
      case Neutral::kNull:
        vectkit::internal::console_print_t(L"Unknown parameter [%ls], set to NULL\n", name);
        break;
    }
  }
};

// The index of `name`, or -1 once the name has been reported as unknown.
template <typename W>
int find(const typename W::Char* name, Neutral neutral) {
  int i = W::index(name);
  if (i < 0) W::report_unknown(name, neutral);
  return i;
}

template <typename W>
int int_value(const typename W::Char* name) {
  int i = find<W>(name, Neutral::kZero);
  return i < 0 ? 0 : clamp_to_int(W::to_long(W::value(i)));
}

// Both widths round the narrow copy of the value.
template <typename W>
std::uint32_t rounded_value(const typename W::Char* name) {
  int i = find<W>(name, Neutral::kZero);
  return i < 0 ? 0 : round_to_u32(param_value[i]);
}

template <typename W>
double double_value(const typename W::Char* name) {
  int i = find<W>(name, Neutral::kZeroPoint);
  return i < 0 ? 0.0 : W::to_double(W::value(i));
}

template <typename W>
const typename W::Char* str_value(const typename W::Char* name) {
  int i = find<W>(name, Neutral::kNull);
  return i < 0 ? nullptr : W::value(i);
}

template <typename W>
int is_set(const typename W::Char* name) {
  const typename W::Char* v = str_value<W>(name);
  return v != nullptr && v[0] != typename W::Char{0} ? 1 : 0;
}

}  // namespace

int get_param_int(const char* name) { return int_value<Narrow>(name); }
int get_param_int_t(const wchar_t* name) { return int_value<Wide>(name); }

std::uint32_t get_param_ulong(const char* name) { return rounded_value<Narrow>(name); }
std::uint32_t get_param_ulong_t(const wchar_t* name) { return rounded_value<Wide>(name); }

double get_param_double(const char* name) { return double_value<Narrow>(name); }
double get_param_double_t(const wchar_t* name) { return double_value<Wide>(name); }

const char* get_param_str(const char* name) { return str_value<Narrow>(name); }
const wchar_t* get_param_str_t(const wchar_t* name) { return str_value<Wide>(name); }

int param_is_set(const char* name) { return is_set<Narrow>(name); }
int param_is_set_t(const wchar_t* name) { return is_set<Wide>(name); }

}  // namespace vectkit
