// Vect_d files: raw binary, the one-column text file and the four-column text
// file. Each format is written once, as a template over the name's width; the
// members below only pick the width. Writers stop at the first failed write and
// report it once as they close.
#include <cstdio>

#include "vectkit/containers/container_file_internal.h"
#include "vectkit/containers/vect_d.h"
#include "vectkit/files/file_close.h"
#include "vectkit/params/param_echo.h"
#include "vectkit/textin/typed_readers.h"
#include "vectkit/textin/typed_readers_internal.h"

namespace vectkit {

namespace {

using vectkit::internal::close_written;
using vectkit::internal::Mode;

// The file carries no count, so whoever reads it must already know num. Nothing is tested after
// write_block; close_written alone decides the result.
template <class Name>
bool write_bin_as(const Vect_d& v, Name name) {
  std::FILE* fp = vectkit::internal::open(name, Mode::write_bin);
  if (fp == nullptr) return false;
  vectkit::internal::write_block(fp, v.vec, v.num);
  return close_written(fp, name) == 0;
}

// v.num fixes how much is asked of the file, so the record needs its num and storage before the
// call.
template <class Name>
void read_bin_as(Vect_d& v, Name name) {
  std::FILE* fp = vectkit::internal::open(name, Mode::read_bin);
  if (fp == nullptr) return;
  vectkit::internal::read_block(fp, v.vec, v.num);
  file_close_read(fp);
}

template <class Name>
bool write_txt_as(const Vect_d& v, Name name) {
  std::FILE* fp = vectkit::internal::open(name, Mode::write_text);
  if (fp == nullptr) return false;
  // A value such as 0.5 takes 33 characters: one digit, the point, 30 decimals and the newline;
  // -0.5 or 10.5 takes 34. The buffer object outlives the return expression below, so it still
  // exists while close_written runs.
  const vectkit::internal::WriteBuffer buffer(fp, vectkit::internal::bytes_of(1, v.num, 33));  // "%.30f\n"
  put_param_header(fp);
  std::fprintf(fp, "#[%lu]\n", static_cast<unsigned long>(v.num));
  for (std::uint32_t i = 0; i < v.num; i++) {
    // Leaves only the loop, since the stream must still go through close_written. The decimals are
    // fixed at 30, so 1e-31 is written as zeros and reads back as 0.
    if (std::fprintf(fp, "%.30f\n", v.vec[i]) < 0) break;
  }
  return close_written(fp, name) == 0;
}

template <class Name>
void read_txt_as(Vect_d& v, Name name) {
  std::FILE* fp = vectkit::internal::open(name, Mode::read_text);
  if (fp == nullptr) return;
  {
    vectkit::internal::NumberReader numbers(fp);  // let go before the close
    // Numbers are taken in sequence, whatever the line breaks: with num = 4, a file from
    // write_txt4 fills the record with its first row.
    for (std::uint32_t i = 0; i < v.num; i++) v.vec[i] = numbers.next_double();
  }
  file_close_read(fp);
}

}  // namespace

// ---- Binary ----

bool Vect_d::write_bin(const char* name) const { return write_bin_as(*this, name); }
bool Vect_d::write_bin(const wchar_t* name) const { return write_bin_as(*this, name); }
void Vect_d::read_bin(const char* name) { read_bin_as(*this, name); }
void Vect_d::read_bin(const wchar_t* name) { read_bin_as(*this, name); }

// ---- Text ----

bool Vect_d::write_txt(const char* name) const { return write_txt_as(*this, name); }
bool Vect_d::write_txt(const wchar_t* name) const { return write_txt_as(*this, name); }
void Vect_d::read_txt(const char* name) { read_txt_as(*this, name); }
void Vect_d::read_txt(const wchar_t* name) { read_txt_as(*this, name); }

bool Vect_d::write_txt4(const char* name, Vect_d a, Vect_d b, Vect_d c) const {
  std::FILE* fp = vectkit::internal::open(name, Mode::write_text);
  if (fp == nullptr) return false;
  // Four fields of 33 characters make 132 for a row of small non-negative values: three end in a
  // tab, the last in the newline.
  const vectkit::internal::WriteBuffer buffer(fp, vectkit::internal::bytes_of(4, num, 33));
  put_param_header(fp);
  std::fprintf(fp, "#[%lu]\n", static_cast<unsigned long>(num));
  for (std::uint32_t i = 0; i < num; i++) {
    if (std::fprintf(fp, "%.30f\t%.30f\t%.30f\t%.30f\n", vec[i], a.vec[i], b.vec[i], c.vec[i]) < 0) break;
  }
  return close_written(fp, name) == 0;
}

}  // namespace vectkit
