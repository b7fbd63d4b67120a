// Speed of the power-vector pipeline against the same steps as plain loops.
//
// pipeline/record: window_rows, dct_rows, to_power, normalize_rows of a
// DCTPowerVects of 10000 rows of 1024 values (80 MB, far past the caches).
// pipeline/flat: the same steps as loops over one flat array, calling the same
// DCT driver per row. Both start each iteration by copying the same signal in
// (the pipeline works in place) and the record ends it with restore_dc, which only
// moves the row views back. Goal: record within 1.1 x of flat.
//
// dct_rows/plain_1024 and dct_rows/power_1023: the row-wise DCT of the plain view
// and of the power view, where the rows expose 1023 values and the driver takes
// its path for lengths that are not powers of two. The "per_row" counter is the
// time per row.
//
// pipeline_600s/fresh and pipeline_600s/reused, over threads 1, 2, 4, 8 and 15
// (set_threads): the 600 s pipeline of pipeline_600s.h (37 500 frames of 512:
// copy in, Hann window, DCT, power, log). fresh sizes a new record and gives it
// back in every iteration, so its 154 MB are faulted in each time; reused keeps
// one record, as a program does for its second file. Goal: 15 threads at least
// 8 x faster than 1. Run them interleaved and compare the medians:
//   make bench-pipeline
//
// pool/scale_1M, over threads 1 and 15 and a pause of 0 or 1000 us before each
// loop: Vects_d::scale by 1 of 2048 rows of 512 (8 MB, in the last-level cache),
// a loop short enough that handing it to the threads and getting it back is most
// of its time. Back to back the workers are still looking for the next loop;
// after the pause they have gone to sleep and must be woken. Only the loop is
// timed.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "pipeline_600s.h"
#include "vectkit/powervects/dct_power_vects.h"
#include "vectkit/threads/thread_pool.h"
#include "vectkit/transforms/dct.h"

using namespace vectkit;

namespace {

constexpr std::uint32_t kRows = 10000;
constexpr std::uint32_t kDim = 1024;
constexpr std::size_t kCount = static_cast<std::size_t>(kRows) * kDim;

// A deterministic signal with energy across the band and no zero rows.
std::vector<double> Signal(std::size_t n) {
  std::vector<double> s(n);
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < n; i++) {
    state = state * 1664525u + 1013904223u;
    s[i] = static_cast<double>(state >> 8) / 16777216.0 - 0.5;
  }
  return s;
}

