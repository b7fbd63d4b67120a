// Small RIFF WAVE files built byte by byte, so each test shows the very header it
// feeds the reader: chunk("fmt ", pcm_format(...)), then riff(...) around them.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

namespace vectkit_test {

inline std::string le16(std::uint32_t v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)};
}

inline std::string le32(std::uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// A chunk: the id, the size of `body` (or `declared` when given) and the body,
// padded to an even length.
inline std::string chunk(const char* id, const std::string& body, std::int64_t declared = -1) {
  const auto size = static_cast<std::uint32_t>(declared < 0 ? static_cast<std::int64_t>(body.size()) : declared);
  std::string out = std::string(id, 4) + le32(size) + body;
  if (body.size() % 2 == 1) out += '\0';
  return out;
}

// The 12-byte header around `chunks`; the RIFF size is the true one unless given.
inline std::string riff(const std::string& chunks, std::int64_t declared = -1) {
  const auto size = static_cast<std::uint32_t>(declared < 0 ? static_cast<std::int64_t>(4 + chunks.size()) : declared);
  return "RIFF" + le32(size) + "WAVE" + chunks;
}

// The 16 bytes of a plain fmt chunk; the block size is the consistent one unless
// given.
inline std::string fmt_body(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                            std::int32_t block = -1) {
  const std::uint32_t b = block < 0 ? channels * (bits / 8u) : static_cast<std::uint32_t>(block);
  return le16(tag) + le16(channels) + le32(rate) + le32(rate * b) + le16(b) + le16(bits);
}

// The 40 bytes of a WAVE_FORMAT_EXTENSIBLE fmt chunk whose sub-format stands for
// `sub_tag` (1 PCM, 3 IEEE float).
inline std::string extensible_body(std::uint16_t sub_tag, std::uint16_t channels, std::uint32_t rate,
                                   std::uint16_t bits, std::uint16_t valid_bits) {
  static const unsigned char kTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                          0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  return fmt_body(0xFFFE, channels, rate, bits) + le16(22) + le16(valid_bits) + le32(0) + le16(sub_tag) +
         std::string(reinterpret_cast<const char*>(kTail), sizeof kTail);
}

// Samples as the data chunk stores them.
inline std::string pcm8(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

inline std::string pcm(int bits, std::initializer_list<long long> values) {
  std::string out;
  for (long long v : values) {
    const auto u = static_cast<std::uint64_t>(v);
    for (int b = 0; b < bits; b += 8) out += static_cast<char>(u >> b & 0xFF);
  }
  return out;
}

inline std::string f32(std::initializer_list<float> values) {
  std::string out;
  for (float v : values) {
    std::uint32_t u = 0;
    std::memcpy(&u, &v, 4);
    out += le32(u);
  }
  return out;
}

inline std::string f64(std::initializer_list<double> values) {
  std::string out;
  for (double v : values) {
    std::uint64_t u = 0;
    std::memcpy(&u, &v, 8);
    out += le32(static_cast<std::uint32_t>(u)) + le32(static_cast<std::uint32_t>(u >> 32));
  }
  return out;
}

// A whole file: fmt then data.
inline std::string wav(const std::string& fmt, const std::string& data) {
  return riff(chunk("fmt ", fmt) + chunk("data", data));
}

}  // namespace vectkit_test
