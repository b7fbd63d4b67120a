// Vects_d files: raw binary of the buffer, and the text layouts (one number per
// line, one row per line with or without the header, the decibel table). Text
// goes through the row views, binary through the buffer from row 0's vec: after
// a shift or reshape the two can differ, as the formats intend. Writers stop at
// the first failed write and report it once as they close.
#include <cstddef>
#include <cstdio>

#include "vectkit/containers/container_file_internal.h"
#include "vectkit/containers/vects_d.h"
#include "vectkit/files/file_close.h"
#include "vectkit/params/param_echo.h"
#include "vectkit/textin/typed_readers.h"

namespace vectkit {

namespace {

using vectkit::internal::close_written;
using vectkit::internal::Mode;
using vectkit::internal::put_dimensions;
using vectkit::internal::write_db_as;

std::size_t buffer_count(const Vects_d& m) { return static_cast<std::size_t>(m.rows) * m.cols; }

template <class Name>
void write_bin_as(const Vects_d& m, Name name) {
  std::FILE* fp = vectkit::internal::open(name, Mode::write_bin);
  if (fp == nullptr) return;
  if (m.row != nullptr) vectkit::internal::write_block(fp, m.row[0].vec, buffer_count(m));
  close_written(fp, name);
}

template <class Name>
void read_bin_as(Vects_d& m, Name name) {
  std::FILE* fp = vectkit::internal::open(name, Mode::read_bin);
  if (fp == nullptr) return;
  if (m.row != nullptr) vectkit::internal::read_block(fp, m.row[0].vec, buffer_count(m));
  file_close_read(fp);
}

// The row-ordered text layouts differ only in the header, the number format and
// what ends a row. `number` is a printf format taking one double.
template <class Name>
void write_rows_as(const Vects_d& m, Name name, bool header, const char* number, const char* row_end) {
  std::FILE* fp = vectkit::internal::open(name, Mode::write_text);
  if (fp == nullptr) return;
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
  close_written(fp, name);
}

template <class Name>
void read_txt_as(Vects_d& m, Name name) {
  std::FILE* fp = vectkit::internal::open(name, Mode::read_text);
  if (fp == nullptr) return;
  for (std::uint32_t i = 0; i < m.rows; i++) {
    double* r = m.row[i].vec;
    for (std::uint32_t j = 0; j < m.cols; j++) r[j] = read_double(fp);
  }
  file_close_read(fp);
}

}  // namespace

// ---- Binary ----

void Vects_d::write_bin(const char* name) const { write_bin_as(*this, name); }
void Vects_d::write_bin(const wchar_t* name) const { write_bin_as(*this, name); }
void Vects_d::read_bin(const char* name) { read_bin_as(*this, name); }
void Vects_d::read_bin(const wchar_t* name) { read_bin_as(*this, name); }

// ---- Text ----

void Vects_d::write_txt(const char* name) const { write_rows_as(*this, name, true, "%.30f\n", "#\n"); }
// The wide-name form has always written 25 decimals; files made by it keep them.
void Vects_d::write_txt(const wchar_t* name) const { write_rows_as(*this, name, true, "%.25f\n", "#\n"); }
void Vects_d::read_txt(const char* name) { read_txt_as(*this, name); }
void Vects_d::read_txt(const wchar_t* name) { read_txt_as(*this, name); }

void Vects_d::write_rows(const char* name) const { write_rows_as(*this, name, true, "%.30f\t", "\n#\n"); }
void Vects_d::write_rows(const wchar_t* name) const { write_rows_as(*this, name, true, "%.30f\t", "\n#\n"); }

void Vects_d::write_table(const char* name) const { write_rows_as(*this, name, false, "%.30f\t", "\n"); }
void Vects_d::write_table(const wchar_t* name) const { write_rows_as(*this, name, false, "%.30f\t", "\n"); }

// ---- Decibel table ----

// The decibels of the values themselves.
void Vects_d::write_db(const char* name, double floor) const {
  write_db_as(*this, name, floor, [](double v) { return v; });
}
void Vects_d::write_db(const wchar_t* name, double floor) const {
  write_db_as(*this, name, floor, [](double v) { return v; });
}

}  // namespace vectkit
