// Vect_c text files: one element per line, real part, a tab, imaginary part.
// Written once as templates over the name's width; the members only pick it.
#include <cstdio>

#include "vectkit/containers/container_file_internal.h"
#include "vectkit/containers/vect_c.h"
#include "vectkit/files/file_close.h"
#include "vectkit/params/param_echo.h"
#include "vectkit/textin/typed_readers.h"
#include "vectkit/textin/typed_readers_internal.h"

namespace vectkit {

namespace {

using vectkit::internal::Mode;

template <class Name>
bool write_txt_as(const Vect_c& v, Name name) {
  std::FILE* fp = vectkit::internal::open(name, Mode::write_text);
  if (fp == nullptr) return false;
  const vectkit::internal::WriteBuffer buffer(fp, vectkit::internal::bytes_of(1, v.num, 66));  // two "%.30f" a line
  put_param_header(fp);
  std::fprintf(fp, "#[%lu]\n", static_cast<unsigned long>(v.num));
  bool ok = true;  // false from the first failed write on
  for (std::uint32_t i = 0; ok && i < v.num; i++) {
    ok = std::fprintf(fp, "%.30f\t%.30f\n", v.vec[i].real(), v.vec[i].imag()) >= 0;
  }
  return vectkit::internal::close_written(fp, name) == 0;
}

template <class Name>
void read_txt_as(Vect_c& v, Name name) {
  std::FILE* fp = vectkit::internal::open(name, Mode::read_text);
  if (fp == nullptr) return;
  {
    vectkit::internal::NumberReader numbers(fp);  // let go before the close
    for (std::uint32_t i = 0; i < v.num; i++) {
      // Two statements: the real part is the first number of the pair.
      double re = numbers.next_double();
      double im = numbers.next_double();
      v.vec[i] = std::complex<double>(re, im);
    }
  }
  file_close_read(fp);
}

}  // namespace

bool Vect_c::write_txt(const char* name) const { return write_txt_as(*this, name); }
bool Vect_c::write_txt(const wchar_t* name) const { return write_txt_as(*this, name); }
void Vect_c::read_txt(const char* name) { read_txt_as(*this, name); }
void Vect_c::read_txt(const wchar_t* name) { read_txt_as(*this, name); }

}  // namespace vectkit
