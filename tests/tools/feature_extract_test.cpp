// extract_features against the record's own whole-matrix calls: the blocked
// pipeline must give their values bit for bit.
#include "feature_extract.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "feature_wavs.h"
#include "support/test_support.h"
#include "vectkit/audio/audio_file.h"
#include "vectkit/audio/audio_frames.h"
#include "vectkit/powervects/dct_power_vects.h"

using namespace vectkit;
using namespace vectkit::features;

namespace {

// The pipeline as the record's calls spell it, written as .npy.
bool whole_matrix_pipeline(const char* input, const char* output, const Feature_Settings& s) {
  Vect_d samples;
  if (!read_audio(input, samples)) return false;
  DCTPowerVects p;
  // The return value is the number of frames now held in p; zero or less means there is nothing to
  // transform, and the function gives up before a window is allocated.
  const std::int32_t frames = frame_audio(samples, s.dim, s.hop, p);
  samples.dealloc();
  if (frames <= 0) return false;
  p.window_alloc();
  if (s.window == Window_Shape::gauss) {
    p.window.gauss(static_cast<std::uint32_t>(p.dim));
  } else {
    p.window_hann();
  }
  // For none the branch above has still filled the window with Hann values, but they are never
  // multiplied into the rows.
  if (s.window != Window_Shape::none) p.window_rows();
  p.window_dealloc();
  p.dct_rows();
  p.to_power();
  p.normalize_mean_sum();
  p.log_floor(s.floor);
  // The result is kept so that p is freed whether or not the write succeeded.
  const bool ok = p.vects.write_npy(output);
  p.dealloc_power();
  return ok;
}

TEST(FeatureExtract, BlocksGiveTheWholeMatrixValuesBitForBit) {
  vectkit_test::ScratchDir dir;
  // 1.3 s at 8 kHz: row counts that no block size divides.
  ASSERT_TRUE(features_test::write_bytes("in.wav", features_test::test_recording(4)));
  struct Case {
    std::int32_t dim, hop;
    Window_Shape window;
  };
  // The recording has 2400 + 4 * 2000 = 10400 samples, so 512 every 256 gives 1 + (10400 - 512) /
  // 256 = 39 rows, and 2 every 1 gives 10399.
  const Case kCases[] = {
      {512, 256, Window_Shape::hann}, {100, 37, Window_Shape::hann},   {64, 64, Window_Shape::gauss},
      {2, 1, Window_Shape::none},     {4096, 100, Window_Shape::hann},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.dim) + " every " + std::to_string(c.hop));
    Feature_Settings s;
    s.dim = c.dim;
    s.hop = c.hop;
    s.window = c.window;
    s.format = Output_Format::npy;
    std::string why;
    ASSERT_TRUE(extract_features("in.wav", "blocked.npy", s, &why)) << why;
    ASSERT_TRUE(whole_matrix_pipeline("in.wav", "whole.npy", s));
    const std::string blocked = vectkit_test::read_file("blocked.npy");
    // Two empty strings would also compare equal, so the size is checked first.
    EXPECT_GT(blocked.size(), 128u);
    // A plain == keeps a mismatch from printing two binary files into the test log.
    EXPECT_TRUE(blocked == vectkit_test::read_file("whole.npy"));
  }
}

}  // namespace
