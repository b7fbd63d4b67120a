#include "feature_extract.h"

#include <cmath>
#include <cstdint>

#include "vectkit/audio/audio_file.h"
#include "vectkit/audio/audio_frames.h"
#include "vectkit/containers/vect_d.h"
#include "vectkit/powervects/dct_power_vects.h"

namespace vectkit::features {

namespace {

void apply_window(DCTPowerVects& p, Window_Shape shape) {
  if (shape == Window_Shape::none) return;
  p.window_alloc();
  if (shape == Window_Shape::hann) {
    p.window_hann();
  } else {
    p.window.gauss(static_cast<std::uint32_t>(p.dim));
  }
  p.window_rows();
  p.window_dealloc();
}

// The sum of every value, in row order: what normalize_mean_sum divides by, up to
// the row count.
double total_power(const DCTPowerVects& p) {
  double total = 0.0;
  for (std::uint32_t i = 0; i < p.vects.rows; i++) {
    const Vect_d& r = p.vects.row[i];
    for (std::uint32_t j = 0; j < r.num; j++) total += r.vec[j];
  }
  return total;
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
  apply_window(p, s.window);
  p.dct_rows();
  p.to_power();
  // One scale for the whole file keeps loud and quiet frames apart (silence comes
  // out dark); a file of exact zeros has nothing to scale and stays at the floor.
  const double total = total_power(p);
  if (total > 0.0 && std::isfinite(total)) p.normalize_mean_sum();
  p.log_floor(s.floor);
  const bool written = write_matrix(p.vects, output, s.format);
  p.dealloc_power();
  if (!written) *why = "cannot be written to " + output;
  return written;
}

}  // namespace vectkit::features
