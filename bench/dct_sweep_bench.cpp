// dct at every length of a range beside FFTW's REDFT10 (forward) and REDFT01
// (inverse) with our scaling, planned with FFTW_MEASURE, both in place. Goal: at or
// below 1.0 x FFTW at every length from 2 to 4096.
//
// A plain timing loop rather than one Google Benchmark entry per length: four
// thousand lengths, each timed ours and FFTW's alternately over several rounds.
// Per length: both sides are planned and checked to give the same numbers, then
// each round times one sample of each side in each direction, the order flipping
// from round to round; a sample is a run of calls long enough (--sample-us) for
// the clock. The figures are the medians per call. At the end: the worst lengths
// (highest ours / FFTW over both directions), how many lengths are above 1.0, and
// with --csv every length's figures.
//
// FFTW_MEASURE's planning, not the timing, is most of a first sweep: 22 minutes
// over 2..4096 on this machine, where lengths with large prime factors take up to
// a second each. --wisdom keeps FFTW's plans in a file (read at the start, written
// at the end), so that every later sweep takes well under a minute with the same
// plans. --plan-seconds caps FFTW's planning instead, but at primes the capped
// plans measured 5-15 % slower, which flatters us.
//
//   taskset -c 10 build/bench/dct_sweep_bench --wisdom=build/bench/dct_sweep.wisdom
//       [--from=2] [--to=4096] [--lengths=63,100] [--rounds=11] [--sample-us=100]
//       [--top=20] [--csv=dct_sweep.csv] [--plan-seconds=s]
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "vectkit/transforms/dct.h"

using namespace vectkit;

namespace {

// ---------------------------------------------------------------------------
// Options.

struct Options {
  int from = 2;
  int to = 4096;
  std::vector<int> lengths;  // when given, these instead of from..to
  int rounds = 11;
  double sample_us = 100;  // the least time one sample's run of calls takes
  int top = 20;
  std::string csv;           // empty: no CSV
  std::string wisdom;        // FFTW wisdom read before planning and written after; empty: none
  double plan_seconds = -1;  // FFTW's planning time limit per plan; negative: none
};

bool take(const char* arg, const char* name, const char** value) {
  const std::size_t len = std::strlen(name);
  if (std::strncmp(arg, name, len) != 0 || arg[len] != '=') return false;
  *value = arg + len + 1;
  return true;
}

// A length list "63,100,1000"; false on anything that is not a length >= 2.
bool parse_lengths(const char* text, std::vector<int>& out) {
  while (*text != '\0') {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end == text || n < 2 || n > (1L << 26)) return false;
    out.push_back(static_cast<int>(n));
    text = *end == ',' ? end + 1 : end;
    if (*end != ',' && *end != '\0') return false;
  }
  return !out.empty();
}

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; i++) {
    const char* v = nullptr;
    if (take(argv[i], "--from", &v)) {
      o.from = std::atoi(v);
    } else if (take(argv[i], "--to", &v)) {
      o.to = std::atoi(v);
    } else if (take(argv[i], "--lengths", &v)) {
      if (!parse_lengths(v, o.lengths)) return false;
    } else if (take(argv[i], "--rounds", &v)) {
      o.rounds = std::atoi(v);
    } else if (take(argv[i], "--sample-us", &v)) {
      o.sample_us = std::atof(v);
    } else if (take(argv[i], "--top", &v)) {
      o.top = std::atoi(v);
    } else if (take(argv[i], "--csv", &v)) {
      o.csv = v;
    } else if (take(argv[i], "--wisdom", &v)) {
      o.wisdom = v;
    } else if (take(argv[i], "--plan-seconds", &v)) {
      o.plan_seconds = std::atof(v);
    } else {
      return false;
    }
  }
  return o.from >= 2 && o.to >= o.from && o.rounds >= 1 && o.sample_us > 0 && o.top >= 0;
}

// ---------------------------------------------------------------------------
// The two sides. Each works in place on its own FFTW-aligned array, so neither is
// timed on better-aligned data than the other.

using Clock = std::chrono::steady_clock;

void fill_random(double* a, int n, std::mt19937_64& gen) {
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  for (int k = 0; k < n; k++) a[k] = dist(gen);
}

// FFTW's REDFT10 / REDFT01 with the scaling that makes them our orthonormal pair,
// as transforms_bench's dct_any_fwd/fftw does it.
struct FftwSide {
  int n;
  int dir;
  double* a;
  fftw_plan plan;
  double s;   // 1 / sqrt(2n), every value but the first
  double s0;  // the first value's factor

