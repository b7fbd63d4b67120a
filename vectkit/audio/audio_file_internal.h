// Shared by the two readers behind read_audio: the toolkit's own WAV reader
// (audio_file.cpp) and the libsndfile one (audio_sndfile.cpp, only in builds with
// libsndfile), and the text of numbers in reports for the framing too. Both
// readers decode into a Decoded through the same frame mixing, so a
// file reads to the same doubles whichever reader took it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>

namespace vectkit::internal {

// The decimal text of `v` for a report. (std::to_string would leave a weak
// instantiation of the standard library outside the toolkit's names.)
template <class Integer>
std::string decimal(Integer v) {
  char buf[24];
  if constexpr (std::is_signed_v<Integer>) {
    (void)std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
  } else {
    (void)std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(v));
  }
  return buf;
}

// ---- What a reader gives back ----

// The one channel (or the mean) of a file, grown as the frames arrive. Storage
// comes from the nothrow allocator, so a file too large for memory is refused with
// a report instead of ending the process.
struct Decoded {
  std::unique_ptr<double[]> values;  // frames values, capacity allocated
  std::size_t frames = 0;            // values written
  std::size_t capacity = 0;          // values allocated
  std::int32_t sample_rate = 0;      // frames per second
  std::int32_t channels = 0;         // channels in the file

  // Room for at least `n` (1 or more) values after the ones written; null when the
  // allocator refuses. Grows by doubling, so `n` may be a chunk at a time.
  double* room(std::size_t n);
};

// A Vect_d counts its elements in 32 bits.
constexpr std::size_t kMaxFrames = std::numeric_limits<std::uint32_t>::max();

// Empty when `channel` may be asked of a file of `channels` channels (-1, the
// mean, or an index below the count), else the reason it may not.
std::string check_channel(std::int32_t channel, std::int32_t channels);

// ---- Frame mixing ----

// One value per frame from `channels` interleaved samples: sample `channel` of
// each frame, or with channel -1 their sum in channel order from 0.0 divided by
// the count. The mean of one channel is the channel itself (a sum from 0.0 would
// turn a stored -0.0 into +0.0). `sample(frame, c)` gives a sample as a double.
template <class Sample>
void mix_frames(std::size_t frames, std::int32_t channels, std::int32_t channel, double* dst, Sample sample) {
  if (channel >= 0 || channels == 1) {
    const std::int32_t c = channel >= 0 ? channel : 0;
    for (std::size_t f = 0; f < frames; f++) dst[f] = sample(f, c);
    return;
  }
  const double count = static_cast<double>(channels);
  for (std::size_t f = 0; f < frames; f++) {
    double sum = 0.0;
    for (std::int32_t c = 0; c < channels; c++) sum += sample(f, c);
    dst[f] = sum / count;
  }
}

// ---- The readers ----

// The toolkit's own reader over the stream `fp`, open at its start: what
// read_audio does with a file in a build without libsndfile, short of the open,
// the report and the record. An empty string, or the reason of the refusal. (The
// fuzz target drives it, with no libsndfile in the way.)
std::string read_builtin(std::FILE* fp, std::int32_t channel, Decoded& out);

// True in builds with libsndfile.
bool have_sndfile();

// Reads the regular file open on `fp` (of `size` bytes; the position does not
// matter) through libsndfile into `out`. Returns an empty string, or the reason
// the file was refused. Always refuses in builds without libsndfile.
std::string read_sndfile(std::FILE* fp, std::int64_t size, std::int32_t channel, Decoded& out);

}  // namespace vectkit::internal
