// Speed of the Vects_d linear algebra, at n = 64, 256 and 512.
//
// Each operation (rows/...) is set beside the loops it replaced, one pass over a
// flat row-major array per pivot (flat/...), and beside the eliminations as they
// are defined, column by column with rows ascending (literal/...); all three give
// the same bits (the tests compare them), so the pairs show what the blocking and
// walking the rows gain. With LAPACK found, dgetrf + dgetri (partial pivoting,
// blocked) are the anchor a user would pick instead (lapack/...). With OpenBLAS
// found, its dgetrf + dgetri and, for the Gram matrix, its dsyrk and dgemm take
// that place, on one thread (openblas/...); this machine's OPENBLAS_CORETYPE and
// OPENBLAS_L2_SIZE hold OpenBLAS to an older kernel, so unset both in the command
// that times it. Every iteration starts from a fresh copy of the same diagonally
// dominant matrix, and the copy is timed on every side alike. On a shared
// machine run with --benchmark_repetitions=7 --benchmark_enable_random_interleaving
// and compare the median (or min) rows: interleaved, the two sides of a pair meet
// the same neighbours.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "containers/linalg_reference.h"
#include "vectkit/containers/vects_d.h"

using namespace vectkit;

#if defined(VECTKIT_BENCH_LAPACK) || defined(VECTKIT_BENCH_OPENBLAS)
// The Fortran entry points of LAPACK and BLAS, declared here: the reference
// library ships no C header of its own for them.
extern "C" {
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dgetri_(const int* n, double* a, const int* lda, const int* ipiv, double* work, const int* lwork, int* info);
#ifdef VECTKIT_BENCH_OPENBLAS
void dsyrk_(const char* uplo, const char* trans, const int* n, const int* k, const double* alpha, const double* a,
            const int* lda, const double* beta, double* c, const int* ldc);
void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k, const double* alpha,
            const double* a, const int* lda, const double* b, const int* ldb, const double* beta, double* c,
            const int* ldc);
void openblas_set_num_threads(int num_threads);
#endif
}
#endif