  FftwSide(int length, int direction) : n(length), dir(direction), a(fftw_alloc_real(static_cast<std::size_t>(n))) {
    plan = fftw_plan_r2r_1d(n, a, a, dir == 1 ? FFTW_REDFT10 : FFTW_REDFT01, FFTW_MEASURE);
    s = 1.0 / std::sqrt(2.0 * n);
    s0 = dir == 1 ? s * std::sqrt(0.5) : 1.0 / std::sqrt(static_cast<double>(n));
  }
  ~FftwSide() {
    fftw_destroy_plan(plan);
    fftw_free(a);
  }
  FftwSide(const FftwSide&) = delete;
  FftwSide& operator=(const FftwSide&) = delete;

  void run() {
    const std::size_t len = static_cast<std::size_t>(n);
    if (dir == 1) {
      fftw_execute(plan);
      a[0] *= s0;
      for (std::size_t k = 1; k < len; ++k) a[k] *= s;
    } else {
      a[0] *= s0;
      for (std::size_t k = 1; k < len; ++k) a[k] *= s;
      fftw_execute(plan);
    }
  }
};

struct OursSide {
  int n;
  int dir;
  double* a;

  OursSide(int length, int direction) : n(length), dir(direction), a(fftw_alloc_real(static_cast<std::size_t>(n))) {}
  ~OursSide() { fftw_free(a); }
  OursSide(const OursSide&) = delete;
  OursSide& operator=(const OursSide&) = delete;

  void run() { dct(dir, a, a, n); }
};

