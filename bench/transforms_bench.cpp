// Our transform drivers beside FFTW3 doing the same transform with the same scaling,
// in place, planned with FFTW_MEASURE outside the timed loop. Every benchmark is
// registered twice ("ours" and "fftw"); after the run a summary gives the median
// time of each and their ratio (ours / fftw; below 1 means we are faster).
//
// rfft is timed as a forward plus inverse pair per iteration: a repeated forward
// transform alone would scale the data towards zero (by about sqrt(2/n) per call).
// The other transforms are orthonormal or unitary and are applied repeatedly.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "vectkit/transforms/dct.h"
#include "vectkit/transforms/fft.h"

namespace {

std::vector<double> random_values(std::size_t n) {
  std::mt19937_64 gen(12345);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  std::vector<double> v(n);
  for (auto& x : v) x = dist(gen);
  return v;
}

// An FFTW-aligned copy of `count` random doubles.
struct FftwBuffer {
  double* p;
  explicit FftwBuffer(std::size_t count) : p(fftw_alloc_real(count)) {
    const std::vector<double> v = random_values(count);
    std::memcpy(p, v.data(), count * sizeof(double));
  }
  ~FftwBuffer() { fftw_free(p); }
  FftwBuffer(const FftwBuffer&) = delete;
  FftwBuffer& operator=(const FftwBuffer&) = delete;
  void refill(std::size_t count) {
    const std::vector<double> v = random_values(count);
    std::memcpy(p, v.data(), count * sizeof(double));
  }
};

int side_of(int n) { return static_cast<int>(std::lround(std::sqrt(static_cast<double>(n)))); }

// ---------------------------------------------------------------------------
// Ours.

void ours_dct(benchmark::State& state, int dir) {
  const int n = static_cast<int>(state.range(0));
  std::vector<double> a = random_values(static_cast<std::size_t>(n));
  dct(dir, a.data(), a.data(), n);  // builds the cached tables
  for (auto _ : state) {
    dct(dir, a.data(), a.data(), n);
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
}

void ours_rfft(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<double> a = random_values(static_cast<std::size_t>(n));
  // Both directions before timing, as FFTW's two plans are made before timing: a
  // package that prepares each direction on first use (FFTW's) must not be timed
  // doing so.
  rfft(1, a.data(), a.data(), n);
  rfft(-1, a.data(), a.data(), n);
  for (auto _ : state) {
    rfft(1, a.data(), a.data(), n);
    rfft(-1, a.data(), a.data(), n);
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
}

void ours_cfft(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<double> a = random_values(2 * static_cast<std::size_t>(n));
  cfft(1, a.data(), a.data(), n);
  for (auto _ : state) {
    cfft(1, a.data(), a.data(), n);
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
}

void ours_dct2d(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int side = side_of(n);
  std::vector<double> a = random_values(static_cast<std::size_t>(n));
  dct2d(1, a.data(), a.data(), side, side);
  for (auto _ : state) {
    dct2d(1, a.data(), a.data(), side, side);
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
}

// ---------------------------------------------------------------------------
// FFTW doing the same: the orthonormal DCT as REDFT10 / REDFT01 plus one scaling
// loop, the real pair as r2c / c2r on a padded array with one 1/n loop, the unitary
// complex FFT with a 1/sqrt(N) loop.

void fftw_dct(benchmark::State& state, int dir) {
  const int n = static_cast<int>(state.range(0));
  const std::size_t len = static_cast<std::size_t>(n);
  FftwBuffer b(len);
  fftw_plan plan = fftw_plan_r2r_1d(n, b.p, b.p, dir == 1 ? FFTW_REDFT10 : FFTW_REDFT01, FFTW_MEASURE);
  b.refill(len);
  const double s = 1.0 / std::sqrt(2.0 * n);
  const double s0 = dir == 1 ? s * std::sqrt(0.5) : 1.0 / std::sqrt(static_cast<double>(n));
  double* a = b.p;
  for (auto _ : state) {
    if (dir == 1) {
      fftw_execute(plan);
      a[0] *= s0;
      for (std::size_t k = 1; k < len; ++k) a[k] *= s;
    } else {
      a[0] *= s0;
      for (std::size_t k = 1; k < len; ++k) a[k] *= s;
      fftw_execute(plan);
    }
    benchmark::DoNotOptimize(a);
    benchmark::ClobberMemory();
  }
  fftw_destroy_plan(plan);
}

void fftw_rfft(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::size_t len = static_cast<std::size_t>(n) + 2;
  FftwBuffer b(len);
  fftw_complex* c = reinterpret_cast<fftw_complex*>(b.p);
  fftw_plan fwd = fftw_plan_dft_r2c_1d(n, b.p, c, FFTW_MEASURE);
  fftw_plan inv = fftw_plan_dft_c2r_1d(n, c, b.p, FFTW_MEASURE);
  b.refill(len);
  const double s = 1.0 / n;
  double* a = b.p;
  for (auto _ : state) {
    fftw_execute(fwd);
    for (std::size_t k = 0; k < len; ++k) a[k] *= s;
    fftw_execute(inv);
    benchmark::DoNotOptimize(a);
    benchmark::ClobberMemory();
  }
  fftw_destroy_plan(fwd);
  fftw_destroy_plan(inv);
}

void fftw_cfft(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::size_t len = 2 * static_cast<std::size_t>(n);
  FftwBuffer b(len);
  fftw_complex* c = reinterpret_cast<fftw_complex*>(b.p);
  fftw_plan plan = fftw_plan_dft_1d(n, c, c, FFTW_FORWARD, FFTW_MEASURE);
  b.refill(len);
  const double s = 1.0 / std::sqrt(static_cast<double>(n));
  double* a = b.p;
  for (auto _ : state) {
    fftw_execute(plan);
    for (std::size_t k = 0; k < len; ++k) a[k] *= s;
    benchmark::DoNotOptimize(a);
    benchmark::ClobberMemory();
  }
  fftw_destroy_plan(plan);
}

void fftw_dct2d(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int side = side_of(n);
  const std::size_t len = static_cast<std::size_t>(n);
  const std::size_t cols = static_cast<std::size_t>(side);
  FftwBuffer b(len);
  fftw_plan plan = fftw_plan_r2r_2d(side, side, b.p, b.p, FFTW_REDFT10, FFTW_REDFT10, FFTW_MEASURE);
  b.refill(len);
  const double s = 1.0 / (2.0 * side);  // 1/sqrt(2 side) per dimension
  const double r = std::sqrt(0.5);
  double* a = b.p;
  for (auto _ : state) {
    fftw_execute(plan);
    for (std::size_t k = 0; k < len; ++k) a[k] *= s;
    for (std::size_t c = 0; c < cols; ++c) a[c] *= r;
    for (std::size_t k = 0; k < len; k += cols) a[k] *= r;
    benchmark::DoNotOptimize(a);
    benchmark::ClobberMemory();
  }
  fftw_destroy_plan(plan);
}

// ---------------------------------------------------------------------------
// Summary: median (or the single run's) time per iteration of each pair.

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (!median && !single) continue;
      // function_name is "<transform>/<ours|fftw>", args the length.
      const std::string& fn = run.run_name.function_name;
      const std::size_t slash = fn.rfind('/');
      const std::string transform = fn.substr(0, slash);
      const std::string who = fn.substr(slash + 1);
      Entry& e = table_[{transform, std::stol(run.run_name.args)}];
      (who == "ours" ? e.ours : e.fftw) = run.GetAdjustedRealTime();
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::FILE* out = stdout;
    std::fprintf(out, "\n%-10s %8s %14s %14s %8s\n", "transform", "n", "ours (ns)", "fftw (ns)", "ratio");
    for (const auto& [key, e] : table_) {
      std::fprintf(out, "%-10s %8ld %14.0f %14.0f %8.2f\n", key.first.c_str(), key.second, e.ours, e.fftw,
                   e.fftw > 0 ? e.ours / e.fftw : 0.0);
    }
  }

 private:
  struct Entry {
    double ours = 0;
    double fftw = 0;
  };
  std::map<std::pair<std::string, long>, Entry> table_;
};

void register_pair(const std::string& name, void (*ours)(benchmark::State&), void (*fftw)(benchmark::State&),
                   const std::vector<long>& sizes) {
  for (long n : sizes) {
    benchmark::RegisterBenchmark((name + "/ours").c_str(), ours)->Arg(n);
    benchmark::RegisterBenchmark((name + "/fftw").c_str(), fftw)->Arg(n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<long> sizes = {64, 256, 1024, 4096, 16384, 65536, 262144};
  register_pair(
      "dct_fwd", [](benchmark::State& s) { ours_dct(s, 1); }, [](benchmark::State& s) { fftw_dct(s, 1); }, sizes);
  register_pair(
      "dct_inv", [](benchmark::State& s) { ours_dct(s, -1); }, [](benchmark::State& s) { fftw_dct(s, -1); }, sizes);
  register_pair("rfft_pair", ours_rfft, fftw_rfft, sizes);
  register_pair("cfft", ours_cfft, fftw_cfft, sizes);
  register_pair("dct2d", ours_dct2d, fftw_dct2d, sizes);
  // Lengths that are not powers of two take the direct O(n^2) path.
  register_pair(
      "dct_direct", [](benchmark::State& s) { ours_dct(s, 1); }, [](benchmark::State& s) { fftw_dct(s, 1); },
      {63, 1000});

  // Medians of five short repetitions unless the command line says otherwise.
  std::vector<char*> args(argv, argv + argc);
  std::string reps = "--benchmark_repetitions=5";
  std::string aggr = "--benchmark_report_aggregates_only=true";
  std::string mint = "--benchmark_min_time=0.1";
  args.insert(args.begin() + 1, {reps.data(), aggr.data(), mint.data()});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
