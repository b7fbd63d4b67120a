// The sonogram example's test tool.
//
//   sonogram_tones write out.wav        two tones, 16-bit PCM
//   sonogram_tones write8 out.wav       the same tones in 8-bit PCM
//   sonogram_tones write_quiet out.wav  one second of the tones, then one of
//                                       faint noise (amplitude 1/1000), 16-bit
//   sonogram_tones check out.txt        peaks of the example's text file
//   sonogram_tones check_quiet out.pgm  the image of write_quiet's file keeps
//                                       the quiet second dark
//
// The tones are 1000 Hz and 2500 Hz (the second at half amplitude) at 8000
// samples per second: DCT bins 128 and 320 of 512-sample frames (64 and 160 of
// 256), all whole multiples of 4, so with a hop of dim / 2 every frame starts in the
// same phase and each tone falls on its bin in every frame. `check` takes dim from
// the file's dimension line (dim - 1 values per row) and wants the strongest value
// of every row at the first tone's bin and the strongest outside its neighbourhood
// at the second's (power view: value bin - 1); it exits 1 naming the first row that
// differs. `check_quiet` wants the brightest pixel of every column (frame) of the
// quiet second below half the brightest of the loud one: a picture scaled frame
// by frame shows faint noise as bright as the tones.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "vectkit/containers/vect_d.h"
#include "vectkit/containers/vects_d.h"
#include "vectkit/files/file_close.h"

using namespace vectkit;

namespace {

constexpr std::uint32_t kRate = 8000;
constexpr double kTone1 = 1000.0, kTone2 = 2500.0;
constexpr std::uint32_t kSamples = 8000;  // one second: 30 frames

void put16(std::vector<unsigned char>& out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>(v >> 8 & 0xFF));
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

int write_wav(const char* path, std::uint16_t bits, bool quiet_second) {
  const std::uint32_t bytes_per_sample = bits / 8u;
  const std::uint32_t samples = quiet_second ? 2 * kSamples : kSamples;
  const std::uint32_t data = samples * bytes_per_sample;
  std::vector<unsigned char> out;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  put32(out, 36 + data);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kRate);
  put32(out, kRate * bytes_per_sample);
  put16(out, bytes_per_sample);
  put16(out, bits);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put32(out, data);
  std::uint32_t noise = 12345;  // a fixed linear congruential sequence
  for (std::uint32_t t = 0; t < samples; t++) {
    // Sampled half a step in, as the DCT's basis is: cos(pi k (2t + 1) / 2N).
    const double at = (t + 0.5) / kRate;
    double x = 0.5 * std::cos(2 * std::numbers::pi * kTone1 * at) + 0.25 * std::cos(2 * std::numbers::pi * kTone2 * at);
    if (t >= kSamples) {
      noise = noise * 1664525u + 1013904223u;
      x = 1e-3 * (static_cast<double>(noise >> 8) / 8388608.0 - 1.0);
    }
    const long q = std::lround(x * 32767.0);
    if (bits == 16) {
      put16(out, static_cast<std::uint32_t>(q) & 0xFFFF);
    } else {
      out.push_back(static_cast<unsigned char>(128 + q / 256));
    }
  }
  std::FILE* fp = std::fopen(path, "wb");
  if (fp == nullptr) return 1;
  const bool ok = std::fwrite(out.data(), 1, out.size(), fp) == out.size();
  return std::fclose(fp) == 0 && ok ? 0 : 1;
}

// The brightest pixel of every column of a binary PGM, or an empty list.
std::vector<int> column_peaks(const char* path) {
  std::FILE* fp = std::fopen(path, "rb");
  if (fp == nullptr) return {};
  unsigned long width = 0, height = 0, top = 0;
  std::vector<int> peaks;
  if (std::fscanf(fp, "P5 %lu %lu %lu", &width, &height, &top) == 3 && std::fgetc(fp) == '\n' && top == 255) {
    std::vector<unsigned char> line(width);
    peaks.assign(width, 0);
    for (unsigned long y = 0; y < height; y++) {
      if (std::fread(line.data(), 1, width, fp) != width) {
        peaks.clear();
        break;
      }
      for (unsigned long x = 0; x < width; x++) peaks[x] = std::max(peaks[x], static_cast<int>(line[x]));
    }
  }
  file_close_read(fp);
  return peaks;
}

