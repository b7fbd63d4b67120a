// Speed of the containers against plain loops measured in the same run.
//
// Row-wise arithmetic on a 10000 x 1024 matrix (80 MB, far past the caches) is
// set beside the same arithmetic on one flat array: the per-row calls should
// cost nothing next to the memory traffic. Pairs are named rows/... and flat/...;
// compare their times.
#include <cstdint>
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>

#include "containers/vect_d.h"
#include "containers/vects_d.h"

namespace {

constexpr std::uint32_t kRows = 10000;
constexpr std::uint32_t kCols = 1024;
constexpr std::size_t kCount = static_cast<std::size_t>(kRows) * kCols;

// A matrix and a second one for the two-operand forms, filled once per benchmark.
struct RowFixture {
  Vects_d a, b;
  Vect_d v;    // kCols elements, the vector operand of mul
  Vect_d res;  // kRows elements, the output of power_to
  RowFixture() {
    a.size(kCols, kRows);
    b.size(kCols, kRows);
    for (std::size_t i = 0; i < kCount; i++) {
      a.row[0].vec[i] = 1.0 + static_cast<double>(i % 7);
      b.row[0].vec[i] = 0.5;
    }
    v.alloc(kCols);
    v.fill(1.0);
    res.alloc(kRows);
  }
  ~RowFixture() {
    a.dealloc();
    b.dealloc();
    v.dealloc();
    res.dealloc();
  }
};

void SetBytes(benchmark::State& state, int arrays) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * arrays *
                          static_cast<std::int64_t>(kCount * sizeof(double)));
}

// Factors close to 1 keep the values finite over any number of iterations.
void RowsScale(benchmark::State& state) {
  RowFixture f;
  for (auto _ : state) {
    f.a.scale(1.0000001);
    benchmark::ClobberMemory();
  }
  SetBytes(state, 2);
}

void FlatScale(benchmark::State& state) {
  RowFixture f;
  double* p = f.a.row[0].vec;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCount; i++) p[i] = p[i] * 1.0000001;
    benchmark::ClobberMemory();
  }
  SetBytes(state, 2);
}

void RowsAddScaled(benchmark::State& state) {
  RowFixture f;
  for (auto _ : state) {
    f.a.add_scaled(f.b, 1e-9);
    benchmark::ClobberMemory();
  }
  SetBytes(state, 3);
}

void FlatAddScaled(benchmark::State& state) {
  RowFixture f;
  double* p = f.a.row[0].vec;
  const double* q = f.b.row[0].vec;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCount; i++) p[i] = p[i] + q[i] * 1e-9;
    benchmark::ClobberMemory();
  }
  SetBytes(state, 3);
}

void RowsMul(benchmark::State& state) {
  RowFixture f;
  for (auto _ : state) {
    f.a.mul(f.v);
    benchmark::ClobberMemory();
  }
  SetBytes(state, 2);
}

void FlatMul(benchmark::State& state) {
  RowFixture f;
  double* p = f.a.row[0].vec;
  const double* q = f.v.vec;
  for (auto _ : state) {
    for (std::size_t r = 0; r < kRows; r++) {
      double* line = p + r * kCols;
      for (std::size_t j = 0; j < kCols; j++) line[j] = line[j] * q[j];
    }
    benchmark::ClobberMemory();
  }
  SetBytes(state, 2);
}

// A reduction per row: the ordered sums cannot be vectorised on either side.
void RowsPowerTo(benchmark::State& state) {
  RowFixture f;
  for (auto _ : state) {
    f.a.power_to(f.res);
    benchmark::ClobberMemory();
  }
  SetBytes(state, 1);
}

void FlatPowerTo(benchmark::State& state) {
  RowFixture f;
  const double* p = f.a.row[0].vec;
  double* out = f.res.vec;
  for (auto _ : state) {
    for (std::size_t r = 0; r < kRows; r++) {
      double pow = 0.0;
      for (std::size_t j = 0; j < kCols; j++) pow += p[r * kCols + j] * p[r * kCols + j];
      out[r] = pow;
    }
    benchmark::ClobberMemory();
  }
  SetBytes(state, 1);
}

BENCHMARK(RowsScale)->Name("rows/scale")->Unit(benchmark::kMillisecond);
BENCHMARK(FlatScale)->Name("flat/scale")->Unit(benchmark::kMillisecond);
BENCHMARK(RowsAddScaled)->Name("rows/add_scaled")->Unit(benchmark::kMillisecond);
BENCHMARK(FlatAddScaled)->Name("flat/add_scaled")->Unit(benchmark::kMillisecond);
BENCHMARK(RowsMul)->Name("rows/mul")->Unit(benchmark::kMillisecond);
BENCHMARK(FlatMul)->Name("flat/mul")->Unit(benchmark::kMillisecond);
BENCHMARK(RowsPowerTo)->Name("rows/power_to")->Unit(benchmark::kMillisecond);
BENCHMARK(FlatPowerTo)->Name("flat/power_to")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
