// Our transform drivers beside FFTW3 doing the same transform with the same scaling,
// in place, planned with FFTW_MEASURE outside the timed loop. Every benchmark is
// registered as "ours" and "fftw", most also as "bare" (FFTW's plan alone, without
// the scaling loop); the DCTs also as "r2c", the orthonormal DCT built on FFTW's real
// FFT (Makhoul's reordering and one twiddle pass that also scales), which is the
// fastest way to a DCT that FFTW offers. After the run a summary gives the median
// and the fastest time of each and our ratio to each (below 1 means we are faster).
//
// rfft is timed as a forward plus inverse pair per iteration: a repeated forward
// transform alone would scale the data towards zero (by about sqrt(2/n) per call).
// The other transforms are orthonormal or unitary and are applied repeatedly.
//
// DCT lengths that are not powers of two ("dct_any_fwd", "dct_any_inv") are timed
// against FFTW's REDFT10/REDFT01 of the same length with the same scaling, and
// "dct_any_direct" times dct_direct against FFTW's forward transform.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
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

using namespace vectkit;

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
  dct(dir, a.data(), a.data(), n);  // builds the cached tables (or the length's plan)
  for (auto _ : state) {
    dct(dir, a.data(), a.data(), n);
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
}

// The O(n^2) path that dct took for lengths that are not powers of two before.
void ours_direct(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<double> a = random_values(static_cast<std::size_t>(n));
  for (auto _ : state) {
    dct_direct(1, a.data(), a.data(), n);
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
//
// With Bare, FFTW's plans alone, without the scaling that makes them our
// transforms. Unscaled, the data grow with every call (by about sqrt(2n) for the
// DCTs, sqrt(N) for the complex FFT, n for the real pair), so every 16th iteration
// multiplies them by the inverse of 16 calls' growth: a sixteenth of a scaling
// loop, which keeps them finite and costs well under the noise of the figures.

constexpr unsigned kRenormEvery = 16;

// Counts the bare calls and renormalises every kRenormEvery-th.
struct Renormaliser {
  double factor;  // the inverse of kRenormEvery calls' growth
  unsigned calls = 0;
  void after_call(double* a, std::size_t count) {
    if (++calls % kRenormEvery != 0) return;
    for (std::size_t k = 0; k < count; ++k) a[k] *= factor;
  }
};

template <bool Bare>
void fftw_dct(benchmark::State& state, int dir) {
  const int n = static_cast<int>(state.range(0));
  const std::size_t len = static_cast<std::size_t>(n);
  FftwBuffer b(len);
  fftw_plan plan = fftw_plan_r2r_1d(n, b.p, b.p, dir == 1 ? FFTW_REDFT10 : FFTW_REDFT01, FFTW_MEASURE);
  b.refill(len);
  const double s = 1.0 / std::sqrt(2.0 * n);
  const double s0 = dir == 1 ? s * std::sqrt(0.5) : 1.0 / std::sqrt(static_cast<double>(n));
  Renormaliser renorm{std::pow(2.0 * n, -0.5 * kRenormEvery)};
  double* a = b.p;
  for (auto _ : state) {
    if constexpr (Bare) {
      fftw_execute(plan);
      renorm.after_call(a, len);
    } else if (dir == 1) {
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

template <bool Bare>
void fftw_rfft(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::size_t len = static_cast<std::size_t>(n) + 2;
  FftwBuffer b(len);
  fftw_complex* c = reinterpret_cast<fftw_complex*>(b.p);
  fftw_plan fwd = fftw_plan_dft_r2c_1d(n, b.p, c, FFTW_MEASURE);
  fftw_plan inv = fftw_plan_dft_c2r_1d(n, c, b.p, FFTW_MEASURE);
  b.refill(len);
  const double s = 1.0 / n;
  Renormaliser renorm{std::pow(static_cast<double>(n), -1.0 * kRenormEvery)};
  double* a = b.p;
  for (auto _ : state) {
    fftw_execute(fwd);
    if constexpr (!Bare) {
      for (std::size_t k = 0; k < len; ++k) a[k] *= s;
    }
    fftw_execute(inv);
    if constexpr (Bare) renorm.after_call(a, len);
    benchmark::DoNotOptimize(a);
    benchmark::ClobberMemory();
  }
  fftw_destroy_plan(fwd);
  fftw_destroy_plan(inv);
}

template <bool Bare>
void fftw_cfft(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::size_t len = 2 * static_cast<std::size_t>(n);
  FftwBuffer b(len);
  fftw_complex* c = reinterpret_cast<fftw_complex*>(b.p);
  fftw_plan plan = fftw_plan_dft_1d(n, c, c, FFTW_FORWARD, FFTW_MEASURE);
  b.refill(len);
  const double s = 1.0 / std::sqrt(static_cast<double>(n));
  Renormaliser renorm{std::pow(static_cast<double>(n), -0.5 * kRenormEvery)};
  double* a = b.p;
  for (auto _ : state) {
    fftw_execute(plan);
    if constexpr (Bare) {
      renorm.after_call(a, len);
    } else {
      for (std::size_t k = 0; k < len; ++k) a[k] *= s;
    }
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

// The orthonormal DCT on FFTW's r2c / c2r of n points. Forward: v[j] = x[2j],
// v[n-1-j] = x[2j+1]; V = r2c(v); X[k] = s c_k Re(e^(-i pi k/2n) V[k]) and
// X[n-k] = -s Im(e^(-i pi k/2n) V[k]). Inverse: V[k] = e^(i pi k/2n) (X[k] / c_k -
// i X[n-k]) / sqrt(2n), v = c2r(V), scattered back. The twiddles carry the scaling.
struct R2cDct {
  int n;
  double* v;        // n reals
  fftw_complex* V;  // n/2 + 1 complex
  fftw_plan plan;
  std::vector<double> tr, ti;  // twiddle with scaling, k = 0 .. n/2
  R2cDct(int len, int dir) : n(len) {
    const std::size_t h = static_cast<std::size_t>(n / 2);
    v = fftw_alloc_real(static_cast<std::size_t>(n));
    V = fftw_alloc_complex(h + 1);
    plan = dir == 1 ? fftw_plan_dft_r2c_1d(n, v, V, FFTW_MEASURE) : fftw_plan_dft_c2r_1d(n, V, v, FFTW_MEASURE);
    tr.resize(h + 1);
    ti.resize(h + 1);
    const double s = dir == 1 ? std::sqrt(2.0 / n) : 1.0 / std::sqrt(2.0 * n);
    for (std::size_t k = 0; k <= h; ++k) {
      const double angle = 3.14159265358979323846 * static_cast<double>(k) / (2.0 * n);
      tr[k] = s * std::cos(angle);
      ti[k] = (dir == 1 ? -s : s) * std::sin(angle);
    }
    const double c0 = dir == 1 ? std::sqrt(0.5) : std::sqrt(2.0);
    tr[0] *= c0;
    ti[0] *= c0;
  }
  ~R2cDct() {
    fftw_destroy_plan(plan);
    fftw_free(v);
    fftw_free(V);
  }
  R2cDct(const R2cDct&) = delete;
  R2cDct& operator=(const R2cDct&) = delete;

  void forward(double* a) {
    const std::size_t len = static_cast<std::size_t>(n), h = len / 2;
    for (std::size_t j = 0; j < h; ++j) {
      v[j] = a[2 * j];
      v[len - 1 - j] = a[2 * j + 1];
    }
    fftw_execute(plan);
    a[0] = tr[0] * V[0][0];
    for (std::size_t k = 1; k < h; ++k) {
      const double re = V[k][0], im = V[k][1];
      a[k] = tr[k] * re - ti[k] * im;
      a[len - k] = -(tr[k] * im + ti[k] * re);
    }
    a[h] = tr[h] * V[h][0] - ti[h] * V[h][1];
  }

  void inverse(double* a) {
    const std::size_t len = static_cast<std::size_t>(n), h = len / 2;
    V[0][0] = tr[0] * a[0];
    V[0][1] = 0.0;
    for (std::size_t k = 1; k <= h; ++k) {
      const double re = a[k], im = -a[len - k];
      V[k][0] = tr[k] * re - ti[k] * im;
      V[k][1] = tr[k] * im + ti[k] * re;
    }
    fftw_execute(plan);
    for (std::size_t j = 0; j < h; ++j) {
      a[2 * j] = v[j];
      a[2 * j + 1] = v[len - 1 - j];
    }
  }
};

void r2c_dct(benchmark::State& state, int dir) {
  const int n = static_cast<int>(state.range(0));
  R2cDct t(n, dir);
  std::vector<double> a = random_values(static_cast<std::size_t>(n));
  // The construction checks itself against our driver once, so that a wrong
  // reference cannot make a fast one.
  std::vector<double> check = a;
  dct(dir, check.data(), check.data(), n);
  dir == 1 ? t.forward(a.data()) : t.inverse(a.data());
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (std::fabs(a[k] - check[k]) > 1e-9) {
      state.SkipWithError("the r2c DCT disagrees with dct");
      return;
    }
  }
  for (auto _ : state) {
    dir == 1 ? t.forward(a.data()) : t.inverse(a.data());
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
}

// ---------------------------------------------------------------------------
// Summary: median and fastest (or the single run's) time per iteration of each
// variant. On a machine shared with other work the fastest of the repetitions is
// the steadier figure; both are printed.

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool aggregate = run.run_type == Run::RT_Aggregate;
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (aggregate && run.aggregate_name != "median" && run.aggregate_name != "min") continue;
      if (!aggregate && !single) continue;
      // function_name is "<transform>/<ours|fftw|bare|r2c>", args the length.
      const std::string& fn = run.run_name.function_name;
      const std::size_t slash = fn.rfind('/');
      const std::string transform = fn.substr(0, slash);
      const std::string who = fn.substr(slash + 1);
      const double t = run.GetAdjustedRealTime();
      for (auto* table : {&median_, &min_}) {
        if (aggregate && (table == &median_) != (run.aggregate_name == "median")) continue;
        Entry& e = (*table)[{transform, std::stol(run.run_name.args)}];
        if (who == "ours") e.ours = t;
        if (who == "fftw") e.fftw = t;
        if (who == "bare") e.bare = t;
        if (who == "r2c") e.r2c = t;
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    print("median", median_);
    print("fastest", min_);
  }

 private:
  struct Entry {
    double ours = 0;
    double fftw = 0;  // FFTW with our scaling
    double bare = 0;  // FFTW's plan alone
    double r2c = 0;   // DCT on FFTW's real FFT
  };
  using Table = std::map<std::pair<std::string, long>, Entry>;

  static double ratio(double a, double b) { return b > 0 ? a / b : 0.0; }

  static void print(const char* which, const Table& table) {
    std::FILE* out = stdout;
    std::fprintf(out, "\n%s of the repetitions\n", which);
    std::fprintf(out, "%-10s %8s %11s %11s %11s %11s %7s %7s %7s\n", "transform", "n", "ours (ns)", "fftw (ns)",
                 "bare (ns)", "r2c (ns)", "/fftw", "/bare", "/r2c");
    for (const auto& [key, e] : table) {
      std::fprintf(out, "%-10s %8ld %11.0f %11.0f %11.0f %11.0f %7.2f %7.2f %7.2f\n", key.first.c_str(), key.second,
                   e.ours, e.fftw, e.bare, e.r2c, ratio(e.ours, e.fftw), ratio(e.ours, e.bare), ratio(e.ours, e.r2c));
    }
  }

  Table median_;
  Table min_;
};

using Bench = void (*)(benchmark::State&);

double min_of(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

// Registers the variants of one transform at each size; null variants are left out.
void register_set(const std::string& name, Bench ours, Bench fftw, Bench bare, Bench r2c,
                  const std::vector<long>& sizes) {
  for (long n : sizes) {
    for (const auto& [who, fn] : {std::pair{"/ours", ours}, {"/fftw", fftw}, {"/bare", bare}, {"/r2c", r2c}}) {
      if (fn == nullptr) continue;
      benchmark::RegisterBenchmark((name + who).c_str(), fn)->Arg(n)->ComputeStatistics("min", min_of);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> pow2;
  for (long n = 8; n <= 262144; n *= 2) pow2.push_back(n);
  register_set(
      "dct_fwd", [](benchmark::State& s) { ours_dct(s, 1); }, [](benchmark::State& s) { fftw_dct<false>(s, 1); },
      [](benchmark::State& s) { fftw_dct<true>(s, 1); }, [](benchmark::State& s) { r2c_dct(s, 1); }, pow2);
  register_set(
      "dct_inv", [](benchmark::State& s) { ours_dct(s, -1); }, [](benchmark::State& s) { fftw_dct<false>(s, -1); },
      [](benchmark::State& s) { fftw_dct<true>(s, -1); }, [](benchmark::State& s) { r2c_dct(s, -1); }, pow2);
  register_set("rfft_pair", ours_rfft, fftw_rfft<false>, fftw_rfft<true>, nullptr, pow2);
  register_set("cfft", ours_cfft, fftw_cfft<false>, fftw_cfft<true>, nullptr, pow2);
  // Squares of 8 x 8 to 512 x 512, given by their element count.
  register_set("dct2d", ours_dct2d, fftw_dct2d, nullptr, nullptr, {64, 256, 1024, 4096, 16384, 65536, 262144});
  // Lengths that are not powers of two, against FFTW's own DCT of the same length:
  // the primes 31 (short enough for the matrix product), 3 * 2^k, products of 3, 5
  // and 7 (the mixed-radix stages), 93 = 3 * 31 and 507 = 3 * 13 * 13 (the generic
  // and the unrolled radices on few rows), and lengths with a prime factor above
  // 31: the primes 37, 257, 1021, 4099 and 65537 (257 - 1 and 65537 - 1 are powers
  // of two), the even 74 and 8198 (whose half-length FFT is of a prime),
  // 1022 = 2 * 7 * 73 and 111 = 3 * 37; dct_direct only at the short ones.
  const std::vector<long> other = {31,  63, 100, 1000, 1023, 4095, 1536, 3072, 12288, 11025, 93,
                                   507, 37, 74,  111,  257,  1021, 1022, 4099, 8198,  65537};
  register_set(
      "dct_any_fwd", [](benchmark::State& s) { ours_dct(s, 1); }, [](benchmark::State& s) { fftw_dct<false>(s, 1); },
      nullptr, nullptr, other);
  register_set(
      "dct_any_inv", [](benchmark::State& s) { ours_dct(s, -1); }, [](benchmark::State& s) { fftw_dct<false>(s, -1); },
      nullptr, nullptr, other);
  register_set("dct_any_direct", ours_direct, [](benchmark::State& s) { fftw_dct<false>(s, 1); }, nullptr, nullptr,
               {63, 100, 1000, 1023});

  // Medians of five short repetitions unless the command line says otherwise. The
  // repetitions of all the benchmarks run in one random order, so that ours and
  // FFTW's at one length share whatever the machine does meanwhile: on a shared host
  // the speed of a whole run drifts by more than the ratios the table is read for.
  std::vector<char*> args(argv, argv + argc);
  std::string reps = "--benchmark_repetitions=5";
  std::string aggr = "--benchmark_report_aggregates_only=true";
  std::string mint = "--benchmark_min_time=0.1";
  std::string mix = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, {reps.data(), aggr.data(), mint.data(), mix.data()});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
