// dct at lengths that are not powers of two beside FFTW's own DCT of the same length
// (REDFT10 forward, REDFT01 inverse, FFTW_MEASURE, in place, plus the loop that
// gives the same orthonormal scaling), and dct_direct beside the same FFTW plan.
// The pairs are registered before main runs and reported in the program's summary
// table with the others: "dct_any_fwd" and "dct_any_inv" are dct against FFTW,
// "dct_any_direct" is dct_direct against FFTW's forward transform.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "vectkit/transforms/dct.h"

namespace {

// 3 * 2^k, products of 3, 5 and 7 (the mixed-radix stages), 1022 = 2 * 7 * 73 and
// the primes 4099 and 65537 (Bluestein).
const std::vector<long> kLengths = {63, 100, 1000, 1023, 4095, 1536, 3072, 12288, 11025, 1022, 4099, 65537};

// The direct path is O(n^2): only the short lengths.
const std::vector<long> kDirectLengths = {63, 100, 1000, 1023};

std::vector<double> random_values(std::size_t n) {
  std::mt19937_64 gen(54321);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  std::vector<double> v(n);
  for (auto& x : v) x = dist(gen);
  return v;
}

void ours_dct(benchmark::State& state, int dir) {
  const int n = static_cast<int>(state.range(0));
  std::vector<double> a = random_values(static_cast<std::size_t>(n));
  dct(dir, a.data(), a.data(), n);  // builds the plan of this length
  for (auto _ : state) {
    dct(dir, a.data(), a.data(), n);
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
}

void ours_direct(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<double> a = random_values(static_cast<std::size_t>(n));
  for (auto _ : state) {
    dct_direct(1, a.data(), a.data(), n);
    benchmark::DoNotOptimize(a.data());
    benchmark::ClobberMemory();
  }
}

// FFTW's REDFT10 is 2 sum x[j] cos(pi (j + 1/2) k / n): times 1/sqrt(2n), and index
// 0 also times sqrt(0.5), is the orthonormal forward DCT. REDFT01 is
// x[0] + 2 sum_{k>0} X[k] cos(pi k (j + 1/2) / n): scaling the input the same way,
// with index 0 by 1/sqrt(n), gives the orthonormal inverse.
void fftw_dct(benchmark::State& state, int dir) {
  const int n = static_cast<int>(state.range(0));
  const std::size_t len = static_cast<std::size_t>(n);
  double* a = fftw_alloc_real(len);
  fftw_plan plan = fftw_plan_r2r_1d(n, a, a, dir == 1 ? FFTW_REDFT10 : FFTW_REDFT01, FFTW_MEASURE);
  const std::vector<double> v = random_values(len);
  std::memcpy(a, v.data(), len * sizeof(double));
  const double s = 1.0 / std::sqrt(2.0 * n);
  const double s0 = dir == 1 ? s * std::sqrt(0.5) : 1.0 / std::sqrt(static_cast<double>(n));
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
  fftw_free(a);
}

void register_pair(const std::string& name, void (*ours)(benchmark::State&), void (*fftw)(benchmark::State&),
                   const std::vector<long>& lengths) {
  for (long n : lengths) {
    benchmark::RegisterBenchmark((name + "/ours").c_str(), ours)->Arg(n);
    benchmark::RegisterBenchmark((name + "/fftw").c_str(), fftw)->Arg(n);
  }
}

// Registration at load time: the program's main runs whatever is registered.
const bool registered = [] {
  register_pair(
      "dct_any_fwd", [](benchmark::State& s) { ours_dct(s, 1); }, [](benchmark::State& s) { fftw_dct(s, 1); },
      kLengths);
  register_pair(
      "dct_any_inv", [](benchmark::State& s) { ours_dct(s, -1); }, [](benchmark::State& s) { fftw_dct(s, -1); },
      kLengths);
  register_pair(
      "dct_any_direct", ours_direct, [](benchmark::State& s) { fftw_dct(s, 1); }, kDirectLengths);
  return true;
}();

}  // namespace