namespace {

// The fastest repetition: the least disturbed by other work on the machine.
double Min(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// A diagonally dominant n x n matrix, flat and row-major, from a fixed seed.
std::vector<double> dominant(std::uint32_t n) {
  std::mt19937 gen(12345 + n);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  std::vector<double> a(static_cast<std::size_t>(n) * n);
  for (std::uint32_t i = 0; i < n; i++) {
    double off = 0.0;
    for (std::uint32_t j = 0; j < n; j++) {
      a[i * n + j] = dist(gen);
      off += std::fabs(a[i * n + j]);
    }
    a[i * n + i] = off + 1.0;
  }
  return a;
}

// A sized matrix holding the values of `a`, with its copy for the timed loops.
struct Matrices {
  std::uint32_t n;
  std::vector<double> source;  // the matrix every iteration starts from
  Vects_d m, res;              // the working matrix and the output of inverse_to
  explicit Matrices(std::uint32_t size) : n(size), source(dominant(size)) {
    m.size(n, n);
    res.size(n, n);
    load();
  }
  ~Matrices() {
    m.dealloc();
    res.dealloc();
  }
  void load() { std::memcpy(m.row[0].vec, source.data(), source.size() * sizeof(double)); }
};

void SetFlops(benchmark::State& state, double per_call) {
  state.counters["GFlop/s"] =
      benchmark::Counter(per_call * static_cast<double>(state.iterations()) * 1e-9, benchmark::Counter::kIsRate);
}

double invert_flops(std::uint32_t n) { return 2.0 * n * n * n; }
double gram_flops(std::uint32_t n) { return static_cast<double>(n) * (n + 1) * n; }  // n(n+1)/2 dots of n

// ---- invert ----

void RowsInvert(benchmark::State& state) {
  Matrices f(static_cast<std::uint32_t>(state.range(0)));
  for (auto _ : state) {
    f.load();
    benchmark::DoNotOptimize(f.m.invert());
    benchmark::ClobberMemory();
  }
  SetFlops(state, invert_flops(f.n));
}

// The loop order of Vects_d::invert on a flat array.
double flat_invert(double* a, std::uint32_t n) {
  double det = 1.0;
  for (std::uint32_t i = 0; i < n; i++) {
    double* p = a + static_cast<std::size_t>(i) * n;
    const double t = p[i];
    p[i] = 1.0 / t;
    std::uint32_t k = i == 0 ? 1 : 0;
    double f = k < n ? a[static_cast<std::size_t>(k) * n + i] / t : 0.0;
    while (k < n) {
      const std::uint32_t next = k + 1 == i ? k + 2 : k + 1;
      const double f_next = next < n ? a[static_cast<std::size_t>(next) * n + i] / t : 0.0;
      double* r = a + static_cast<std::size_t>(k) * n;
      for (std::uint32_t j = 0; j < n; j++) r[j] -= f * p[j];
      r[i] = f;
      k = next;
      f = f_next;
    }
    const double inverse = p[i];
    for (std::uint32_t j = 0; j < n; j++) p[j] = -p[j] / t;
    p[i] = inverse;
    det *= t;
  }
  return det;
}

void FlatInvert(benchmark::State& state) {
  Matrices f(static_cast<std::uint32_t>(state.range(0)));
  double* a = f.m.row[0].vec;
  for (auto _ : state) {
    f.load();
    benchmark::DoNotOptimize(flat_invert(a, f.n));
    benchmark::ClobberMemory();
  }
  SetFlops(state, invert_flops(f.n));
}

void LiteralInvert(benchmark::State& state) {
  Matrices f(static_cast<std::uint32_t>(state.range(0)));
  double* a = f.m.row[0].vec;
  for (auto _ : state) {
    f.load();
    benchmark::DoNotOptimize(containers_test::invert_by_columns(a, f.n));
    benchmark::ClobberMemory();
  }
  SetFlops(state, invert_flops(f.n));
}

// ---- inverse_to ----

void RowsInverseTo(benchmark::State& state) {
  Matrices f(static_cast<std::uint32_t>(state.range(0)));
  for (auto _ : state) {
    f.load();
    f.m.inverse_to(f.res);
    benchmark::ClobberMemory();
  }
  SetFlops(state, 2.0 * invert_flops(f.n));
}

// The loop order of Vects_d::inverse_to on flat arrays, with the same working
// copy and factor row obtained and given back per call.
void flat_inverse_to(const double* a, double* out, std::uint32_t n) {
  const std::size_t nn = static_cast<std::size_t>(n) * n;
  double* temp = new double[nn];
  double* factor = new double[n];
  for (std::size_t e = 0; e < nn; e++) temp[e] = a[e];
  for (std::size_t e = 0; e < nn; e++) out[e] = 0.0;
  for (std::uint32_t i = 0; i < n; i++) out[static_cast<std::size_t>(i) * n + i] += 1.0;
  for (std::uint32_t i = 0; i < n; i++) {
    double* ti = temp + static_cast<std::size_t>(i) * n;
    double pivot = ti[i];
    std::uint32_t offset = 0;
    while (std::fabs(pivot) < 1e-9 && i + offset + 1 < n) {
      offset++;
      for (std::uint32_t l = 0; l < n; l++) {
        std::size_t at = static_cast<std::size_t>(l) * n;
        temp[at + i] += temp[at + i + offset];
        out[at + i] += out[at + i + offset];
      }
      pivot = ti[i];
    }
    for (std::uint32_t l = 0; l < n; l++) factor[l] = ti[l];
    for (std::uint32_t m = 0; m < n; m++) {
      double* tm = temp + static_cast<std::size_t>(m) * n;
      double* om = out + static_cast<std::size_t>(m) * n;
      const double g = tm[i] / pivot;
      const double h = om[i] / pivot;
      for (std::uint32_t l = 0; l < n; l++) {
        tm[l] -= factor[l] * g;
        om[l] -= factor[l] * h;
      }
      tm[i] = g;
      om[i] = h;
    }
  }
  delete[] factor;
  delete[] temp;
}

void FlatInverseTo(benchmark::State& state) {
  Matrices f(static_cast<std::uint32_t>(state.range(0)));
  for (auto _ : state) {
    f.load();
    flat_inverse_to(f.m.row[0].vec, f.res.row[0].vec, f.n);
    benchmark::ClobberMemory();
  }
  SetFlops(state, 2.0 * invert_flops(f.n));
}

// ---- gram ----

void RowsGram(benchmark::State& state) {
  Matrices f(static_cast<std::uint32_t>(state.range(0)));
  for (auto _ : state) {
    f.res.gram(f.m);
    benchmark::ClobberMemory();
  }
  SetFlops(state, gram_flops(f.n));
}

// The loop order of Vects_d::gram on flat arrays: four dot products side by
// side, each summed in index order.
void flat_gram(const double* x, double* g, std::uint32_t n) {
  for (std::uint32_t i = 0; i < n; i++) {
    const double* a = x + static_cast<std::size_t>(i) * n;
    std::uint32_t j = 0;
    for (; j + 4 <= i + 1; j += 4) {
      const double* b0 = x + static_cast<std::size_t>(j) * n;
      const double* b1 = b0 + n;
      const double* b2 = b1 + n;
      const double* b3 = b2 + n;
      double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
      for (std::uint32_t k = 0; k < n; k++) {
        s0 += b0[k] * a[k];
        s1 += b1[k] * a[k];
        s2 += b2[k] * a[k];
        s3 += b3[k] * a[k];
      }
      double* gi = g + static_cast<std::size_t>(i) * n;
      gi[j] = s0;
      gi[j + 1] = s1;
      gi[j + 2] = s2;
      gi[j + 3] = s3;
    }
    for (; j <= i; j++) {
      const double* b = x + static_cast<std::size_t>(j) * n;
      double s = 0.0;
      for (std::uint32_t k = 0; k < n; k++) s += b[k] * a[k];
      g[static_cast<std::size_t>(i) * n + j] = s;
    }
  }
  for (std::uint32_t i = 0; i < n; i++) {
    for (std::uint32_t j = i + 1; j < n; j++) g[static_cast<std::size_t>(i) * n + j] = g[j * n + i];
  }
}

void FlatGram(benchmark::State& state) {
  Matrices f(static_cast<std::uint32_t>(state.range(0)));
  for (auto _ : state) {
    flat_gram(f.m.row[0].vec, f.res.row[0].vec, f.n);
    benchmark::ClobberMemory();
  }
  SetFlops(state, gram_flops(f.n));
}

// One dot product at a time, as the definition reads.
void LiteralGram(benchmark::State& state) {
  Matrices f(static_cast<std::uint32_t>(state.range(0)));
  const double* x = f.m.row[0].vec;
  double* g = f.res.row[0].vec;
  const std::uint32_t n = f.n;
  for (auto _ : state) {
    for (std::uint32_t i = 0; i < n; i++) {
      for (std::uint32_t j = 0; j <= i; j++) {
        double s = 0.0;
        for (std::uint32_t k = 0; k < n; k++) s += x[j * n + k] * x[i * n + k];
        g[i * n + j] = s;
      }
    }
    for (std::uint32_t i = 0; i < n; i++) {
      for (std::uint32_t j = i + 1; j < n; j++) g[i * n + j] = g[j * n + i];
    }
    benchmark::ClobberMemory();
  }
  SetFlops(state, gram_flops(f.n));
}

#if defined(VECTKIT_BENCH_LAPACK) || defined(VECTKIT_BENCH_OPENBLAS)
// dgetrf + dgetri on the same matrix (LAPACK is column-major: it inverts the
// transpose, which costs the same).
void LapackInvert(benchmark::State& state) {
#ifdef VECTKIT_BENCH_OPENBLAS
  openblas_set_num_threads(1);
#endif
  Matrices f(static_cast<std::uint32_t>(state.range(0)));
  const int n = static_cast<int>(f.n);
  std::vector<int> ipiv(f.n);
  int lwork = -1, info = 0;
  double query = 0.0;
  dgetri_(&n, f.m.row[0].vec, &n, ipiv.data(), &query, &lwork, &info);
  lwork = static_cast<int>(query);
  std::vector<double> work(static_cast<std::size_t>(lwork));
  for (auto _ : state) {
    f.load();
    dgetrf_(&n, &n, f.m.row[0].vec, &n, ipiv.data(), &info);
    dgetri_(&n, f.m.row[0].vec, &n, ipiv.data(), work.data(), &lwork, &info);
    benchmark::DoNotOptimize(info);
    benchmark::ClobberMemory();
  }
  if (info != 0) state.SkipWithError("dgetrf/dgetri failed");
  SetFlops(state, invert_flops(f.n));
}
#ifdef VECTKIT_BENCH_OPENBLAS
#define VECTKIT_PEER "openblas/"
#else
#define VECTKIT_PEER "lapack/"
#endif
BENCHMARK(LapackInvert)
    ->Name(VECTKIT_PEER "getrf_getri")
    ->Arg(64)
    ->Arg(256)
    ->Arg(512)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Min);
#endif

#ifdef VECTKIT_BENCH_OPENBLAS
// X X' for the row-major X: column-major, the buffer holds X' and the product is
// (X')' X'. dsyrk computes one triangle, as gram computes j <= i and mirrors;
// dgemm the whole matrix, as numpy's X @ X.T may.
void BlasSyrk(benchmark::State& state) {
  openblas_set_num_threads(1);
  Matrices f(static_cast<std::uint32_t>(state.range(0)));
  const int n = static_cast<int>(f.n);
  const double one = 1.0, zero = 0.0;
  for (auto _ : state) {
    dsyrk_("U", "T", &n, &n, &one, f.m.row[0].vec, &n, &zero, f.res.row[0].vec, &n);
    benchmark::ClobberMemory();
  }
  SetFlops(state, gram_flops(f.n));
}

void BlasGemm(benchmark::State& state) {
  openblas_set_num_threads(1);
  Matrices f(static_cast<std::uint32_t>(state.range(0)));
  const int n = static_cast<int>(f.n);
  const double one = 1.0, zero = 0.0;
  for (auto _ : state) {
    dgemm_("T", "N", &n, &n, &n, &one, f.m.row[0].vec, &n, f.m.row[0].vec, &n, &zero, f.res.row[0].vec, &n);
    benchmark::ClobberMemory();
  }
  SetFlops(state, gram_flops(f.n));
}

BENCHMARK(BlasSyrk)
    ->Name("openblas/syrk")
    ->Arg(64)
    ->Arg(256)
    ->Arg(512)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Min);
