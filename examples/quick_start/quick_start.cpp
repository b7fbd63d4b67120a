// The README's first program: a DCT of a signal, and a matrix written as a text
// file with the parameter header, then read back.
#include <vectkit/vectkit.h>

#include <cmath>
#include <cstdio>

int main() {
  using namespace vectkit;
  set_param("rate", "16000");  // echoed at the top of every text file written

  Vects_d frames;
  frames.size(64, 4);  // 4 rows of 64 samples
  for (std::uint32_t r = 0; r < frames.rows; r++)
    for (std::uint32_t i = 0; i < frames.cols; i++) frames.row[r].vec[i] = std::cos(0.3 * (r + 1) * i);
  for (std::uint32_t r = 0; r < frames.rows; r++) frames.row[r].dct();  // orthonormal DCT-II
  frames.write_txt("out/frames.txt");

  Vects_d back;
  back.size(64, 4);
  back.read_txt("out/frames.txt");
  const bool same = back.row[1].vec[6] == frames.row[1].vec[6];
  std::printf("bin 6 of row 1: %.6f, read back %s\n", frames.row[1].vec[6], same ? "the same" : "changed");
  frames.dealloc();
  back.dealloc();
  return same ? 0 : 1;
}
