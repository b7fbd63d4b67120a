// Fuzzes the toolkit's WAV reader over arbitrary bytes. The first byte picks the
// channel asked for (-1, the mean, to 2); the rest is the file. It is read twice:
// from a regular file, where the file's size bounds the data chunk and chunks are
// passed over by seeking, and from a memory stream without a size, where chunks
// are read past and the samples grow as they arrive. Both must give the same
// reason or the same samples, bit for bit; a success must hold a consistent
// header (a channel the file has, a rate and a channel count of at least 1) and
// no more frames than the bytes could carry. The sanitizers watch every read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "vectkit/audio/audio_file_internal.h"

namespace vi = vectkit::internal;

namespace {

std::string file_name;  // the file every input is written to

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vectkit_fuzz::quiet_stdin();
  file_name = vectkit_fuzz::scratch_dir("vectkit-audio") + "/a.wav";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::int32_t channel = data[0] % 4 - 1;
  const unsigned char* bytes = data + 1;
  const std::size_t n = size - 1;

  std::FILE* out = std::fopen(file_name.c_str(), "wb");
  FUZZ_CHECK(out != nullptr);
  FUZZ_CHECK(std::fwrite(bytes, 1, n, out) == n);
  FUZZ_CHECK(std::fclose(out) == 0);
  std::FILE* in = std::fopen(file_name.c_str(), "rb");
  FUZZ_CHECK(in != nullptr);
  vi::Decoded from_file;
  const std::string file_reason = vi::read_builtin(in, channel, from_file);
  std::fclose(in);

  vectkit_fuzz::MemStream stream(bytes, n);
  FUZZ_CHECK(stream.get() != nullptr);
  vi::Decoded from_stream;
  const std::string stream_reason = vi::read_builtin(stream.get(), channel, from_stream);

  FUZZ_CHECK(file_reason == stream_reason);
  if (!file_reason.empty()) return 0;
  FUZZ_CHECK(from_file.channels >= 1 && from_file.sample_rate >= 1 && channel < from_file.channels);
  FUZZ_CHECK(from_file.channels == from_stream.channels && from_file.sample_rate == from_stream.sample_rate);
  FUZZ_CHECK(from_file.frames <= n / static_cast<std::size_t>(from_file.channels));
  FUZZ_CHECK(from_file.frames == from_stream.frames);
  if (from_file.frames > 0) {
    FUZZ_CHECK(std::memcmp(from_file.values.get(), from_stream.values.get(), from_file.frames * sizeof(double)) == 0);
  }
  return 0;
}
