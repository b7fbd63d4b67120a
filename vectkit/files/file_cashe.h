// Binary files of fixed-width integer words (1, 2 or 3 bytes) moved through one
// large block, so that a long run of words costs one fread or fwrite per block.
// The encoding: a 1-byte word is stored as the value plus 128 (0 is 0x80, range
// -128..127); 2- and 3-byte words as little-endian two's complement (-32768..32767,
// -8388608..8388607). Other widths are not supported: the readers print
// "get_word()bytes[] error!\n" on standard output and give 0.
//
// Reading: alloc, set_file_bytes_size(size of the file), open_rb, fill, then
// get_word as many times as the file holds words, then close. Writing: alloc,
// set_file_bytes_size(bytes to be written), open_wb, put_word for each word (or
// put_words for runs of them), then close. close does not close the stream: the
// owner closes fp, with file_close (files/file_close.h) after writing, which
// reports a write that failed.
// Thread-compatible: records and files that are distinct may be used from
// distinct threads; one record needs one thread at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace vectkit {

struct File_Cashe {
  int bytes = 0;                   // width of one word in bytes: 1, 2 or 3
  int bytes_size = 0;              // capacity of the block in bytes: bytes * 2^24
  int file_bytes_size = 0;         // bytes still to move: not yet loaded, or not yet written
  int p = 0;                       // position of the next byte in the block
  unsigned char* block = nullptr;  // bytes_size bytes from new[]
  int write_mode = 0;              // 0 when opened for reading, 1 for writing
  std::FILE* fp = nullptr;         // the open file, owned by the caller

  // Every field but fp becomes 0 or null; the block is not given back.
  void reset();

  // "\tFile_Cashe::<label>\n", then one line per field but block and fp, on
  // standard output.
  void print(const char* label);

  // Words of `width` bytes and a block of width * 2^24 bytes (new[]), p 0. A
  // width other than 1, 2 or 3 gets no block: bytes_size is 0, get_word reports
  // and gives 0, put_word does nothing.
  void alloc(int width);

  // The block of bytes_size bytes, or null before alloc.
  unsigned char* get_block() { return block; }
  // The block becomes `b`, which must hold bytes_size bytes and come from new[]
  // (dispose gives it back with delete[]).
  void set_block(unsigned char* b) { block = b; }

  // The byte budget of the file: what is left to read, or to be written.
  int get_file_bytes_size() { return file_bytes_size; }
  void set_file_bytes_size(int n) { file_bytes_size = n; }

  // fp from file_open / file_open_t with "rb" (a missing narrow name ends the
  // process there; a missing wide one leaves fp null after file_open_t's report),
  // write_mode 0.
  void open_rb(const char* name);
  void open_rb_t(const wchar_t* name);

  // fp from file_open / file_open_t with "wb"; null when the file cannot be
  // created (reported there), and then nothing is written. write_mode 1.
  void open_wb(const char* name);
  void open_wb_t(const wchar_t* name);

  // Loads the next min(file_bytes_size, bytes_size) bytes of the file into the
  // block and takes them off file_bytes_size; p 0. What the file does not supply
  // (a short read, no stream, the end of the budget) reads as zero bytes.
  void fill();

  // Writes min(file_bytes_size, bytes_size) bytes of the block and takes them off
  // file_bytes_size; p 0. Bytes past p (a flush before the block is full) are
  // written as zeros. Nothing is written without a stream.
  void flush();

  // The next word of the block; the next block is loaded (fill) when p reaches
  // the end of this one.
  int get_word();

  // Appends one word to the block (its low bytes); a full block is written out
  // (flush).
  void put_word(int value);

  // The same as put_word on values[0], ..., values[count - 1] in turn, and the
  // same bytes in the file, at the cost of a plain encoding loop: the record's
  // fields stay in registers for the whole run instead of being reloaded around
  // each word. count <= 0 does nothing.
  void put_words(const int* values, int count);

  // bytes_size 0 and the block given back (delete[]).
  void dispose();

  // In write mode writes min(file_bytes_size, bytes_size) bytes of the block, the
  // bytes past the last word put written as zeros, and sets p 0
  // (file_bytes_size is left as it was); then dispose. So a writer that puts
  // exactly file_bytes_size bytes gets exactly those in the file.
  void close();
};

// Reads one word of `width` bytes from `fp` byte by byte and decodes it; a byte
// past the end of the file counts as 0. Widths other than 1, 2 and 3 print
// "get_word()bytes[] error!\n" and give 0.
int get_word(std::FILE* fp, int width);

// Writes the `width` low bytes of `value` to `fp`, low byte first. For width 1 it
// first prints "Pease use fread. Thank you.\n", waits for one key, and writes the
// value's low byte without the offset of 128.
void put_word(std::FILE* fp, int value, int width);

namespace internal {
// The one-load word steps below read the block's bytes in the machine's order.
#if defined(__BYTE_ORDER__) && defined(__ORDER_LITTLE_ENDIAN__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
inline constexpr bool kLittleEndian = true;
#else
inline constexpr bool kLittleEndian = false;
#endif

// The byte-by-byte steps for the last bytes of a block and unsupported widths.
int file_cashe_get_word(File_Cashe& fc);
void file_cashe_put_word(File_Cashe& fc, int value);
}  // namespace internal

// Words that lie wholly inside the block with three bytes to spare take one
// four-byte load or store: the bytes past the word are read and ignored, or
// written and then overwritten by the next word (close zeroes those after the
// last). The fields go through locals because stores into the block could alias
// them for all the compiler knows.
inline int File_Cashe::get_word() {
  const int q = p;
  const int w = bytes;
  if constexpr (internal::kLittleEndian) {
    if (q < bytes_size - 3) [[likely]] {
      std::uint32_t x;
      std::memcpy(&x, block + q, 4);
      p = q + w;
      // The word's bytes to the top of x, back down with the sign; a 1-byte
      // word's offset of 128 is then the flip of its sign bit and all above.
      const unsigned shift = 32u - 8u * static_cast<unsigned>(w);
      const int v = static_cast<std::int32_t>(x << shift) >> shift;
      return w == 1 ? v ^ -128 : v;
    }
  }
  return vectkit::internal::file_cashe_get_word(*this);
}

inline void File_Cashe::put_word(int value) {
  const int q = p;
  const int w = bytes;
  if constexpr (internal::kLittleEndian) {
    if (q < bytes_size - 3) [[likely]] {
      const std::uint32_t x = static_cast<std::uint32_t>(value) + (w == 1 ? 128u : 0u);
      std::memcpy(block + q, &x, 4);
      p = q + w;
      return;
    }
  }
  vectkit::internal::file_cashe_put_word(*this, value);
}

}  // namespace vectkit
