/*
 * Loads a whole WAV file into memory, then walks its chunks once in file order. The fmt chunk
 * supplies the channel count, rate and block size, and the first data chunk after it ends the walk
 * with the samples, so fmt has to come first. The result travels as text: an empty string means
 * success, anything else is the reason for stopping.
 */
#include "wav_file.h"

#include <cstdio>
#include <cstring>

namespace {

// Each byte is widened before its shift, because a byte of 0x80 or more shifted by 24 would not
// fit a signed int. Bytes 44 AC 00 00 give 44100.
std::uint32_t le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

bool read_all(const std::string& path, std::vector<unsigned char>* bytes) {
  std::FILE* fp = std::fopen(path.c_str(), "rb");
  if (fp == nullptr) return false;
  unsigned char buf[65536];
  std::size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, fp)) > 0) bytes->insert(bytes->end(), buf, buf + got);
  // A count of 0 from fread means either end of file or an error; only ferror tells them apart.
  const bool ok = std::ferror(fp) == 0;
  (void)std::fclose(fp);  // read only: nothing to lose at the close
  return ok;
}

// WAVE_FORMAT_PCM, and WAVE_FORMAT_EXTENSIBLE whose sub-format GUID starts with it.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

std::string read_wav16(const std::string& path, WavSamples* out) {
  std::vector<unsigned char> bytes;
  if (!read_all(path, &bytes)) return "cannot be read";
  const std::size_t size = bytes.size();
  const unsigned char* b = bytes.data();
  if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
    return "not a RIFF WAVE file";
  }
  bool have_format = false;
  std::uint16_t block = 0;
  // Chunks follow the 12-byte RIFF header, each an id, a 32-bit size and the body
  // padded to an even length. Every size is checked against what is left.
  for (std::size_t at = 12; at + 8 <= size;) {
    const unsigned char* id = b + at;
    const std::size_t body = at + 8;
    const std::size_t length = le32(b + at + 4);
    // Cannot wrap: the loop condition has already made sure that body is at most size.
    const std::size_t available = size - body;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (length < 16 || length > available) return "broken fmt chunk";
      const std::uint16_t tag = le16(b + body);
      out->channels = le16(b + body + 2);
      out->rate = le32(b + body + 4);
      block = le16(b + body + 12);
      const std::uint16_t bits = le16(b + body + 14);
      std::uint16_t format = tag;
      // The sub-format sits at bytes 24 and 25 of the body, hence the 26. A shorter extensible
      // chunk keeps its own tag and is refused below.
      if (tag == kFormatExtensible && length >= 26) format = le16(b + body + 24);
      if (format != kFormatPcm) return "not PCM: format tag " + std::to_string(tag);
      if (bits != 16) return "not 16-bit PCM: " + std::to_string(bits) + " bits per sample";
      // This also keeps block from being zero, which the division in the data branch relies on.
      if (out->channels == 0 || block != 2u * out->channels) return "broken fmt chunk: block size";
      have_format = true;
    } else if (std::memcmp(id, "data", 4) == 0) {
      if (!have_format) return "data chunk before the fmt chunk";
      // With 1003 bytes left and a stereo block of 4, this gives 250 frames and drops the last 3
      // bytes.
      const std::size_t frames = (length < available ? length : available) / block;
      out->samples.resize(frames);
      for (std::size_t i = 0; i < frames; i++) {
        const std::uint16_t u = le16(b + body + i * block);
        const std::int16_t s = static_cast<std::int16_t>(u);  // two's complement on the wire
        out->samples[i] = static_cast<double>(s) / 32768.0;
      }
      return "";
    }
    if (length > available) break;
    // A body of 5 bytes is followed by one pad byte, so the walk advances 6.
    at = body + length + (length & 1);
  }
  return have_format ? "no data chunk" : "no fmt chunk";
}
