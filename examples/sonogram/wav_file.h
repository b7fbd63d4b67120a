// The sonogram example's WAV reader: 16-bit PCM only, mono or the first channel
// of an interleaved file. Its own small code, not part of the toolkit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WavSamples {
  std::vector<double> samples;  // first channel, scaled to [-1, 1) (x / 32768)
  std::uint32_t rate = 0;       // samples per second
  std::uint16_t channels = 0;   // channels in the file
};

// Reads `path` into `out`. Returns an empty string on success, otherwise a
// one-line reason ("not a RIFF WAVE file", "not 16-bit PCM: 8 bits per sample",
// ...), with `out` left in an unspecified state. Chunks other than "fmt " and
// "data" are skipped; a data chunk cut short by the end of the file is read as
// far as it goes, whole sample frames only.
std::string read_wav16(const std::string& path, WavSamples* out);
