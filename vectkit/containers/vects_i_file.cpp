// Vects_i files: raw binary ints of the rows, and the text file of one number per
// line, both through the row views. Each is written once as a template over the
// name's width; the members only pick it.
#include <cstddef>
#include <cstdio>

#include "vectkit/containers/container_file_internal.h"
#include "vectkit/containers/vects_i.h"
#include "vectkit/files/file_close.h"
#include "vectkit/params/param_echo.h"
#include "vectkit/textin/typed_readers.h"
#include "vectkit/textin/typed_readers_internal.h"

namespace vectkit {

namespace {

using vectkit::internal::Mode;

template <class Name>
bool write_txt_as(const Vects_i& m, Name name) {
  std::FILE* fp = vectkit::internal::open(name, Mode::write_text);
  if (fp == nullptr) return false;
  const vectkit::internal::WriteBuffer buffer(fp, vectkit::internal::bytes_of(m.rows, m.cols, 2));  // "%d\n" at least
  put_param_header(fp);
  std::fprintf(fp, "#[%lu][%lu]\n", static_cast<unsigned long>(m.cols), static_cast<unsigned long>(m.rows));
  bool ok = true;  // false from the first failed write on
  for (std::uint32_t i = 0; ok && i < m.rows; i++) {
    const int* r = m.row[i].vec;
    for (std::uint32_t j = 0; ok && j < m.cols; j++) ok = std::fprintf(fp, "%d\n", r[j]) >= 0;
    ok = ok && std::fputs("#\n", fp) != EOF;
  }
  return vectkit::internal::close_written(fp, name) == 0;
}

template <class Name>
void read_txt_as(Vects_i& m, Name name) {
  std::FILE* fp = vectkit::internal::open(name, Mode::read_text);
  if (fp == nullptr) return;
  {
    vectkit::internal::NumberReader numbers(fp);  // let go before the close
    for (std::uint32_t i = 0; i < m.rows; i++) {
      int* r = m.row[i].vec;
      for (std::uint32_t j = 0; j < m.cols; j++) r[j] = numbers.next_int();
    }
  }
  file_close_read(fp);
}

}  // namespace

// ---- Binary ----

bool Vects_i::write_bin(const char* name) const { return vectkit::internal::write_matrix_bin(*this, name); }
bool Vects_i::write_bin(const wchar_t* name) const { return vectkit::internal::write_matrix_bin(*this, name); }
void Vects_i::read_bin(const char* name) { vectkit::internal::read_matrix_bin(*this, name); }
void Vects_i::read_bin(const wchar_t* name) { vectkit::internal::read_matrix_bin(*this, name); }

// ---- Text ----

bool Vects_i::write_txt(const char* name) const { return write_txt_as(*this, name); }
bool Vects_i::write_txt(const wchar_t* name) const { return write_txt_as(*this, name); }
void Vects_i::read_txt(const char* name) { read_txt_as(*this, name); }
void Vects_i::read_txt(const wchar_t* name) { read_txt_as(*this, name); }

}  // namespace vectkit
