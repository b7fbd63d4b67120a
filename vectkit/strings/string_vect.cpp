// The life cycle of string_Vect and string_Vects. Their file members and
// SetFromArgs are in params/string_vect_files.cpp.
#include "vectkit/strings/string_vect.h"

namespace vectkit {

namespace {

void copy_string(String& dst, const String& src) {
  if (src.vec == nullptr) {
    dst.reset();
  } else {
    dst.assign(src.num, src.vec);
  }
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

}  // namespace vectkit
