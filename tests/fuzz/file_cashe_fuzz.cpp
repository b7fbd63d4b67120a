// Fuzzes the word-file readers over truncated files. The first bytes of the input
// choose the word width, the byte budget (up to twice the file, so reads run past
// its end) and a small block, so that words cross from one block to the next and
// the block is refilled many times; the rest is the file. Every word must decode
// from the file's own bytes, and a byte past the file's end reads as 0: nothing
// stale, nothing from outside the data.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "vectkit/files/file_cashe.h"

using namespace vectkit;

namespace {

std::string file_name;

void remove_file() { std::remove(file_name.c_str()); }

int expected_word(const std::uint8_t* file, std::size_t size, std::size_t at, int width) {
  unsigned v = 0;
  for (int i = 0; i < width; ++i) {
    const std::size_t k = at + static_cast<std::size_t>(i);
    if (k < size) v |= static_cast<unsigned>(file[k]) << (8 * i);
  }
  if (width == 1) return static_cast<int>(v) - 128;
  const unsigned top = 1u << (8 * width - 1);
  return static_cast<int>(v ^ top) - static_cast<int>(top);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vectkit_fuzz::quiet_stdin();
  file_name = "/tmp/vectkit-fuzz-words-" + std::to_string(::getpid()) + ".bin";
  std::atexit(remove_file);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int width = data[0] % 3 + 1;
  const int block = data[1] % 24 + 1;  // bytes; not always a whole number of words
  const std::uint8_t* file = data + 3;
  const std::size_t file_size = size - 3;
  const int budget = static_cast<int>(file_size * (data[2] % 3) / 2 + data[2] / 3 % 8);

  std::FILE* out = std::fopen(file_name.c_str(), "wb");
  FUZZ_CHECK(out != nullptr);
  FUZZ_CHECK(std::fwrite(file, 1, file_size, out) == file_size);
  FUZZ_CHECK(std::fclose(out) == 0);

  // The fields alloc would set, with a small block instead of 2^24 words, which
  // would make every run allocate and clear megabytes.
  File_Cashe fc;
  fc.bytes = width;
  fc.bytes_size = block;
  fc.set_block(new unsigned char[static_cast<std::size_t>(block)]);
  fc.set_file_bytes_size(budget);
  fc.open_rb(file_name.c_str());
  fc.fill();
  // The budget in words, and a few words more: those read zeros.
  const std::size_t words = static_cast<std::size_t>(budget) / static_cast<std::size_t>(width) + 3;
  const std::size_t readable =
      static_cast<std::size_t>(budget) < file_size ? static_cast<std::size_t>(budget) : file_size;
  for (std::size_t i = 0; i < words; ++i) {
    const std::size_t at = i * static_cast<std::size_t>(width);
    FUZZ_CHECK(fc.get_word() == expected_word(file, readable, at, width));
  }
  fc.close();
  std::fclose(fc.fp);

  std::FILE* in = std::fopen(file_name.c_str(), "rb");
  FUZZ_CHECK(in != nullptr);
  for (std::size_t at = 0; at < file_size + 4; at += static_cast<std::size_t>(width)) {
    FUZZ_CHECK(get_word(in, width) == expected_word(file, file_size, at, width));
  }
  std::fclose(in);
  return 0;
}
