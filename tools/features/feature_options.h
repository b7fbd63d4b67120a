// The settings of vectkit-features: read from the parameter table (which the
// command line and the configuration file fill), checked, and turned into the
// values a run needs; plus the arithmetic of shards and output names, which
// decides what every run writes. Everything here is a pure function of its
// arguments, except read_settings, which reads the process-wide parameter table
// (call it before the workers start).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vectkit::features {

enum class Window_Shape { hann, gauss, none };
enum class Output_Format { txt, bin, npy };

// One k-th of n slices of the sorted input list (1 <= k <= n).
struct Shard {
  std::uint32_t k = 1;  // which slice, from 1
  std::uint32_t n = 1;  // how many slices
};

struct Feature_Settings {
  std::int32_t dim = 512;                     // samples per frame
  std::int32_t hop = 256;                     // samples from one frame to the next
  Window_Shape window = Window_Shape::hann;   // analysis window of every frame
  double floor = -20.0;                       // lowest value of the log power
  Output_Format format = Output_Format::txt;  // file format of the outputs
  std::string out = "features";               // folder the outputs go to
  std::uint32_t jobs = 0;                     // worker threads; 0: one per core
  Shard shard;                                // the part of the inputs this run takes
};

// Puts the program's parameters into the table with their defaults, in the order
// the usage text lists them. Call before the command line is parsed: the parser
// sets only parameters that exist.
void add_feature_params();

// Reads and checks the settings from the table. On success returns true; else
// false with `*why` holding one line naming the option and what it must be (for
// example "-dim 1: a whole number from 2 to 65536").
bool read_settings(Feature_Settings* s, std::string* why);

// Parses "k/n" with 1 <= k <= n <= 1000000; false for anything else.
bool parse_shard(const std::string& text, Shard* shard);

// The slice [*begin, *end) of a list of `count` entries that shard k of n takes:
// from floor((k - 1) * count / n) to floor(k * count / n), so the n slices cover
// the list once, in order, and differ in length by at most one.
void shard_slice(std::size_t count, Shard shard, std::size_t* begin, std::size_t* end);

// The file extension of a format, without its dot: "txt", "bin" or "npy".
const char* format_extension(Output_Format f);

// The output path of `input`: the folder, '/', the input's file name without its
// extension (from its last '.', unless that is the name's first character), '.', the format's
// extension. "rec/a.b.wav" with "out" and npy gives "out/a.b.npy".
std::string output_name(const std::string& input, const std::string& folder, Output_Format f);

}  // namespace vectkit::features
