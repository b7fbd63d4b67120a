#include "vectkit/audio/audio_frames.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <string>

#include "vectkit/audio/audio_file_internal.h"
#include "vectkit/diag/error_msg.h"

namespace vectkit {
namespace {

// The most doubles one new[] may be asked for; a matrix beyond it is refused
// here rather than left to the allocator's arithmetic.
constexpr std::uint64_t kMaxValues =
    static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()) / sizeof(double);

// The report of a matrix of frames that memory does not hold.
void report_memory(std::int32_t frames, std::int32_t dim) {
  const std::string why =
      internal::decimal(frames) + " frames of " + internal::decimal(dim) + " values are more than memory holds";
  error_msg2("frame_audio", why.c_str());
}

// The frame count for `samples`, or -1 after a report of why there is none.
std::int32_t checked_count(const Vect_d& samples, std::int32_t dim, std::int32_t hop) {
  const std::int32_t frames = frame_count(samples.num, dim, hop);
  std::string why;
  if (dim < 1 || hop < 1) {
    why =
        "frames of " + internal::decimal(dim) + " samples every " + internal::decimal(hop) + ": both must be 1 or more";
  } else if (frames < 0) {
    why = internal::decimal(samples.num) + " samples give more frames of " + internal::decimal(dim) + " every " +
          internal::decimal(hop) + " than a record holds";
  } else if (static_cast<std::uint64_t>(frames) > kMaxValues / static_cast<std::uint64_t>(dim)) {
    report_memory(frames, dim);
    return -1;
  }
  if (why.empty()) return frames;
  error_msg2("frame_audio", why.c_str());
  return -1;
}

// Sizes `out` through `size`; when memory cannot hold the frames, reports it and
// leaves `out` as it was. The sizes within the records' limits can still ask for
// more than there is: 65536-sample frames every sample of a minute at 16 kHz
// are some 500 GB.
template <class R, class Size>
bool sized(R& out, std::int32_t frames, std::int32_t dim, Size size) {
  const R before = out;  // the records are plain fields and pointers
  try {
    size();
    return true;
  } catch (const std::bad_alloc&) {
    out = before;
    report_memory(frames, dim);
    return false;
  }
}

void fill_rows(const Vect_d& samples, std::int32_t hop, Vects_d& m) {
  for (std::uint32_t r = 0; r < m.rows; r++) {
    m.row[r].copy_from(samples.vec + static_cast<std::size_t>(r) * static_cast<std::size_t>(hop));
  }
}

// A matrix of no rows that owns nothing: Vects_d::size always sets up row 0.
void size_empty(Vects_d& m, std::int32_t dim) {
  m.rows = 0;
  m.cols = static_cast<std::uint32_t>(dim);
  m.row = nullptr;
}

}  // namespace

std::int32_t frame_count(std::int64_t n, std::int32_t dim, std::int32_t hop) {
  if (dim < 1 || hop < 1) return -1;
  if (n < dim) return 0;
  const std::int64_t frames = 1 + (n - dim) / hop;
  return frames > std::numeric_limits<std::int32_t>::max() ? -1 : static_cast<std::int32_t>(frames);
}

std::int32_t frame_audio(const Vect_d& samples, std::int32_t dim, std::int32_t hop, DCTPowerVects& out) {
  const std::int32_t frames = checked_count(samples, dim, hop);
  if (frames < 0) return -1;
  if (frames == 0) {
    out.dim = dim;
    out.sample_size = 0;
    out.dim_x = 0;
    out.dim_y = 0;
    size_empty(out.vects, dim);
    return 0;
  }
  if (!sized(out, frames, dim, [&] { out.set_size(dim, frames); })) return -1;
  fill_rows(samples, hop, out.vects);
  return frames;
}

std::int32_t frame_audio(const Vect_d& samples, std::int32_t dim, std::int32_t hop, Vects_d& out) {
  const std::int32_t frames = checked_count(samples, dim, hop);
  if (frames < 0) return -1;
  if (frames == 0) {
    size_empty(out, dim);
    return 0;
  }
  const auto cols = static_cast<std::uint32_t>(dim);
  if (!sized(out, frames, dim, [&] { out.size(cols, static_cast<std::uint32_t>(frames)); })) return -1;
  fill_rows(samples, hop, out);
  return frames;
}

}  // namespace vectkit
