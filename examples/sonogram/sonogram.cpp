// sonogram: the power-vector pipeline on a signal of your own.
//
//   sonogram [-dim 512] [-hop 256] [-floor -20] input output
//
// reads a recording through read_audio (WAV of any common encoding; FLAC, Ogg and
// the other formats of libsndfile in builds that have it), takes its first
// channel, frames it into rows of `dim` samples every `hop` samples, and runs the
// record's pipeline: raised-cosine window and DCT on every row, power view (the
// DC term hidden), the whole matrix scaled once so that the rows' sums average 1,
// natural logarithm floored at `floor`. One scale for the whole file keeps the
// loudness of each frame: silence stays dark and loud passages bright, as in a
// spectrogram. It writes
//   output.txt  the matrix as the toolkit's text file (parameter header, then one
//               row of dim - 1 values per frame; value j is DCT bin j + 1, at
//               (j + 1) * rate / (2 * dim) Hz)
//   output.pgm  a grey-scale image, one pixel per value: one column per frame,
//               low bins at the bottom, black at the floor, white at the largest
//               value.
// The settings are parameters of the toolkit's table, set by option pairs anywhere
// on the command line ("sonogram ?" lists them with their defaults); the header
// of output.txt records them. dim is at least 2, hop at least 1. The exit status
// is 0 when both files were written, 1 when the input was refused or a file could
// not be written, 2 for a bad command line.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "vectkit/audio/audio_file.h"
#include "vectkit/audio/audio_frames.h"
#include "vectkit/diag/error_msg.h"
#include "vectkit/files/file_close.h"
#include "vectkit/files/file_open.h"
#include "vectkit/params/param_table.h"
#include "vectkit/params/parse_args.h"
#include "vectkit/powervects/dct_power_vects.h"
#include "vectkit/strings/str_convert.h"
#include "vectkit/strings/str_list.h"

using namespace vectkit;

using namespace vectkit;

namespace {

// Binary PGM ("P5"): one column per row of the matrix, its first value at the
// bottom. Grey levels run linearly from `floor` (0) to the matrix's largest value
// (255). Returns 0, or -1 after the toolkit's report of a failed open or write.
int write_pgm(const std::string& name, const Vects_d& m, double floor) {
  std::FILE* fp = file_open(name.c_str(), "wb");
  if (fp == nullptr) return -1;
  double top = floor;
  for (std::uint32_t r = 0; r < m.rows; r++) {
    const double x = m.row[r].max();
    if (x > top) top = x;
  }
  const double span = top - floor;
  std::fprintf(fp, "P5\n%lu %lu\n255\n", static_cast<unsigned long>(m.rows), static_cast<unsigned long>(m.cols));
  std::vector<unsigned char> line(m.rows);
  for (std::uint32_t y = m.cols; y-- > 0 && std::ferror(fp) == 0;) {
    for (std::uint32_t r = 0; r < m.rows; r++) {
      const double level = span > 0.0 ? (m.row[r].vec[y] - floor) / span * 255.0 : 0.0;
      // NaN (never produced here, but cheap to keep out) and the ends clamp.
      line[r] = level >= 0.0 ? static_cast<unsigned char>(level < 255.0 ? level + 0.5 : 255.0) : 0;
    }
    std::fwrite(line.data(), 1, line.size(), fp);
  }
  return file_close(fp, name.c_str());
}

// The largest matrix the example builds: 2^28 values (2 GB of doubles).
constexpr std::size_t kMaxValues = std::size_t{1} << 28;

int usage() {
  std::fprintf(stderr,
               "usage: sonogram [-dim 512] [-hop 256] [-floor -20] input output\n"
               "  writes output.txt and output.pgm; \"sonogram ?\" lists the parameters\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // The defaults go into the table first: the parser only sets parameters that exist.
  set_param("dim", "512");
  set_param("hop", "256");
  set_param("floor", "-20");
  str_list* words = parse_args_list(argc, argv);
  if (words == nullptr) return usage();
  // The narrow parser records only the narrow program name; the header of every
  // text file prints the wide one, so give it the same name.
  copy_to_wide(prog_name_t, prog_name);
  const bool two_words = words->num == 2;
  const std::string input = two_words ? words->vec[0] : "";
  const std::string output = two_words ? words->vec[1] : "";
  str_list_free(words->vec, words->num);
  delete words;
  if (!two_words) return usage();

  const int dim = get_param_int("dim");
  const int hop = get_param_int("hop");
  const double floor = get_param_double("floor");
  if (dim < 2 || hop < 1 || !std::isfinite(floor)) {
    std::fprintf(stderr, "sonogram: -dim %s -hop %s -floor %s: dim must be 2 or more, hop 1 or more, floor a number\n",
                 get_param_str("dim"), get_param_str("hop"), get_param_str("floor"));
    return 2;
  }

  Vect_d samples;
  Audio_Info info{};
  // The first channel, as the example has always taken; read_audio reports a
  // refused file itself.
  if (!read_audio(input.c_str(), samples, &info, 0)) return 1;
  if (samples.num < static_cast<std::uint32_t>(dim)) {
    std::fprintf(stderr, "sonogram: %s: %lu samples, fewer than one frame of %d\n", input.c_str(),
                 static_cast<unsigned long>(samples.num), dim);
    samples.dealloc();
    return 1;
  }
  const std::int32_t counted = frame_count(samples.num, dim, hop);
  if (counted < 0 || static_cast<std::size_t>(counted) > kMaxValues / static_cast<std::size_t>(dim)) {
    std::fprintf(stderr, "sonogram: %s: %lu samples give too many frames of %d; raise -hop\n", input.c_str(),
                 static_cast<unsigned long>(samples.num), dim);
    samples.dealloc();
    return 1;
  }

  DCTPowerVects p;
  const std::int32_t frames = frame_audio(samples, dim, hop, p);
  samples.dealloc();
  if (frames < 1) return 1;  // frame_audio reported it
  p.window_alloc();
  p.window_hann();
  p.window_dct_rows();
  p.to_power();
  // A file of digital silence has no power to scale by; left as it is, every
  // value floors to black.
  double power = 0.0;
  for (std::int32_t r = 0; r < p.sample_size; r++) power += p.vects.row[r].calc_sum();
  if (power > 0.0) p.normalize_mean_sum();
  p.log_floor(floor);

  // Both files are written whatever happens to the other; the run succeeds only
  // when both are whole (the writers have reported what failed).
  const std::string text = output + ".txt";
  const bool text_written = p.vects.write_txt(text.c_str());
  const bool image_written = write_pgm(output + ".pgm", p.vects, floor) == 0;
  if (text_written && image_written) {
    std::printf("%s: %lu frames of %d samples at %lu Hz -> %s, %s.pgm\n", input.c_str(),
                static_cast<unsigned long>(frames), dim, static_cast<unsigned long>(info.sample_rate), text.c_str(),
                output.c_str());
  } else {
    std::string missing;
    if (!text_written) missing += " " + text;
    if (!image_written) missing += " " + output + ".pgm";
    std::fprintf(stderr, "sonogram: %s: not written:%s\n", input.c_str(), missing.c_str());
  }

  p.window_dealloc();
  p.dealloc_power();
  return text_written && image_written ? 0 : 1;
}
