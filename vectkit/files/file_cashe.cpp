#include "vectkit/files/file_cashe.h"

#include <cstring>

#include "platform/console.h"
#include "platform/memory_hint.h"
#include "vectkit/files/file_open.h"

namespace vectkit {

namespace {

constexpr int kBlockWords = 1 << 24;
constexpr const char* kWidthError = "get_word()bytes[] error!\n";

bool supported(int width) { return width >= 1 && width <= 3; }

// The bytes the next move takes: the budget, at most one block, never negative
// (a negative budget would read as a huge fread).
int move_size(const File_Cashe& fc) {
  int n = fc.file_bytes_size < fc.bytes_size ? fc.file_bytes_size : fc.bytes_size;
  return n > 0 ? n : 0;
}

int decode(unsigned v, int width) {
  const unsigned top = 1u << (8 * width - 1);
  return static_cast<int>(v ^ top) - static_cast<int>(top);
}

}  // namespace

// ---------------------------------------------------------------------------
// Life cycle

void File_Cashe::reset() {
  bytes = 0;
  bytes_size = 0;
  file_bytes_size = 0;
  p = 0;
  block = nullptr;
  write_mode = 0;
}

void File_Cashe::print(const char* label) {
  std::printf("\tFile_Cashe::%s\n", label);
  std::printf("\tFile_Cashe::bytes[%d]\n", bytes);
  std::printf("\tFile_Cashe::bytes_size[%d]\n", bytes_size);
  std::printf("\tFile_Cashe::file_bytes_size[%d]\n", file_bytes_size);
  std::printf("\tFile_Cashe::p[%d]\n", p);
  std::printf("\tFile_Cashe::write_mode[%d]\n", write_mode);
}

void File_Cashe::alloc(int width) {
  bytes = width;
  p = 0;
  if (!supported(width)) {
    bytes_size = 0;
    block = nullptr;
    return;
  }
  bytes_size = width * kBlockWords;
  block = new unsigned char[static_cast<std::size_t>(bytes_size)];
  // Tens of megabytes touched once from end to end: in 4 KiB pages their faults
  // cost more than filling them.
  vectkit::internal::hint_large_block(block, static_cast<std::size_t>(bytes_size));
}

void File_Cashe::open_rb(const char* name) {
  fp = file_open(name, "rb");
  write_mode = 0;
}

void File_Cashe::open_rb_t(const wchar_t* name) {
  fp = file_open_t(name, L"rb");
  write_mode = 0;
}

void File_Cashe::open_wb(const char* name) {
  fp = file_open(name, "wb");
  write_mode = 1;
}

void File_Cashe::open_wb_t(const wchar_t* name) {
  fp = file_open_t(name, L"wb");
  write_mode = 1;
}

// ---------------------------------------------------------------------------
// Blocks

void File_Cashe::fill() {
  const int n = move_size(*this);
  std::size_t got = 0;
  if (fp != nullptr && n > 0) got = std::fread(block, 1, static_cast<std::size_t>(n), fp);
  // Words read past the data then come out as zeros, not as the previous block.
  if (block != nullptr) std::memset(block + got, 0, static_cast<std::size_t>(bytes_size) - got);
  file_bytes_size -= n;
  p = 0;
}

void File_Cashe::flush() {
  const int n = move_size(*this);
  // Only a flush called before the block is full has bytes past p: they are
  // written as zeros rather than as what an earlier block left there.
  if (n > p) std::memset(block + p, 0, static_cast<std::size_t>(n - p));
  if (fp != nullptr && n > 0) std::fwrite(block, 1, static_cast<std::size_t>(n), fp);
  file_bytes_size -= n;
  p = 0;
}

void File_Cashe::dispose() {
  bytes_size = 0;
  delete[] block;
  block = nullptr;
}

void File_Cashe::close() {
  if (write_mode == 1 && block != nullptr) {
    const int n = move_size(*this);
    if (n > p) std::memset(block + p, 0, static_cast<std::size_t>(n - p));
    if (fp != nullptr && n > 0) std::fwrite(block, 1, static_cast<std::size_t>(n), fp);
    p = 0;
  }
  dispose();
}

// ---------------------------------------------------------------------------
// Runs of words

namespace {

// Encodes `count` words of width W from `values` into `out`, low byte first;
// `room` bytes from `out` on are the block's (at least W * count). As in put_word,
// a word with three bytes of room to spare is one four-byte store whose bytes past
// the word the next word overwrites (close zeroes them after the last).
template <int W>
void encode_words(const int* values, int count, unsigned char* out, int room) {
  int i = 0;
  if constexpr (internal::kLittleEndian) {
    // The words whose four bytes end inside the room.
    const int whole = room >= 4 ? (room - 4) / W + 1 : 0;
    const int fast = count < whole ? count : whole;
    for (; i < fast; ++i, out += W) {
      const std::uint32_t u = static_cast<std::uint32_t>(values[i]) + (W == 1 ? 128u : 0u);
      std::memcpy(out, &u, 4);
    }
  }
  for (; i < count; ++i, out += W) {
    const auto u = static_cast<unsigned>(values[i]) + (W == 1 ? 128u : 0u);
    for (int k = 0; k < W; ++k) out[k] = static_cast<unsigned char>(u >> (8 * k));
  }
}

}  // namespace

void File_Cashe::put_words(const int* values, int count) {
  if (!supported(bytes) || block == nullptr) return;
  while (count > 0) {
    // The whole words that fit before the end of the block. p is a multiple of the
    // width unless a caller moved it; a word that straddles the end then takes the
    // byte-by-byte step, which flushes in the middle of it as put_word does.
    const int room = (bytes_size - p) / bytes;
    const int n = room < count ? room : count;
    if (n > 0) {
      unsigned char* const out = block + p;
      const int left = bytes_size - p;
      if (bytes == 1) {
        encode_words<1>(values, n, out, left);
      } else if (bytes == 2) {
        encode_words<2>(values, n, out, left);
      } else {
        encode_words<3>(values, n, out, left);
      }
      p += n * bytes;
      values += n;
      count -= n;
      if (p >= bytes_size) flush();
    } else {
      vectkit::internal::file_cashe_put_word(*this, *values++);
      --count;
    }
  }
}

// ---------------------------------------------------------------------------
// Words near the end of a block

namespace internal {

int file_cashe_get_word(File_Cashe& fc) {
  if (!supported(fc.bytes) || fc.block == nullptr) {
    std::printf("%s", kWidthError);
    return 0;
  }
  unsigned v = 0;
  for (int i = 0; i < fc.bytes; ++i) {
    v |= static_cast<unsigned>(fc.block[fc.p++]) << (8 * i);
    if (fc.p >= fc.bytes_size) fc.fill();
  }
  if (fc.bytes == 1) return static_cast<int>(v) - 128;
  return decode(v, fc.bytes);
}

void file_cashe_put_word(File_Cashe& fc, int value) {
  if (!supported(fc.bytes) || fc.block == nullptr) return;
  auto u = static_cast<unsigned>(fc.bytes == 1 ? value - 128 : value);
  for (int i = 0; i < fc.bytes; ++i) {
    fc.block[fc.p++] = static_cast<unsigned char>(u);
    u >>= 8;
    if (fc.p >= fc.bytes_size) fc.flush();
  }
}

}  // namespace internal

// ---------------------------------------------------------------------------
// Words straight on a stream

int get_word(std::FILE* fp, int width) {
  if (!supported(width)) {
    std::printf("%s", kWidthError);
    return 0;
  }
  unsigned v = 0;
  for (int i = 0; i < width; ++i) {
    const int c = std::getc(fp);
    if (c != EOF) v |= static_cast<unsigned>(c) << (8 * i);
  }
  if (width == 1) return static_cast<int>(v) - 128;
  return decode(v, width);
}

void put_word(std::FILE* fp, int value, int width) {
  if (width == 1) {
    std::printf("Pease use fread. Thank you.\n");
    vectkit::internal::key_wait();
  }
  // An arithmetic shift, as the format's writers have always done: past the
  // value's own bytes it repeats the sign.
  for (int i = 0; i < width; ++i) {
    std::putc(value & 0xFF, fp);
    value >>= 8;
  }
}

}  // namespace vectkit
