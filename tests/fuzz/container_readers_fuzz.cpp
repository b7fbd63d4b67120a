// Fuzzes the container text readers over arbitrary files. The first two bytes give
// the shape the reader fills (1 to 16 columns and rows); the rest is the file.
// Vects_d::read_txt and Vect_d::read_txt, by narrow and by wide name, must each
// fill every element, in row order, with what read_double gives at the same point
// of the same bytes read as a stream here, bit for bit; the sanitizers watch
// that no reader writes past the elements it was given.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "vectkit/containers/vect_d.h"
#include "vectkit/containers/vects_d.h"
#include "vectkit/textin/typed_readers.h"

using namespace vectkit;

namespace {

std::string file_name;     // the file every input is written to
std::wstring file_name_t;  // the same name, wide

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Elements not read stay at this value, so a reader that skips one is seen.
constexpr double kUnread = -7.25;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vectkit_fuzz::quiet_stdin();
  file_name = vectkit_fuzz::scratch_dir("vectkit-readers") + "/m.txt";
  file_name_t.assign(file_name.begin(), file_name.end());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint32_t cols = 1 + data[0] % 16;
  const std::uint32_t rows = 1 + data[1] % 16;
  std::FILE* out = std::fopen(file_name.c_str(), "wb");
  FUZZ_CHECK(out != nullptr);
  std::fwrite(data + 2, 1, size - 2, out);
  FUZZ_CHECK(std::fclose(out) == 0);

  // The reference: the same count of numbers read from the same bytes.
  std::vector<double> expected;
  vectkit_fuzz::MemStream in(data + 2, size - 2);
  for (std::uint32_t k = 0; k < rows * cols; ++k) expected.push_back(in.get() != nullptr ? read_double(in.get()) : 0.0);

  for (int wide = 0; wide < 2; ++wide) {
    Vects_d m;
    m.size(cols, rows);
    m.fill(kUnread);
    if (wide) {
      m.read_txt(file_name_t.c_str());
    } else {
      m.read_txt(file_name.c_str());
    }
    for (std::uint32_t i = 0; i < rows; ++i) {
      for (std::uint32_t j = 0; j < cols; ++j) FUZZ_CHECK(same_bits(m.row[i].vec[j], expected[i * cols + j]));
    }
    m.dealloc();

    Vect_d v;
    v.alloc(rows * cols);
    v.fill(kUnread);
    if (wide) {
      v.read_txt(file_name_t.c_str());
    } else {
      v.read_txt(file_name.c_str());
    }
    for (std::uint32_t k = 0; k < v.num; ++k) FUZZ_CHECK(same_bits(v.vec[k], expected[k]));
    v.dealloc();
  }
  return 0;
}