int check_quiet(const char* path) {
  const std::vector<int> peaks = column_peaks(path);
  if (peaks.size() < 4) {
    std::fprintf(stderr, "check_quiet: %s is no image of two seconds\n", path);
    return 1;
  }
  // Frames that straddle the middle mix both halves; the outer thirds do not.
  const std::size_t third = peaks.size() / 3;
  const int loud = *std::min_element(peaks.begin(), peaks.begin() + static_cast<std::ptrdiff_t>(third));
  const int quiet = *std::max_element(peaks.end() - static_cast<std::ptrdiff_t>(third), peaks.end());
  if (quiet * 2 >= loud) {
    std::fprintf(stderr, "check_quiet: the quiet frames reach %d, the loud ones only %d\n", quiet, loud);
    return 1;
  }
  std::printf("check_quiet: quiet frames reach %d, loud ones %d\n", quiet, loud);
  return 0;
}

int check(const char* path) {
  // The dimension line "#[cols][rows]" follows the parameter header.
  std::FILE* fp = std::fopen(path, "r");
  if (fp == nullptr) {
    std::fprintf(stderr, "check: cannot open %s\n", path);
    return 1;
  }
  unsigned long cols = 0, rows = 0;
  char line[4096];
  while (std::fgets(line, sizeof line, fp) != nullptr) {
    if (std::sscanf(line, "#[%lu][%lu]", &cols, &rows) == 2) break;
  }
  file_close_read(fp);
  if (cols == 0 || rows == 0) {
    std::fprintf(stderr, "check: no dimension line in %s\n", path);
    return 1;
  }
  Vects_d m;
  m.size(static_cast<std::uint32_t>(cols), static_cast<std::uint32_t>(rows));
  m.read_txt(path);
  const double dim = static_cast<double>(cols + 1);
  const std::uint32_t want1 = static_cast<std::uint32_t>(std::lround(kTone1 * 2 * dim / kRate)) - 1;
  const std::uint32_t want2 = static_cast<std::uint32_t>(std::lround(kTone2 * 2 * dim / kRate)) - 1;
  int status = 0;
  for (std::uint32_t r = 0; r < m.rows && status == 0; r++) {
    Vect_d row = m.row[r];
    const std::uint32_t first = row.max_index();
    std::vector<double> rest(row.vec, row.vec + row.num);
    for (std::uint32_t j = first > 3 ? first - 3 : 0; j <= first + 3 && j < row.num; j++) rest[j] = -1e300;
    Vect_d others;
    others.num = row.num;
    others.vec = rest.data();
    const std::uint32_t second = others.max_index();
    if (first != want1 || second != want2) {
      std::fprintf(stderr, "check: row %lu peaks at %lu and %lu, wanted %lu and %lu\n", static_cast<unsigned long>(r),
                   static_cast<unsigned long>(first), static_cast<unsigned long>(second),
                   static_cast<unsigned long>(want1), static_cast<unsigned long>(want2));
      status = 1;
    }
  }
  if (status == 0)
    std::printf("check: %lu rows of %lu values peak at %lu and %lu\n", rows, cols, static_cast<unsigned long>(want1),
                static_cast<unsigned long>(want2));
  m.dealloc();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "write") == 0) return write_wav(argv[2], 16, false);
  if (argc == 3 && std::strcmp(argv[1], "write8") == 0) return write_wav(argv[2], 8, false);
  if (argc == 3 && std::strcmp(argv[1], "write_quiet") == 0) return write_wav(argv[2], 16, true);
  if (argc == 3 && std::strcmp(argv[1], "check") == 0) return check(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "check_quiet") == 0) return check_quiet(argv[2]);
  std::fprintf(stderr,
               "usage: sonogram_tones write|write8|write_quiet out.wav | check out.txt | check_quiet out.pgm\n");
  return 2;
}
