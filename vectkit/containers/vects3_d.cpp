// Vects3_d: sizing and release of the planes, fill and scale; then the text file
// in its two dimension-line forms.
#include "vectkit/containers/vects3_d.h"

#include <cstdio>

#include "vectkit/containers/container_file_internal.h"
#include "vectkit/files/file_close.h"
#include "vectkit/params/param_echo.h"
#include "vectkit/textin/typed_readers.h"
#include "vectkit/textin/typed_readers_internal.h"

namespace vectkit {

// ---- Life cycle ----

void Vects3_d::size(std::uint32_t c, std::uint32_t r, std::uint32_t p) {
  // Must come before the counts change, because dealloc walks the old planes count to release the
  // old matrices.
  dealloc();
  cols = c;
  rows = r;
  planes = p;
  plane = new Vects_d[p];
  // Each plane gets a buffer of its own, so elements are contiguous within a plane but not across
  // planes: size(4, 3, 2) makes two separate blocks of 12 doubles.
  for (std::uint32_t i = 0; i < p; i++) plane[i].size(c, r);
}

void Vects3_d::dealloc() {
  // planes keeps its value after a release, so without this test a second call would index a null
  // array.
  if (plane == nullptr) return;
  // The matrices go first: deleting the plane array loses the only pointers this record has to
  // their buffers.
  for (std::uint32_t i = 0; i < planes; i++) plane[i].dealloc();
  delete[] plane;
  plane = nullptr;
}

void Vects3_d::fill(double x) {
  for (std::uint32_t i = 0; i < planes; i++) plane[i].fill(x);
}

void Vects3_d::scale(double x) {
  for (std::uint32_t i = 0; i < planes; i++) plane[i].scale(x);
}

// ---- Text file ----

namespace {

using vectkit::internal::Mode;

// The width of uint32_t's underlying type varies by platform, while %lu needs exactly unsigned
// long.
unsigned long ul(std::uint32_t n) { return static_cast<unsigned long>(n); }

// The unnamed pointer only selects the overload by name width. For 2 planes of 3 rows and 4
// columns this one writes "#[4][3]-[2]", the wide one "#[2]-[4][3]".
void put_dimensions(std::FILE* fp, const Vects3_d& a, const char*) {
  std::fprintf(fp, "#[%lu][%lu]-[%lu]\n", ul(a.cols), ul(a.rows), ul(a.planes));
}

void put_dimensions(std::FILE* fp, const Vects3_d& a, const wchar_t*) {
  std::fprintf(fp, "#[%lu]-[%lu][%lu]\n", ul(a.planes), ul(a.cols), ul(a.rows));
}

template <class Name>
bool write_txt_as(const Vects3_d& a, Name name) {
  std::FILE* fp = vectkit::internal::open(name, Mode::write_text);
  if (fp == nullptr) return false;
  // 33 counts one digit, the point, 30 decimals and the tab. Signs, further integer digits and
  // line ends come on top, so this is an estimate, not a bound.
  const vectkit::internal::WriteBuffer buffer(fp,
                                              vectkit::internal::bytes_of(a.planes, a.rows, 33) * a.cols);  // "%.30f\t"
  put_param_header(fp);
  put_dimensions(fp, a, name);
  bool ok = true;  // false from the first failed write on
  for (std::uint32_t p = 0; ok && p < a.planes; p++) {
    for (std::uint32_t i = 0; ok && i < a.rows; i++) {
      const double* r = a.plane[p].row[i].vec;
      // Decimals are fixed at 30, so a magnitude such as 1e-31 is written as zero.
      for (std::uint32_t j = 0; ok && j < a.cols; j++) ok = std::fprintf(fp, "%.30f\t", r[j]) >= 0;
      ok = ok && std::fputs("\n", fp) != EOF;
    }
    ok = ok && std::fputs("#\n", fp) != EOF;
  }
  // ok only cuts the loops short; the close runs after a failed write too, and its result decides
  // the return value.
  return vectkit::internal::close_written(fp, name) == 0;
}

}  // namespace

bool Vects3_d::write_txt(const char* name) const { return write_txt_as(*this, name); }
bool Vects3_d::write_txt(const wchar_t* name) const { return write_txt_as(*this, name); }

void Vects3_d::read_txt(const wchar_t* name) {
  std::FILE* fp = vectkit::internal::open(name, Mode::read_text);
  if (fp == nullptr) return;
  {
    vectkit::internal::NumberReader numbers(fp);  // let go before the close
    // The record's counts drive the loops, since the dimension line is skipped as a comment. The
    // record must be sized beforehand, and a file of another shape fills it in plain reading
    // order.
    for (std::uint32_t p = 0; p < planes; p++) {
      for (std::uint32_t i = 0; i < rows; i++) {
        double* r = plane[p].row[i].vec;
        for (std::uint32_t j = 0; j < cols; j++) r[j] = numbers.next_double();
      }
    }
  }
  file_close_read(fp);
}

}  // namespace vectkit
