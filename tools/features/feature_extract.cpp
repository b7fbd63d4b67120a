#include "feature_extract.h"

#include <cmath>
#include <cstdint>

#include "vectkit/audio/audio_file.h"
#include "vectkit/audio/audio_frames.h"
#include "vectkit/containers/vect_d.h"
#include "vectkit/powervects/dct_power_vects.h"

namespace vectkit::features {

namespace {

// Sizes and fills the record's window; false for no window at all.
bool make_window(DCTPowerVects& p, Window_Shape shape) {
  if (shape == Window_Shape::none) return false;
  p.window_alloc();
  if (shape == Window_Shape::hann) {
    p.window_hann();
  } else {
    p.window.gauss(static_cast<std::uint32_t>(p.dim));
  }
  return true;
}

// Rows [first, first + n) of `p` as a record of their own. Its row records and
// its window are p's, so what it does to its rows (the power view's pointer step
// included) is done to p's.
DCTPowerVects rows_of(const DCTPowerVects& p, std::uint32_t first, std::uint32_t n) {
  DCTPowerVects b;
  b.dim = p.dim;
  b.sample_size = static_cast<std::int32_t>(n);
  b.window = p.window;
  b.vects.rows = n;
  b.vects.cols = p.vects.cols;
  b.vects.row = p.vects.row + first;
  return b;
}

// Rows per block: about 128 KiB of doubles, which stay in a core's own cache from
// one step to the next. (Whole-matrix steps stream a minute of frames, some 15 MB,
// through memory once per step, and fifteen workers doing so wait on memory: 4.4
// times one worker's rate instead of 12 on the machine measured.)
std::uint32_t block_rows(std::int32_t dim) {
  const auto rows =
      static_cast<std::uint32_t>((std::size_t{1} << 17) / (static_cast<std::size_t>(dim) * sizeof(double)));
  return rows > 0 ? rows : 1;
}

bool write_matrix(const Vects_d& m, const std::string& output, Output_Format f) {
  switch (f) {
    case Output_Format::bin:
      return m.write_bin(output.c_str());
    case Output_Format::npy:
      return m.write_npy(output.c_str());
    case Output_Format::txt:
      break;
  }
  return m.write_txt(output.c_str());
}

}  // namespace

bool extract_features(const std::string& input, const std::string& output, const Feature_Settings& s,
                      std::string* why) {
  Vect_d samples;
  if (!read_audio(input.c_str(), samples)) {
    *why = "cannot be read";
    return false;
  }
  DCTPowerVects p;
  const std::int32_t frames = frame_audio(samples, s.dim, s.hop, p);
  const std::uint32_t length = samples.num;
  samples.dealloc();
  if (frames <= 0) {
    p.dealloc();
    *why = frames == 0 ? std::to_string(length) + " samples, shorter than one frame of " + std::to_string(s.dim)
                       : "cannot be cut into frames";
    return false;
  }
  // The record's own steps, a block of rows at a time: window, DCT, power view,
  // and each row's sum while the block is at hand; then the scaling of the whole
  // file and the floored logarithm in a second sweep. Every row meets the same
  // operations in the same order as under the whole-matrix calls (window_rows,
  // dct_rows, to_power, normalize_mean_sum, log_floor), and the sums add up in
  // row order, so the values are theirs bit for bit.
  const bool windowed = make_window(p, s.window);
  const std::uint32_t rows = p.vects.rows;
  const std::uint32_t step = block_rows(p.dim);
  double total = 0.0;
  for (std::uint32_t first = 0; first < rows; first += step) {
    DCTPowerVects b = rows_of(p, first, rows - first < step ? rows - first : step);
    if (windowed) b.window_rows();
    b.dct_rows();
    b.to_power();
    for (std::uint32_t i = 0; i < b.vects.rows; i++) total += b.vects.row[i].calc_sum();
  }
  // What to_power leaves in the record itself; its rows are already in the view.
  p.vects.reshape(static_cast<std::uint32_t>(p.dim - 1), rows);
  p.dim = p.dim - 1;
  if (windowed) p.window_dealloc();
  // One scale for the whole file keeps loud and quiet frames apart (silence comes
  // out dark); a file of exact zeros has nothing to scale and stays at the floor.
  const bool scaled = total > 0.0 && std::isfinite(total);
  const double factor = 1.0 / (total / static_cast<double>(rows));
  for (std::uint32_t first = 0; first < rows; first += step) {
    DCTPowerVects b = rows_of(p, first, rows - first < step ? rows - first : step);
    if (scaled) b.vects.scale(factor);
    b.log_floor(s.floor);
  }
  const bool written = write_matrix(p.vects, output, s.format);
  p.dealloc_power();
  if (!written) *why = "cannot be written to " + output;
  return written;
}

}  // namespace vectkit::features
