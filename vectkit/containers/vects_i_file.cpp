// Vects_i files: raw binary ints of the buffer, and the text file of one number
// per line through the row views. Each is written once as a template over the
// name's width; the members only pick it.
#include <cstddef>
#include <cstdio>

#include "vectkit/containers/container_file_internal.h"
#include "vectkit/containers/vects_i.h"
#include "vectkit/files/file_close.h"
#include "vectkit/params/param_echo.h"
#include "vectkit/textin/typed_readers.h"

namespace vectkit {

namespace {

using vectkit::internal::Mode;

std::size_t buffer_count(const Vects_i& m) { return static_cast<std::size_t>(m.rows) * m.cols; }

template <class Name>
void write_bin_as(const Vects_i& m, Name name) {
  std::FILE* fp = vectkit::internal::open(name, Mode::write_bin);
  if (fp == nullptr) return;
  if (m.row != nullptr) vectkit::internal::write_block(fp, m.row[0].vec, buffer_count(m));
  vectkit::internal::close_written(fp, name);
}

template <class Name>
void read_bin_as(Vects_i& m, Name name) {
  std::FILE* fp = vectkit::internal::open(name, Mode::read_bin);
  if (fp == nullptr) return;
  if (m.row != nullptr) vectkit::internal::read_block(fp, m.row[0].vec, buffer_count(m));
  file_close_read(fp);
}

template <class Name>
void write_txt_as(const Vects_i& m, Name name) {
  std::FILE* fp = vectkit::internal::open(name, Mode::write_text);
  if (fp == nullptr) return;
  put_param_header(fp);
  std::fprintf(fp, "#[%lu][%lu]\n", static_cast<unsigned long>(m.cols), static_cast<unsigned long>(m.rows));
  bool ok = true;  // false from the first failed write on
  for (std::uint32_t i = 0; ok && i < m.rows; i++) {
    const int* r = m.row[i].vec;
    for (std::uint32_t j = 0; ok && j < m.cols; j++) ok = std::fprintf(fp, "%d\n", r[j]) >= 0;
    ok = ok && std::fputs("#\n", fp) != EOF;
  }
  vectkit::internal::close_written(fp, name);
}

template <class Name>
void read_txt_as(Vects_i& m, Name name) {
  std::FILE* fp = vectkit::internal::open(name, Mode::read_text);
  if (fp == nullptr) return;
  for (std::uint32_t i = 0; i < m.rows; i++) {
    int* r = m.row[i].vec;
    for (std::uint32_t j = 0; j < m.cols; j++) r[j] = read_int(fp);
  }
  file_close_read(fp);
}

}  // namespace

// ---- Binary ----

void Vects_i::write_bin(const char* name) const { write_bin_as(*this, name); }
void Vects_i::write_bin(const wchar_t* name) const { write_bin_as(*this, name); }
void Vects_i::read_bin(const char* name) { read_bin_as(*this, name); }
void Vects_i::read_bin(const wchar_t* name) { read_bin_as(*this, name); }

// ---- Text ----

void Vects_i::write_txt(const char* name) const { write_txt_as(*this, name); }
void Vects_i::write_txt(const wchar_t* name) const { write_txt_as(*this, name); }
void Vects_i::read_txt(const char* name) { read_txt_as(*this, name); }
void Vects_i::read_txt(const wchar_t* name) { read_txt_as(*this, name); }

}  // namespace vectkit
