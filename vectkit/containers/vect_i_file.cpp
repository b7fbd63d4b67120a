// Vect_i files: raw binary ints and the one-column text file. Each format is
// written once, as a template over the name's width; the members only pick it.
#include <cstdio>

#include "vectkit/containers/container_file_internal.h"
#include "vectkit/containers/vect_i.h"
#include "vectkit/files/file_close.h"
#include "vectkit/params/param_echo.h"
#include "vectkit/textin/typed_readers.h"
#include "vectkit/textin/typed_readers_internal.h"

namespace vectkit {

namespace {

using vectkit::internal::Mode;

template <class Name>
bool write_bin_as(const Vect_i& v, Name name) {
  std::FILE* fp = vectkit::internal::open(name, Mode::write_bin);
  if (fp == nullptr) return false;
  vectkit::internal::write_block(fp, v.vec, v.num);
  return vectkit::internal::close_written(fp, name) == 0;
}

template <class Name>
std::uint32_t read_bin_as(Vect_i& v, Name name) {
  std::FILE* fp = vectkit::internal::open(name, Mode::read_bin);
  if (fp == nullptr) return 0;
  // At most num elements arrive, so the count fits the record's own type.
  std::uint32_t got = static_cast<std::uint32_t>(vectkit::internal::read_block(fp, v.vec, v.num));
  file_close_read(fp);
  return got;
}

template <class Name>
bool write_txt_as(const Vect_i& v, Name name) {
  std::FILE* fp = vectkit::internal::open(name, Mode::write_text);
  if (fp == nullptr) return false;
  const vectkit::internal::WriteBuffer buffer(fp, vectkit::internal::bytes_of(1, v.num, 16));  // "%15d\n"
  put_param_header(fp);
  std::fprintf(fp, "#[%lu]\n", static_cast<unsigned long>(v.num));
  bool ok = true;  // false from the first failed write on
  for (std::uint32_t i = 0; ok && i < v.num; i++) ok = std::fprintf(fp, "%15d\n", v.vec[i]) >= 0;
  return vectkit::internal::close_written(fp, name) == 0;
}

template <class Name>
void read_txt_as(Vect_i& v, Name name) {
  std::FILE* fp = vectkit::internal::open(name, Mode::read_text);
  if (fp == nullptr) return;
  {
    vectkit::internal::NumberReader numbers(fp);  // let go before the close
    for (std::uint32_t i = 0; i < v.num; i++) v.vec[i] = numbers.next_int();
  }
  file_close_read(fp);
}

}  // namespace

// ---- Binary ----

bool Vect_i::write_bin(const char* name) const { return write_bin_as(*this, name); }
bool Vect_i::write_bin(const wchar_t* name) const { return write_bin_as(*this, name); }
std::uint32_t Vect_i::read_bin(const char* name) { return read_bin_as(*this, name); }
std::uint32_t Vect_i::read_bin(const wchar_t* name) { return read_bin_as(*this, name); }

// ---- Text ----

bool Vect_i::write_txt(const char* name) const { return write_txt_as(*this, name); }
bool Vect_i::write_txt(const wchar_t* name) const { return write_txt_as(*this, name); }
void Vect_i::read_txt(const char* name) { read_txt_as(*this, name); }
void Vect_i::read_txt(const wchar_t* name) { read_txt_as(*this, name); }

}  // namespace vectkit
