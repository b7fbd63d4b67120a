// Vects_d files: raw binary of the rows, and the text layouts (one number per
// line, one row per line with or without the header, the decibel table). Both
// go through the row views. Writers stop at the first failed write and report it
// once as they close.
#include <cstddef>
#include <cstdio>

#include "vectkit/containers/container_file_internal.h"
#include "vectkit/containers/vects_d.h"
#include "vectkit/files/file_close.h"
#include "vectkit/params/param_echo.h"
#include "vectkit/textin/typed_readers.h"
#include "vectkit/textin/typed_readers_internal.h"

namespace vectkit {

namespace {

using vectkit::internal::close_written;
using vectkit::internal::Mode;
using vectkit::internal::put_dimensions;
using vectkit::internal::write_db_as;

// The row-ordered text layouts differ only in the header, the number format and
// what ends a row. `number` is a printf format taking one double.
template <class Name>
bool write_rows_as(const Vects_d& m, Name name, bool header, const char* number, const char* row_end) {
  std::FILE* fp = vectkit::internal::open(name, Mode::write_text);
  if (fp == nullptr) return false;
  const vectkit::internal::WriteBuffer buffer(fp,
                                              vectkit::internal::bytes_of(m.rows, m.cols, 28));  // "%.25f\n" at least
  if (header) {
    put_param_header(fp);
    put_dimensions(fp, m);
  }
  bool ok = true;  // false from the first failed write on
  for (std::uint32_t i = 0; ok && i < m.rows; i++) {
    const double* r = m.row[i].vec;
    for (std::uint32_t j = 0; ok && j < m.cols; j++) ok = std::fprintf(fp, number, r[j]) >= 0;
    ok = ok && std::fputs(row_end, fp) != EOF;
  }
  return close_written(fp, name) == 0;
}

template <class Name>
void read_txt_as(Vects_d& m, Name name) {
  std::FILE* fp = vectkit::internal::open(name, Mode::read_text);
  if (fp == nullptr) return;
  {
    vectkit::internal::NumberReader numbers(fp);  // let go before the close
    for (std::uint32_t i = 0; i < m.rows; i++) {
      double* r = m.row[i].vec;
      for (std::uint32_t j = 0; j < m.cols; j++) r[j] = numbers.next_double();
    }
  }
  file_close_read(fp);
}

}  // namespace

// ---- Binary ----

bool Vects_d::write_bin(const char* name) const { return vectkit::internal::write_matrix_bin(*this, name); }
bool Vects_d::write_bin(const wchar_t* name) const { return vectkit::internal::write_matrix_bin(*this, name); }
void Vects_d::read_bin(const char* name) { vectkit::internal::read_matrix_bin(*this, name); }
void Vects_d::read_bin(const wchar_t* name) { vectkit::internal::read_matrix_bin(*this, name); }

// ---- Text ----

bool Vects_d::write_txt(const char* name) const { return write_rows_as(*this, name, true, "%.30f\n", "#\n"); }
// The wide-name form has always written 25 decimals; files made by it keep them.
bool Vects_d::write_txt(const wchar_t* name) const { return write_rows_as(*this, name, true, "%.25f\n", "#\n"); }
void Vects_d::read_txt(const char* name) { read_txt_as(*this, name); }
void Vects_d::read_txt(const wchar_t* name) { read_txt_as(*this, name); }

bool Vects_d::write_rows(const char* name) const { return write_rows_as(*this, name, true, "%.30f\t", "\n#\n"); }
bool Vects_d::write_rows(const wchar_t* name) const { return write_rows_as(*this, name, true, "%.30f\t", "\n#\n"); }

bool Vects_d::write_table(const char* name) const { return write_rows_as(*this, name, false, "%.30f\t", "\n"); }
bool Vects_d::write_table(const wchar_t* name) const { return write_rows_as(*this, name, false, "%.30f\t", "\n"); }

// ---- Decibel table ----

// The decibels of the values themselves.
bool Vects_d::write_db(const char* name, double floor) const {
  return write_db_as(*this, name, floor, [](double v) { return v; });
}
bool Vects_d::write_db(const wchar_t* name, double floor) const {
  return write_db_as(*this, name, floor, [](double v) { return v; });
}

}  // namespace vectkit