void PerRow(benchmark::State& state, std::uint32_t rows) {
  state.counters["per_row"] = benchmark::Counter(static_cast<double>(state.iterations()) * rows,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void PipelineRecord(benchmark::State& state) {
  const std::vector<double> signal = Signal(kCount);
  DCTPowerVects p;
  p.set_size(kDim, kRows);
  // Fresh storage is mapped on first touch: touch it here, untimed, as the flat
  // side's zero-filled vector is, so that page faults stay out of both timings.
  p.vects.fill(0.0);
  p.window_alloc();
  p.window_hann();
  for (auto _ : state) {
    std::memcpy(p.vects.row[0].vec, signal.data(), kCount * sizeof(double));
    p.window_rows();
    p.dct_rows();
    p.to_power();
    p.normalize_rows();
    benchmark::ClobberMemory();
    p.restore_dc();
  }
  PerRow(state, kRows);
  p.window_dealloc();
  p.dealloc();
}

void PipelineFlat(benchmark::State& state) {
  const std::vector<double> signal = Signal(kCount);
  std::vector<double> data(kCount);
  DCTPowerVects shape;  // only for the same window values
  shape.dim = kDim;
  shape.window_alloc();
  shape.window_hann();
  const double* w = shape.window.vec;
  for (auto _ : state) {
    std::memcpy(data.data(), signal.data(), kCount * sizeof(double));
    // One pass per step, as the record runs them.
    double* x = data.data();
    for (std::uint32_t r = 0; r < kRows; r++) {
      double* row = x + static_cast<std::size_t>(r) * kDim;
      for (std::uint32_t i = 0; i < kDim; i++) row[i] = row[i] * w[i];
    }
    for (std::uint32_t r = 0; r < kRows; r++)
      dct(1, x + static_cast<std::size_t>(r) * kDim, x + static_cast<std::size_t>(r) * kDim, static_cast<int>(kDim));
    for (std::size_t i = 0; i < kCount; i++) x[i] = x[i] * x[i];
    for (std::uint32_t r = 0; r < kRows; r++) {
      double* power = x + static_cast<std::size_t>(r) * kDim + 1;  // the DC term left out
      double sum = 0.0;
      for (std::uint32_t i = 0; i < kDim - 1; i++) sum += power[i];
      if (sum > 0.0) {
        const double k = 1.0 / sum;
        for (std::uint32_t i = 0; i < kDim - 1; i++) power[i] = power[i] * k;
      }
    }
    benchmark::ClobberMemory();
  }
  PerRow(state, kRows);
  shape.window_dealloc();
}

// The row-wise DCT alone, in either view, on `rows` rows.
void DctRows(benchmark::State& state, bool power_view, std::uint32_t rows) {
  const std::vector<double> signal = Signal(static_cast<std::size_t>(rows) * kDim);
  DCTPowerVects p;
  p.set_size(kDim, static_cast<std::int32_t>(rows));
  std::memcpy(p.vects.row[0].vec, signal.data(), signal.size() * sizeof(double));
  if (power_view) p.to_power();
  for (auto _ : state) {
    // Forward and inverse keep the values bounded over any number of iterations.
    p.dct_rows();
    p.idct_rows();
    benchmark::ClobberMemory();
  }
  PerRow(state, 2 * rows);
  if (power_view) p.restore_dc();
  p.dealloc();
}

void DctRowsPlain(benchmark::State& state) { DctRows(state, false, kRows); }
void DctRowsPower(benchmark::State& state) { DctRows(state, true, kRows); }

// ---- The 600 s pipeline ----

void Pipeline600Fresh(benchmark::State& state) {
  const std::vector<double> samples = pipeline_600s::audio();
  std::vector<Vect_d> views;
  const Vects_d from = pipeline_600s::frames(samples.data(), pipeline_600s::kFrames, views);
  set_threads(static_cast<unsigned>(state.range(0)));
  for (auto _ : state) {
    DCTPowerVects p;
    pipeline_600s::open(p, pipeline_600s::kFrames);
    pipeline_600s::run(p, from);
    benchmark::DoNotOptimize(p.vects.row[0].vec[0]);
    pipeline_600s::close(p);
  }
  set_threads(1);
}

void Pipeline600Reused(benchmark::State& state) {
  const std::vector<double> samples = pipeline_600s::audio();
  std::vector<Vect_d> views;
  const Vects_d from = pipeline_600s::frames(samples.data(), pipeline_600s::kFrames, views);
  set_threads(static_cast<unsigned>(state.range(0)));
  DCTPowerVects p;
  pipeline_600s::open(p, pipeline_600s::kFrames);
  for (auto _ : state) {
    pipeline_600s::run(p, from);
    benchmark::DoNotOptimize(p.vects.row[0].vec[0]);
    p.restore_dc();
  }
  p.window_dealloc();
  p.dealloc();
  set_threads(1);
}

// ---- Handing a loop to the threads ----

void PoolScale(benchmark::State& state) {
  constexpr std::uint32_t kPoolRows = 2048;
  Vects_d m;
  m.size(kDim / 2, kPoolRows);
  m.fill(1.0);
  set_threads(static_cast<unsigned>(state.range(0)));
  const std::chrono::microseconds pause(state.range(1));
  for (auto _ : state) {
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
    const auto start = std::chrono::steady_clock::now();
    m.scale(1.0);
    benchmark::ClobberMemory();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  set_threads(1);
  m.dealloc();
}

BENCHMARK(PoolScale)
    ->Name("pool/scale_1M")
    ->ArgNames({"threads", "pause_us"})
    ->Args({1, 0})
    ->Args({15, 0})
    ->Args({1, 1000})
    ->Args({15, 1000})
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

BENCHMARK(Pipeline600Fresh)
    ->Name("pipeline_600s/fresh")
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(Pipeline600Reused)
    ->Name("pipeline_600s/reused")
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(PipelineRecord)->Name("pipeline/record")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PipelineFlat)->Name("pipeline/flat")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DctRowsPlain)->Name("dct_rows/plain_1024")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DctRowsPower)->Name("dct_rows/power_1023")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
