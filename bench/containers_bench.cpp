// Speed of the containers against plain loops measured in the same run.
//
// Row-wise arithmetic on a 10000 x 1024 matrix (80 MB, far past the caches) is
// set beside the same arithmetic on one flat array: the per-row calls should
// cost nothing next to the memory traffic. Pairs are named rows/... and flat/...
//
// The files of a 1000 x 1000 matrix are set beside the plain C loops a program
// would otherwise write: fprintf("%.30f\n") per value, fgets and strtod per line,
// one fwrite, one fread. Pairs are named file/... and plain/...; compare times.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "vectkit/containers/vect_d.h"
#include "vectkit/containers/vects_d.h"

using namespace vectkit;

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

// ---- Files ----

constexpr std::uint32_t kSide = 1000;
constexpr std::size_t kFileCount = static_cast<std::size_t>(kSide) * kSide;

// A scratch folder under the temporary directory, removed with its files.
class BenchDir {
 public:
  BenchDir() {
    char tmpl[] = "/tmp/vectkit_bench_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) std::abort();
    path_ = tmpl;
  }
  ~BenchDir() {
    for (const char* f : {"/m.txt", "/plain.txt", "/m.bin", "/plain.bin"}) std::remove((path_ + f).c_str());
    rmdir(path_.c_str());
  }
  std::string file(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Values with full mantissas over several magnitudes, so that each "%.30f" line
// is a realistic 32 to 36 characters.
struct FileFixture {
  BenchDir dir;
  Vects_d m;
  FileFixture() {
    m.size(kSide, kSide);
    std::uint64_t seed = 88172645463325252ull;
    for (std::size_t i = 0; i < kFileCount; i++) {
      seed ^= seed << 13;
      seed ^= seed >> 7;
      seed ^= seed << 17;
      double u = static_cast<double>(seed >> 11) / 9007199254740992.0;
      m.row[0].vec[i] = (u - 0.5) * (i % 3 == 0 ? 1000.0 : 1.0);
    }
  }
  ~FileFixture() { m.dealloc(); }
};

void PlainWrite(const std::string& path, const double* p) {
  std::FILE* fp = std::fopen(path.c_str(), "w");
  for (std::size_t i = 0; i < kFileCount; i++) std::fprintf(fp, "%.30f\n", p[i]);
  std::fclose(fp);
}

void FileWriteTxt(benchmark::State& state) {
  FileFixture f;
  std::string path = f.dir.file("m.txt");
  for (auto _ : state) f.m.write_txt(path.c_str());
}

void PlainWriteTxt(benchmark::State& state) {
  FileFixture f;
  std::string path = f.dir.file("plain.txt");
  for (auto _ : state) PlainWrite(path, f.m.row[0].vec);
}

void FileReadTxt(benchmark::State& state) {
  FileFixture f;
  std::string path = f.dir.file("m.txt");
  f.m.write_txt(path.c_str());
  for (auto _ : state) {
    f.m.read_txt(path.c_str());
    benchmark::ClobberMemory();
  }
}

// Reads the same file the toolkit wrote, skipping its '#' lines.
void PlainReadTxt(benchmark::State& state) {
  FileFixture f;
  std::string path = f.dir.file("m.txt");
  f.m.write_txt(path.c_str());
  double* p = f.m.row[0].vec;
  for (auto _ : state) {
    std::FILE* fp = std::fopen(path.c_str(), "r");
    char line[512];
    std::size_t i = 0;
    while (i < kFileCount && std::fgets(line, sizeof line, fp) != nullptr) {
      if (line[0] != '#') p[i++] = std::strtod(line, nullptr);
    }
    std::fclose(fp);
    benchmark::ClobberMemory();
  }
}

void FileWriteBin(benchmark::State& state) {
  FileFixture f;
  std::string path = f.dir.file("m.bin");
  for (auto _ : state) f.m.write_bin(path.c_str());
}

void PlainWriteBin(benchmark::State& state) {
  FileFixture f;
  std::string path = f.dir.file("plain.bin");
  for (auto _ : state) {
    std::FILE* fp = std::fopen(path.c_str(), "wb");
    benchmark::DoNotOptimize(std::fwrite(f.m.row[0].vec, sizeof(double), kFileCount, fp));
    std::fclose(fp);
  }
}

void FileReadBin(benchmark::State& state) {
  FileFixture f;
  std::string path = f.dir.file("m.bin");
  f.m.write_bin(path.c_str());
  for (auto _ : state) {
    f.m.read_bin(path.c_str());
    benchmark::ClobberMemory();
  }
}

void PlainReadBin(benchmark::State& state) {
  FileFixture f;
  std::string path = f.dir.file("m.bin");
  f.m.write_bin(path.c_str());
  for (auto _ : state) {
    std::FILE* fp = std::fopen(path.c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(f.m.row[0].vec, sizeof(double), kFileCount, fp));
    std::fclose(fp);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(FileWriteTxt)->Name("file/write_txt")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainWriteTxt)->Name("plain/fprintf")->Unit(benchmark::kMillisecond);
BENCHMARK(FileReadTxt)->Name("file/read_txt")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainReadTxt)->Name("plain/strtod")->Unit(benchmark::kMillisecond);
BENCHMARK(FileWriteBin)->Name("file/write_bin")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainWriteBin)->Name("plain/fwrite")->Unit(benchmark::kMillisecond);
BENCHMARK(FileReadBin)->Name("file/read_bin")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainReadBin)->Name("plain/fread")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
