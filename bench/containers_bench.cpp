// Speed of the containers against plain loops measured in the same run.
//
// Row-wise arithmetic on a 10000 x 1024 matrix (80 MB, far past the caches) is
// set beside the same arithmetic on one flat array: the per-row calls should
// cost nothing next to the memory traffic. Pairs are named rows/... and flat/...
//
// The files of a 1000 x 1000 matrix are set beside the plain C loops a program
// would otherwise write: fprintf("%.30f\n") per value, fgets and strtod per line,
// one fwrite, one fread. Pairs are named file/... and plain/...; compare times.
//
// The text readers of every container (read/<container> against plain/<container>)
// read 640 000 numbers in the layout their writers give them: a 10 000 x 64 matrix
// (its complex twin 10 000 x 32, the three-dimensional array 10 x 1000 x 64) or a
// vector of as many numbers. The plain side is fgets per line with strtod (strtol
// for the int containers) per number, skipping the '#' lines; the goal is the
// readers within 1.1 times it. Run with --benchmark_repetitions=7
// --benchmark_enable_random_interleaving and compare medians.
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "vectkit/containers/vect_c.h"
#include "vectkit/containers/vect_d.h"
#include "vectkit/containers/vect_i.h"
#include "vectkit/containers/vects3_d.h"
#include "vectkit/containers/vects_c.h"
#include "vectkit/containers/vects_d.h"
#include "vectkit/containers/vects_i.h"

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

// ---- Text readers of every container ----

constexpr std::uint32_t kTextRows = 10000;
constexpr std::uint32_t kTextCols = 64;
constexpr std::uint32_t kTextCount = kTextRows * kTextCols;  // numbers in each file

// The k-th value of the files: full mantissas over several magnitudes.
double text_value(std::uint32_t k) {
  std::uint64_t x = (k + 1) * 0x9E3779B97F4A7C15ull;
  x ^= x >> 29;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 32;
  const double u = static_cast<double>(x >> 11) / 9007199254740992.0;
  return (u - 0.5) * (k % 3 == 0 ? 1000.0 : 1.0);
}

int text_int(std::uint32_t k) { return static_cast<int>(text_value(k) * 1e6); }

// Each container case: made, filled and written once; read_txt timed.
struct TextCase {
  BenchDir dir;
  std::string path = dir.file("m.txt");
  std::wstring wide_path = std::wstring(path.begin(), path.end());
};

// Writes `r` to `path`, times read_txt of it back into `r`, and gives `r` back.
template <class R>
void time_read_txt(benchmark::State& state, R& r, const std::string& path) {
  r.write_txt(path.c_str());
  for (auto _ : state) {
    r.read_txt(path.c_str());
    benchmark::ClobberMemory();
  }
  r.dealloc();
}

void ReadVectD(benchmark::State& state) {
  TextCase c;
  Vect_d v;
  v.alloc(kTextCount);
  for (std::uint32_t k = 0; k < kTextCount; k++) v.vec[k] = text_value(k);
  time_read_txt(state, v, c.path);
}

void ReadVectsD(benchmark::State& state) {
  TextCase c;
  Vects_d m;
  m.size(kTextCols, kTextRows);
  for (std::uint32_t k = 0; k < kTextCount; k++) m.row[0].vec[k] = text_value(k);
  time_read_txt(state, m, c.path);
}

// The matrix of ReadVectsD written to `path` and given back.
void write_text_matrix(const std::string& path) {
  Vects_d m;
  m.size(kTextCols, kTextRows);
  for (std::uint32_t k = 0; k < kTextCount; k++) m.row[0].vec[k] = text_value(k);
  m.write_txt(path.c_str());
  m.dealloc();
}

// The same file read by its shape into a fresh record each time.
void LoadVectsD(benchmark::State& state) {
  TextCase c;
  write_text_matrix(c.path);
  for (auto _ : state) {
    Vects_d n;
    n.load_txt(c.path.c_str());
    benchmark::DoNotOptimize(n.row);
    n.dealloc();
  }
}

void ReadVectC(benchmark::State& state) {
  TextCase c;
  Vect_c v;
  v.alloc(kTextCount / 2);
  for (std::uint32_t k = 0; k < kTextCount / 2; k++) v.vec[k] = {text_value(2 * k), text_value(2 * k + 1)};
  time_read_txt(state, v, c.path);
}

void ReadVectsC(benchmark::State& state) {
  TextCase c;
  Vects_c m;
  m.size(kTextCols / 2, kTextRows);
  for (std::uint32_t k = 0; k < kTextCount / 2; k++) m.row[0].vec[k] = {text_value(2 * k), text_value(2 * k + 1)};
  time_read_txt(state, m, c.path);
}

void ReadVectI(benchmark::State& state) {
  TextCase c;
  Vect_i v;
  v.alloc(kTextCount);
  for (std::uint32_t k = 0; k < kTextCount; k++) v.vec[k] = text_int(k);
  time_read_txt(state, v, c.path);
}

void ReadVectsI(benchmark::State& state) {
  TextCase c;
  Vects_i m;
  m.size(kTextCols, kTextRows);
  for (std::uint32_t k = 0; k < kTextCount; k++) m.row[0].vec[k] = text_int(k);
  time_read_txt(state, m, c.path);
}

// Only the wide name has a reader.
void ReadVects3D(benchmark::State& state) {
  TextCase c;
  Vects3_d a;
  a.size(kTextCols, kTextRows / 10, 10);
  std::uint32_t k = 0;
  for (std::uint32_t p = 0; p < 10; p++) {
    for (std::uint32_t i = 0; i < kTextRows / 10; i++) {
      for (std::uint32_t j = 0; j < kTextCols; j++) a.plane[p].row[i].vec[j] = text_value(k++);
    }
  }
  a.write_txt(c.wide_path.c_str());
  for (auto _ : state) {
    a.read_txt(c.wide_path.c_str());
    benchmark::ClobberMemory();
  }
  a.dealloc();
}

