// Recordings for the tests of vectkit-features: 16-bit mono PCM WAV files of
// tones and noise, built byte by byte so every run of the tests makes the same
// files.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace features_test {

inline std::string le16(std::uint32_t v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)};
}
inline std::string le32(std::uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// The bytes of a mono 16-bit WAV file of `samples` at `rate`.
inline std::string wav16(const std::vector<std::int16_t>& samples, std::uint32_t rate) {
  std::string data;
  for (std::int16_t s : samples) data += le16(static_cast<std::uint16_t>(s));
  const std::string fmt = le16(1) + le16(1) + le32(rate) + le32(rate * 2) + le16(2) + le16(16);
  const std::string chunks = "fmt " + le32(16) + fmt + "data" + le32(static_cast<std::uint32_t>(data.size())) + data;
  return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// `n` samples of a tone of `cycles` periods every `period` samples at amplitude
// `amp`, plus a little noise from a fixed seed (a plain LCG, so the bytes never
// depend on the library's generators).
inline std::vector<std::int16_t> tone(std::size_t n, double freq_per_sample, double amp, std::uint32_t seed) {
  std::vector<std::int16_t> out(n);
  std::uint32_t state = seed * 2654435761u + 1;
  for (std::size_t i = 0; i < n; i++) {
    state = state * 1664525u + 1013904223u;
    const double noise = (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 200.0;
    const double x = amp * std::sin(6.283185307179586 * freq_per_sample * static_cast<double>(i)) + noise;
    out[i] = static_cast<std::int16_t>(std::lround(x));
  }
  return out;
}

inline bool write_bytes(const std::string& path, const std::string& bytes) {
  std::FILE* fp = std::fopen(path.c_str(), "wb");
  if (fp == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
  return std::fclose(fp) == 0 && ok;
}

// Recording `i` of a test set: 0.3 to 1.3 s at 8 kHz, each its own tone.
inline std::string test_recording(int i) {
  const std::size_t n = 2400 + static_cast<std::size_t>(i % 5) * 2000;
  return wav16(tone(n, 0.01 + 0.013 * i, 6000.0 + 500.0 * i, static_cast<std::uint32_t>(i)), 8000);
}

}  // namespace features_test
