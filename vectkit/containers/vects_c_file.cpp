// Vects_c files: the two text layouts of one element per line (real, a tab,
// imaginary) and the decibel table of the elements' powers, all through the row
// views. Each is written once as a template over the name's width.
#include <cstdio>

#include "vectkit/containers/container_file_internal.h"
#include "vectkit/containers/vects_c.h"
#include "vectkit/files/file_close.h"
#include "vectkit/params/param_echo.h"
#include "vectkit/textin/typed_readers.h"
#include "vectkit/textin/typed_readers_internal.h"

namespace vectkit {

namespace {

using vectkit::internal::Mode;
using vectkit::internal::put_dimensions;
using vectkit::internal::write_db_as;

// write_txt and write_rows differ only in what ends a row.
template <class Name>
bool write_lines_as(const Vects_c& m, Name name, const char* row_end) {
  std::FILE* fp = vectkit::internal::open(name, Mode::write_text);
  if (fp == nullptr) return false;
  const vectkit::internal::WriteBuffer buffer(fp,
                                              vectkit::internal::bytes_of(m.rows, m.cols, 66));  // two "%.30f" a line
  put_param_header(fp);
  put_dimensions(fp, m);
  bool ok = true;  // false from the first failed write on
  for (std::uint32_t i = 0; ok && i < m.rows; i++) {
    const std::complex<double>* r = m.row[i].vec;
    for (std::uint32_t j = 0; ok && j < m.cols; j++) {
      ok = std::fprintf(fp, "%.30f\t%.30f\n", r[j].real(), r[j].imag()) >= 0;
    }
    ok = ok && std::fputs(row_end, fp) != EOF;
  }
  return vectkit::internal::close_written(fp, name) == 0;
}

template <class Name>
void read_txt_as(Vects_c& m, Name name) {
  std::FILE* fp = vectkit::internal::open(name, Mode::read_text);
  if (fp == nullptr) return;
  {
    vectkit::internal::NumberReader numbers(fp);  // let go before the close
    for (std::uint32_t i = 0; i < m.rows; i++) {
      std::complex<double>* r = m.row[i].vec;
      for (std::uint32_t j = 0; j < m.cols; j++) {
        // Two statements: the real part is the first number of the pair.
        double re = numbers.next_double();
        double im = numbers.next_double();
        r[j] = std::complex<double>(re, im);
      }
    }
  }
  file_close_read(fp);
}

}  // namespace

// ---- Text ----

bool Vects_c::write_txt(const char* name) const { return write_lines_as(*this, name, "#\n"); }
bool Vects_c::write_txt(const wchar_t* name) const { return write_lines_as(*this, name, "#\n"); }
void Vects_c::read_txt(const char* name) { read_txt_as(*this, name); }
void Vects_c::read_txt(const wchar_t* name) { read_txt_as(*this, name); }
bool Vects_c::write_rows(const char* name) const { return write_lines_as(*this, name, "\n#\n"); }
bool Vects_c::write_rows(const wchar_t* name) const { return write_lines_as(*this, name, "\n#\n"); }

// ---- Decibel table ----

// The decibels of the power re^2 + im^2 of each element.
bool Vects_c::write_db(const char* name, double floor) const {
  return write_db_as(*this, name, floor,
                     [](std::complex<double> x) { return x.real() * x.real() + x.imag() * x.imag(); });
}
bool Vects_c::write_db(const wchar_t* name, double floor) const {
  return write_db_as(*this, name, floor,
                     [](std::complex<double> x) { return x.real() * x.real() + x.imag() * x.imag(); });
}

}  // namespace vectkit
