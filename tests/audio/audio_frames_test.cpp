#include "vectkit/audio/audio_frames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

using namespace vectkit;

namespace {

TEST(FrameCount, CountsWholeFramesOnly) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    std::int64_t n;
    std::int32_t dim, hop, frames;
  };
  const Case kCases[] = {
      {0, 4, 2, 0},
      {3, 4, 2, 0},
      {4, 4, 2, 1},
      {5, 4, 2, 1},
      {6, 4, 2, 2},
      {10, 4, 3, 3},
      {11, 4, 3, 3},
      {12, 4, 3, 3},
      {13, 4, 3, 4},
      {-1, 4, 1, 0},
      {5, 1, 1, 5},
      {5, 2, 9, 1},
      // Refused shapes, and counts an int32_t cannot hold.
      {10, 0, 1, -1},
      {10, 4, 0, -1},
      {10, -4, 1, -1},
      {kMax, 1, 1, kMax},
      {std::int64_t{kMax} + 1, 1, 1, -1},
      {std::int64_t{1} << 40, 1, 1, -1},
      {std::int64_t{1} << 40, 1, 1024, 1 << 30},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.n << " " << c.dim << " " << c.hop);
    EXPECT_EQ(frame_count(c.n, c.dim, c.hop), c.frames);
  }
}

// A ramp 0, 1, 2, ... of `n` samples.
struct Ramp {
  std::vector<double> values;
  Vect_d v;
  explicit Ramp(std::uint32_t n) : values(n) {
    for (std::uint32_t i = 0; i < n; i++) values[i] = i;
    v.num = n;
    v.vec = values.data();
  }
};

std::vector<std::vector<double>> rows_of(const Vects_d& m) {
  std::vector<std::vector<double>> out;
  for (std::uint32_t r = 0; r < m.rows; r++) out.emplace_back(m.row[r].vec, m.row[r].vec + m.row[r].num);
  return out;
}

TEST(FrameAudio, FillsRowsEveryHopSamples) {
  Ramp ramp(11);  // the last two samples fill no frame
  const std::vector<std::vector<double>> want{{0, 1, 2, 3}, {3, 4, 5, 6}, {6, 7, 8, 9}};

  DCTPowerVects p;
  EXPECT_EQ(frame_audio(ramp.v, 4, 3, p), 3);
  EXPECT_EQ(p.sample_size, 3);
  EXPECT_EQ(p.dim, 4);
  EXPECT_EQ(p.dim_x, 0);
  EXPECT_EQ(p.vects.cols, 4u);
  EXPECT_EQ(rows_of(p.vects), want);
  p.dealloc();

  Vects_d m;
  EXPECT_EQ(frame_audio(ramp.v, 4, 3, m), 3);
  EXPECT_EQ(rows_of(m), want);
  m.dealloc();

  // A hop past the frame leaves samples out between the frames.
  EXPECT_EQ(frame_audio(ramp.v, 2, 5, m), 2);
  EXPECT_EQ(rows_of(m), (std::vector<std::vector<double>>{{0, 1}, {5, 6}}));
  m.dealloc();
}

TEST(FrameAudio, ASignalShorterThanOneFrameGivesNoRows) {
  Ramp ramp(3);
  DCTPowerVects p;
  EXPECT_EQ(frame_audio(ramp.v, 4, 1, p), 0);
  EXPECT_EQ(p.sample_size, 0);
  EXPECT_EQ(p.dim, 4);
  EXPECT_EQ(p.vects.rows, 0u);
  EXPECT_EQ(p.vects.row, nullptr);
  p.dealloc();  // owns nothing
  Vects_d m;
  EXPECT_EQ(frame_audio(ramp.v, 4, 1, m), 0);
  EXPECT_EQ(m.rows, 0u);
  EXPECT_EQ(m.cols, 4u);
  EXPECT_EQ(m.row, nullptr);
}

TEST(FrameAudio, RefusesShapesAndCountsItCannotHold) {
  // The refusals read no sample: a record of 2^32 - 1 samples with no storage
  // behind it stands for a long signal.
  Vect_d huge;
  huge.num = std::numeric_limits<std::uint32_t>::max();
  Vect_d long_one = huge;
  long_one.num -= 2;
  Ramp ramp(8);
  struct Case {
    const Vect_d* samples;
    std::int32_t dim, hop;
    std::string reason;
  };
  const Case kCases[] = {
      {&ramp.v, 0, 1, "frames of 0 samples every 1: both must be 1 or more"},
      {&ramp.v, 4, 0, "frames of 4 samples every 0: both must be 1 or more"},
      {&huge, 1, 1, "4294967295 samples give more frames of 1 every 1 than a record holds"},
      // 2^31 - 1 frames of 2^31 - 1 values: a count that fits, a matrix that cannot.
      {&long_one, std::numeric_limits<std::int32_t>::max(), 1,
       "2147483647 frames of 2147483647 values are more than memory holds"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.reason);
    DCTPowerVects p;
    p.dim = 77;
    Vects_d m;
    m.cols = 55;
    testing::internal::CaptureStderr();
    EXPECT_EQ(frame_audio(*c.samples, c.dim, c.hop, p), -1);
    EXPECT_EQ(frame_audio(*c.samples, c.dim, c.hop, m), -1);
    const std::string line = "\tError  [frame_audio]::[" + c.reason + "]\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line + line);
    EXPECT_EQ(p.dim, 77);
    EXPECT_EQ(p.vects.row, nullptr);
    EXPECT_EQ(m.cols, 55u);
    EXPECT_EQ(m.row, nullptr);
  }
}

// A matrix within the records' limits that memory cannot hold (902 849 frames of
// 2^21 values, some 15 TB) is refused with the same report, and the records stay as
// they were. Where the allocator would reserve it anyway (overcommit always on, or
// a sanitizer's allocator, which stops the process instead of failing) the test is
// skipped.
TEST(FrameAudio, RefusesAMatrixMemoryCannotHold) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's allocator ends the process on a failed allocation";
#else
  std::ifstream overcommit("/proc/sys/vm/overcommit_memory");
  int mode = 0;
  if (overcommit >> mode && mode == 1) GTEST_SKIP() << "overcommit is always on";
  Vect_d samples;  // no sample is read before the record is sized
  samples.num = 3'000'000;
  const std::int32_t dim = 1 << 21;
  DCTPowerVects p;
  p.dim = 77;
  Vects_d m;
  m.cols = 55;
  testing::internal::CaptureStderr();
  EXPECT_EQ(frame_audio(samples, dim, 1, p), -1);
  EXPECT_EQ(frame_audio(samples, dim, 1, m), -1);
  const std::string line = "\tError  [frame_audio]::[902849 frames of 2097152 values are more than memory holds]\n";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), line + line);
  EXPECT_EQ(p.dim, 77);
  EXPECT_EQ(p.sample_size, 0);
  EXPECT_EQ(p.vects.row, nullptr);
  EXPECT_EQ(m.cols, 55u);
  EXPECT_EQ(m.rows, 0u);
  EXPECT_EQ(m.row, nullptr);
#endif
}

}  // namespace