// The plain side: fgets per line, skipping '#' lines, and `convert` on each line
// storing its numbers from dst[i] on; returns the count it stored.
template <class Convert>
void PlainRead(benchmark::State& state, const std::string& path, Convert convert) {
  std::vector<double> doubles(kTextCount);
  std::vector<long> ints(kTextCount);
  for (auto _ : state) {
    std::FILE* fp = std::fopen(path.c_str(), "r");
    static char line[1 << 16];
    std::size_t i = 0;
    while (i < kTextCount && std::fgets(line, sizeof line, fp) != nullptr) {
      if (line[0] != '#') i += convert(line, doubles.data() + i, ints.data() + i);
    }
    std::fclose(fp);
    benchmark::DoNotOptimize(doubles.data());
    benchmark::DoNotOptimize(ints.data());
    benchmark::ClobberMemory();
  }
}

// The numbers of a line, converted one after another.
std::size_t line_doubles(const char* line, double* d, long*) {
  std::size_t n = 0;
  for (char* end = nullptr;; line = end) {
    const double v = std::strtod(line, &end);
    if (end == line) return n;
    d[n++] = v;
  }
}

std::size_t line_ints(const char* line, double*, long* l) {
  std::size_t n = 0;
  for (char* end = nullptr;; line = end) {
    const long v = std::strtol(line, &end, 10);
    if (end == line) return n;
    l[n++] = v;
  }
}

// Each plain case reads the file its container writes.
void PlainVectD(benchmark::State& state) {
  TextCase c;
  Vect_d v;
  v.alloc(kTextCount);
  for (std::uint32_t k = 0; k < kTextCount; k++) v.vec[k] = text_value(k);
  v.write_txt(c.path.c_str());
  v.dealloc();
  PlainRead(state, c.path, line_doubles);
}

void PlainVectsD(benchmark::State& state) {
  TextCase c;
  write_text_matrix(c.path);
  PlainRead(state, c.path, line_doubles);
}

void PlainVectC(benchmark::State& state) {
  TextCase c;
  Vect_c v;
  v.alloc(kTextCount / 2);
  for (std::uint32_t k = 0; k < kTextCount / 2; k++) v.vec[k] = {text_value(2 * k), text_value(2 * k + 1)};
  v.write_txt(c.path.c_str());
  v.dealloc();
  PlainRead(state, c.path, line_doubles);
}

void PlainVectsC(benchmark::State& state) {
  TextCase c;
  Vects_c m;
  m.size(kTextCols / 2, kTextRows);
  for (std::uint32_t k = 0; k < kTextCount / 2; k++) m.row[0].vec[k] = {text_value(2 * k), text_value(2 * k + 1)};
  m.write_txt(c.path.c_str());
  m.dealloc();
  PlainRead(state, c.path, line_doubles);
}

void PlainVectI(benchmark::State& state) {
  TextCase c;
  Vect_i v;
  v.alloc(kTextCount);
  for (std::uint32_t k = 0; k < kTextCount; k++) v.vec[k] = text_int(k);
  v.write_txt(c.path.c_str());
  v.dealloc();
  PlainRead(state, c.path, line_ints);
}

void PlainVectsI(benchmark::State& state) {
  TextCase c;
  Vects_i m;
  m.size(kTextCols, kTextRows);
  for (std::uint32_t k = 0; k < kTextCount; k++) m.row[0].vec[k] = text_int(k);
  m.write_txt(c.path.c_str());
  m.dealloc();
  PlainRead(state, c.path, line_ints);
}

void PlainVects3D(benchmark::State& state) {
  TextCase c;
  Vects3_d a;
  a.size(kTextCols, kTextRows / 10, 10);
  std::uint32_t k = 0;
  for (std::uint32_t p = 0; p < 10; p++) {
    for (std::uint32_t i = 0; i < kTextRows / 10; i++) {
      for (std::uint32_t j = 0; j < kTextCols; j++) a.plane[p].row[i].vec[j] = text_value(k++);
    }
  }
  a.write_txt(c.wide_path.c_str());
  a.dealloc();
  PlainRead(state, c.path, line_doubles);
}

BENCHMARK(ReadVectD)->Name("read/vect_d")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainVectD)->Name("plain/vect_d")->Unit(benchmark::kMillisecond);
BENCHMARK(ReadVectsD)->Name("read/vects_d")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainVectsD)->Name("plain/vects_d")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadVectsD)->Name("load/vects_d")->Unit(benchmark::kMillisecond);
BENCHMARK(ReadVectC)->Name("read/vect_c")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainVectC)->Name("plain/vect_c")->Unit(benchmark::kMillisecond);
BENCHMARK(ReadVectsC)->Name("read/vects_c")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainVectsC)->Name("plain/vects_c")->Unit(benchmark::kMillisecond);
BENCHMARK(ReadVectI)->Name("read/vect_i")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainVectI)->Name("plain/vect_i")->Unit(benchmark::kMillisecond);
BENCHMARK(ReadVectsI)->Name("read/vects_i")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainVectsI)->Name("plain/vects_i")->Unit(benchmark::kMillisecond);
BENCHMARK(ReadVects3D)->Name("read/vects3_d")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainVects3D)->Name("plain/vects3_d")->Unit(benchmark::kMillisecond);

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