BENCHMARK(BlasGemm)
    ->Name("openblas/gemm")
    ->Arg(64)
    ->Arg(256)
    ->Arg(512)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Min);
#endif

BENCHMARK(RowsInvert)
    ->Name("rows/invert")
    ->Arg(64)
    ->Arg(256)
    ->Arg(512)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Min);
BENCHMARK(FlatInvert)
    ->Name("flat/invert")
    ->Arg(64)
    ->Arg(256)
    ->Arg(512)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Min);
BENCHMARK(LiteralInvert)
    ->Name("literal/invert")
    ->Arg(64)
    ->Arg(256)
    ->Arg(512)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Min);
BENCHMARK(RowsInverseTo)
    ->Name("rows/inverse_to")
    ->Arg(64)
    ->Arg(256)
    ->Arg(512)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Min);
BENCHMARK(FlatInverseTo)
    ->Name("flat/inverse_to")
    ->Arg(64)
    ->Arg(256)
    ->Arg(512)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Min);
BENCHMARK(RowsGram)
    ->Name("rows/gram")
    ->Arg(64)
    ->Arg(256)
    ->Arg(512)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Min);
BENCHMARK(FlatGram)
    ->Name("flat/gram")
    ->Arg(64)
    ->Arg(256)
    ->Arg(512)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Min);
BENCHMARK(LiteralGram)
    ->Name("literal/gram")
    ->Arg(64)
    ->Arg(256)
    ->Arg(512)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Min);

}  // namespace

BENCHMARK_MAIN();
