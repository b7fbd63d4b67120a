/*
 * Moves the settings between text and typed values: defaults go into the parameter table as
 * strings, and read_settings later parses whatever strings stand there, stopping at the first bad
 * one. Each check reports through a bool and a one-line reason, so the caller decides how to exit.
 * The shard and output-name functions touch no table and depend on their arguments alone, which
 * lets separate runs agree on who writes what.
 */
#include "feature_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "vectkit/params/param_table.h"

namespace vectkit::features {

namespace {

// Limits of the settings. A frame beyond 2^16 samples is seconds long at any
// common rate and its matrix no longer fits the cache the transforms assume; a
// hop beyond 2^24 samples skips minutes.
constexpr long kDimMax = 65536;
constexpr long kHopMax = 1L << 24;
constexpr long kJobsMax = 1024;
constexpr unsigned long kShardsMax = 1000000;

// A whole decimal number filling the whole text (blanks around it allowed).
bool whole_number(const char* text, long* out) {
  // strtol sets errno on overflow but does not clear it on success, so a stale ERANGE would refuse
  // a good number.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  // No digits at all, as in "" or "abc", leaves end at text.
  if (end == text || errno == ERANGE) return false;
  while (*end == ' ' || *end == '\t') end++;
  if (*end != '\0') return false;
  *out = v;
  return true;
}

// The parsed number reaches *out even when it is out of range, so callers pass a scratch variable
// and copy it only on true.
bool ranged(const char* name, long lo, long hi, long* out, std::string* why) {
  const char* text = get_param_str(name);
  if (whole_number(text, out) && *out >= lo && *out <= hi) return true;
  *why = std::string("-") + name + " " + text + ": a whole number from " + std::to_string(lo) + " to " +
         std::to_string(hi);
  return false;
}

}  // namespace

// These strings, not the initializers in Feature_Settings, decide a run's defaults, since a
// successful read_settings overwrites every field.
void add_feature_params() {
  set_param("dim", "512");
  set_param("hop", "256");
  set_param("window", "hann");
  set_param("floor", "-20");
  set_param("format", "txt");
  set_param("out", "features");
  set_param("jobs", "0");
  set_param("shard", "1/1");
}

// On failure the fields before the bad one are already changed, so the struct must not be used.
// main empties jobs, out and shard in the table afterwards, so a second call would fail.
bool read_settings(Feature_Settings* s, std::string* why) {
  long v = 0;
  // At least 2, because a row holds dim - 1 values. The upper limits keep the casts to 32 bits
  // exact.
  if (!ranged("dim", 2, kDimMax, &v, why)) return false;
  s->dim = static_cast<std::int32_t>(v);
  if (!ranged("hop", 1, kHopMax, &v, why)) return false;
  s->hop = static_cast<std::int32_t>(v);
  if (!ranged("jobs", 0, kJobsMax, &v, why)) return false;
  s->jobs = static_cast<std::uint32_t>(v);

  const std::string window = get_param_str("window");
  if (window == "hann") {
    s->window = Window_Shape::hann;
  } else if (window == "gauss") {
    s->window = Window_Shape::gauss;
  } else if (window == "none") {
    s->window = Window_Shape::none;
  } else {
    *why = "-window " + window + ": hann, gauss or none";
    return false;
  }

  const char* floor = get_param_str("floor");
  char* end = nullptr;
  s->floor = std::strtod(floor, &end);
  // strtod also accepts "inf" and "nan", and returns infinity on overflow; isfinite refuses all
  // three.
  if (end == floor || *end != '\0' || !std::isfinite(s->floor)) {
    *why = std::string("-floor ") + floor + ": a number";
    return false;
  }

  const std::string format = get_param_str("format");
  if (format == "txt") {
    s->format = Output_Format::txt;
  } else if (format == "bin") {
    s->format = Output_Format::bin;
  } else if (format == "npy") {
    s->format = Output_Format::npy;
  } else {
    *why = "-format " + format + ": txt, bin or npy";
    return false;
  }

  s->out = get_param_str("out");
  if (s->out.empty()) {
    *why = "-out: a folder name";
    return false;
  }

  const std::string shard = get_param_str("shard");
  if (!parse_shard(shard, &s->shard)) {
    *why = "-shard " + shard + ": k/n with 1 <= k <= n <= " + std::to_string(kShardsMax);
    return false;
  }
  return true;
}

bool parse_shard(const std::string& text, Shard* shard) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos || slash == 0 || slash + 1 == text.size()) return false;
  const std::string k_text = text.substr(0, slash);
  const std::string n_text = text.substr(slash + 1);
  // Digits only: no signs, blanks or a second slash.
  for (const std::string* part : {&k_text, &n_text}) {
    // Seven digits hold the largest n, 1000000, and keep strtoul from overflowing.
    if (part->size() > 7 || part->find_first_not_of("0123456789") != std::string::npos) return false;
  }
  const unsigned long k = std::strtoul(k_text.c_str(), nullptr, 10);
  const unsigned long n = std::strtoul(n_text.c_str(), nullptr, 10);
  if (k < 1 || k > n || n > kShardsMax) return false;
  shard->k = static_cast<std::uint32_t>(k);
  shard->n = static_cast<std::uint32_t>(n);
  return true;
}

// One shard's end is the same expression as the next one's begin, so no entry is lost or doubled.
// Ten entries in 3 shards give [0, 3), [3, 6) and [6, 10); with fewer entries than shards some
// slices are empty.
void shard_slice(std::size_t count, Shard shard, std::size_t* begin, std::size_t* end) {
  // In 64 bits: count * k stays far inside them for any list that fits in memory.
  const auto c = static_cast<std::uint64_t>(count);
  *begin = static_cast<std::size_t>(c * (shard.k - 1) / shard.n);
  *end = static_cast<std::size_t>(c * shard.k / shard.n);
}

const char* format_extension(Output_Format f) {
  switch (f) {
    case Output_Format::bin:
      return "bin";
    case Output_Format::npy:
      return "npy";
    case Output_Format::txt:
      break;
  }
  return "txt";
}

// Different inputs can share a result: "a/x.wav" and "b/x.flac" both give "out/x.txt". main looks
// for such clashes before any work starts.
std::string output_name(const std::string& input, const std::string& folder, Output_Format f) {
  // Both separators, as the toolkit's file-name rule reads a path.
  const std::size_t cut = input.find_last_of("/\\");
  std::string base = cut == std::string::npos ? input : input.substr(cut + 1);
  // Searched in the base name, so a dot in a folder name cannot cut the path.
  const std::size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  return folder + "/" + base + "." + format_extension(f);
}

}  // namespace vectkit::features