// Seconds per call over `calls` calls in a row.
template <class Side>
double sample(Side& side, int calls) {
  const Clock::time_point start = Clock::now();
  for (int c = 0; c < calls; c++) {
    side.run();
    benchmark::DoNotOptimize(side.a);
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(Clock::now() - start).count() / calls;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t h = v.size() / 2;
  return v.size() % 2 == 1 ? v[h] : 0.5 * (v[h - 1] + v[h]);
}

// ---------------------------------------------------------------------------
// One length.

struct Result {
  int n;
  double ours[2];  // seconds per call, forward then inverse
  double fftw[2];
  double worst_diff;  // the largest difference between the sides' results, over both directions
  double ratio(int d) const { return ours[d] / fftw[d]; }
  double worst_ratio() const { return std::max(ratio(0), ratio(1)); }
};

bool power_of_two(int n) { return (n & (n - 1)) == 0; }

Result measure(int n, const Options& o, std::mt19937_64& gen) {
  Result r{n, {0, 0}, {0, 0}, 0};
  OursSide ours_fwd(n, 1), ours_inv(n, -1);
  FftwSide fftw_fwd(n, 1), fftw_inv(n, -1);  // FFTW_MEASURE scribbles on the arrays

  // The same values through both sides, once per direction; this also builds our
  // plan for the length before anything is timed.
  OursSide* ours[2] = {&ours_fwd, &ours_inv};
  FftwSide* fftw[2] = {&fftw_fwd, &fftw_inv};
  for (int d = 0; d < 2; d++) {
    fill_random(ours[d]->a, n, gen);
    std::memcpy(fftw[d]->a, ours[d]->a, static_cast<std::size_t>(n) * sizeof(double));
    ours[d]->run();
    fftw[d]->run();
    for (int k = 0; k < n; k++) r.worst_diff = std::max(r.worst_diff, std::fabs(ours[d]->a[k] - fftw[d]->a[k]));
  }

  // Calls per sample from FFTW's single-call time, the same count for both sides.
  int calls = 1;
  for (int d = 0; d < 2; d++) {
    const double once = std::min(sample(*fftw[d], 1), sample(*fftw[d], 1));
    const double want = o.sample_us * 1e-6 / std::max(once, 1e-9);
    calls = std::max(calls, static_cast<int>(std::min(want, 1e6)));
  }

  std::vector<double> t_ours[2], t_fftw[2];
  for (int round = 0; round < o.rounds; round++) {
    for (int d = 0; d < 2; d++) {
      if ((round + d) % 2 == 0) {
        t_ours[d].push_back(sample(*ours[d], calls));
        t_fftw[d].push_back(sample(*fftw[d], calls));
      } else {
        t_fftw[d].push_back(sample(*fftw[d], calls));
        t_ours[d].push_back(sample(*ours[d], calls));
      }
    }
  }
  for (int d = 0; d < 2; d++) {
    r.ours[d] = median(t_ours[d]);
    r.fftw[d] = median(t_fftw[d]);
  }
  return r;
}

// ---------------------------------------------------------------------------
// The report.

// Both sides give orthonormal results from values in [-1, 1]; anything above this
// is a different transform or scaling, not rounding. (Our lengths that are not
// powers of two use 0.7071067812 for sqrt(0.5), about 2e-11 off.)
constexpr double kAgreement = 1e-8;

void print_row(const Result& r) {
  std::printf("%7d%s %11.1f %11.1f %7.2f %11.1f %11.1f %7.2f\n", r.n, power_of_two(r.n) ? "*" : " ", r.ours[0] * 1e9,
              r.fftw[0] * 1e9, r.ratio(0), r.ours[1] * 1e9, r.fftw[1] * 1e9, r.ratio(1));
}

bool write_csv(const std::string& path, const std::vector<Result>& results) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return false;
  bool ok = std::fprintf(f, "n,power_of_two,ours_fwd_ns,fftw_fwd_ns,fwd_ratio,ours_inv_ns,fftw_inv_ns,inv_ratio\n") > 0;
  for (const Result& r : results) {
    ok = ok && std::fprintf(f, "%d,%d,%.2f,%.2f,%.4f,%.2f,%.2f,%.4f\n", r.n, power_of_two(r.n) ? 1 : 0, r.ours[0] * 1e9,
                            r.fftw[0] * 1e9, r.ratio(0), r.ours[1] * 1e9, r.fftw[1] * 1e9, r.ratio(1)) > 0;
  }
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: dct_sweep_bench [--from=2] [--to=4096] [--lengths=n,n,...] [--rounds=11] [--sample-us=100]"
                 " [--top=20] [--csv=file]\n");
    return 2;
  }
  std::vector<int> lengths = o.lengths;
  if (lengths.empty()) {
    for (int n = o.from; n <= o.to; n++) lengths.push_back(n);
  }

  if (o.plan_seconds >= 0) fftw_set_timelimit(o.plan_seconds);
  // A missing wisdom file is the first run's normal case: it is written at the end.
  if (!o.wisdom.empty() && fftw_import_wisdom_from_filename(o.wisdom.c_str()) != 0) {
    std::printf("FFTW wisdom read from %s\n", o.wisdom.c_str());
  }

  std::mt19937_64 gen(12345);
  std::vector<Result> results;
  results.reserve(lengths.size());
  const Clock::time_point start = Clock::now();
  for (int n : lengths) {
    results.push_back(measure(n, o, gen));
    if (results.back().worst_diff > kAgreement) {
      std::fprintf(stderr, "n = %d: ours and FFTW's differ by %.2e\n", n, results.back().worst_diff);
      return 1;
    }
  }
  const double took = std::chrono::duration<double>(Clock::now() - start).count();
  if (!o.wisdom.empty() && fftw_export_wisdom_to_filename(o.wisdom.c_str()) == 0) {
    std::fprintf(stderr, "could not write FFTW wisdom to %s\n", o.wisdom.c_str());
    return 1;
  }

  std::vector<Result> worst = results;
  std::sort(worst.begin(), worst.end(),
            [](const Result& a, const Result& b) { return a.worst_ratio() > b.worst_ratio(); });
  const std::size_t shown = std::min(worst.size(), static_cast<std::size_t>(o.top));
  std::printf("%zu lengths, %d rounds of at least %.0f us per sample, %.0f s; * marks a power of two\n", results.size(),
              o.rounds, o.sample_us, took);
  std::printf("worst %zu by ours / FFTW over both directions:\n", shown);
  std::printf("%8s %11s %11s %7s %11s %11s %7s\n", "n", "fwd ns", "REDFT10 ns", "ratio", "inv ns", "REDFT01 ns",
              "ratio");
  for (std::size_t i = 0; i < shown; i++) print_row(worst[i]);

  int above[2] = {0, 0}, above_any = 0, above_pow2 = 0;
  for (const Result& r : results) {
    for (int d = 0; d < 2; d++) above[d] += r.ratio(d) > 1.0 ? 1 : 0;
    if (r.worst_ratio() > 1.0) {
      above_any++;
      above_pow2 += power_of_two(r.n) ? 1 : 0;
    }
  }
  std::printf("above 1.0: %d lengths forward, %d inverse, %d in either (%d of them powers of two)\n", above[0],
              above[1], above_any, above_pow2);
  if (!o.csv.empty()) {
    if (!write_csv(o.csv, results)) {
      std::fprintf(stderr, "could not write %s\n", o.csv.c_str());
      return 1;
    }
    std::printf("all lengths in %s\n", o.csv.c_str());
  }
  return 0;
}
