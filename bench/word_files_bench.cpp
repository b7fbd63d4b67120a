// Word files and the directory search beside the plain ways to the same results.
//
// 50 million 1-, 2- and 3-byte words are written and read through File_Cashe and,
// beside it, encoded into one buffer by a plain loop and written with one fwrite
// (read: one fread and a plain decode loop). Pairs are named cashe/... and
// plain/...; the goal is cashe within 1.1 times plain. cashe/write puts the words
// one put_word at a time, cashe/write_words in runs through put_words. The writes go to disk
// through the page cache, which makes them noisy: run with
// --benchmark_repetitions=9 --benchmark_enable_random_interleaving and compare
// medians (filter writes and reads apart: interleaved, a read may otherwise come
// before the write of its file). The plain side runs with
// its buffer made once outside the timing (fresh:0) and made for each file
// (fresh:1).
//
// count_files over a tree of 20 000 files (200 folders of 100 files, half of them
// .dat, and a level of nesting) is set beside `find <tree> -name '*.dat'` on the
// same tree, its output counted through a pipe; the goal is within 1.5 times.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include "vectkit/files/file_cashe.h"
#include "vectkit/files/file_close.h"
#include "vectkit/files/file_search.h"

using namespace vectkit;

namespace {

constexpr int kWords = 50'000'000;

// A folder of the benchmark's own under the system's temporary directory.
const std::string& work_dir() {
  static const std::string dir = [] {
    char name[] = "/tmp/vectkit-bench-XXXXXX";
    if (mkdtemp(name) == nullptr) std::abort();
    return std::string(name);
  }();
  return dir;
}

std::string word_file(int width) { return work_dir() + "/words" + std::to_string(width) + ".bin"; }

// Words over the whole range of the width, both signs, from a multiplicative hash.
int word_of(int i, int width) {
  return static_cast<int>(static_cast<std::uint32_t>(i) * 2654435761u) >> (32 - 8 * width);
}

void cashe_write(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const std::string name = word_file(width);
  for (auto _ : state) {
    File_Cashe fc;
    fc.alloc(width);
    fc.set_file_bytes_size(kWords * width);
    fc.open_wb(name.c_str());
    for (int i = 0; i < kWords; ++i) fc.put_word(word_of(i, width));
    fc.close();
    if (file_close(fc.fp, name.c_str()) != 0) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(state.iterations() * kWords * width);
}

// The same file through put_words, a run of words at a time, as a caller that has
// its words in an array (samples, a matrix row) writes them. The words go through a
// small array here, which costs the cashe side a pass the plain side does not make.
void cashe_write_words(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const std::string name = word_file(width);
  constexpr int kRun = 4096;
  std::vector<int> run(kRun);
  for (auto _ : state) {
    File_Cashe fc;
    fc.alloc(width);
    fc.set_file_bytes_size(kWords * width);
    fc.open_wb(name.c_str());
    for (int i = 0; i < kWords; i += kRun) {
      const int n = kWords - i < kRun ? kWords - i : kRun;
      for (int k = 0; k < n; ++k) run[static_cast<std::size_t>(k)] = word_of(i + k, width);
      fc.put_words(run.data(), n);
    }
    fc.close();
    if (file_close(fc.fp, name.c_str()) != 0) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(state.iterations() * kWords * width);
}

// The plain side's buffer of the whole file. With `fresh` 0 it is made and its
// pages touched once, outside the timing, so the plain side pays nothing for its
// memory while File_Cashe pays for its block; with `fresh` 1 each file gets a new
// buffer, as a program that holds the whole file must make one.
class PlainBuffer {
 public:
  PlainBuffer(int width, bool fresh)
      : size_(static_cast<std::size_t>(kWords) * static_cast<std::size_t>(width)), fresh_(fresh) {
    if (!fresh_) kept_.assign(size_, 1);
  }
  unsigned char* get() {
    if (!fresh_) return kept_.data();
    block_.reset(new unsigned char[size_]);
    return block_.get();
  }
  std::size_t size() const { return size_; }

 private:
  std::size_t size_;
  bool fresh_;
  std::vector<unsigned char> kept_;
  std::unique_ptr<unsigned char[]> block_;
};

void plain_write(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const std::string name = word_file(width);
  PlainBuffer buffer(width, state.range(1) != 0);
  for (auto _ : state) {
    unsigned char* const bytes = buffer.get();
    unsigned char* b = bytes;
    // A 1-byte word is stored with its offset of 128.
    const unsigned offset = width == 1 ? 128u : 0u;
    for (int i = 0; i < kWords; ++i) {
      const auto u = static_cast<unsigned>(word_of(i, width)) + offset;
      for (int k = 0; k < width; ++k) *b++ = static_cast<unsigned char>(u >> (8 * k));
    }
    std::FILE* fp = std::fopen(name.c_str(), "wb");
    std::fwrite(bytes, 1, buffer.size(), fp);
    if (std::fclose(fp) != 0) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(state.iterations() * kWords * width);
}

void cashe_read(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const std::string name = word_file(width);
  for (auto _ : state) {
    File_Cashe fc;
    fc.alloc(width);
    fc.set_file_bytes_size(kWords * width);
    fc.open_rb(name.c_str());
    fc.fill();
    long long sum = 0;
    for (int i = 0; i < kWords; ++i) sum += fc.get_word();
    fc.close();
    std::fclose(fc.fp);
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * kWords * width);
}

void plain_read(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const std::string name = word_file(width);
  const int top = 1 << (8 * width - 1);
  const int offset = width == 1 ? 128 : 0;  // a 1-byte word is stored plus 128
  PlainBuffer buffer(width, state.range(1) != 0);
  for (auto _ : state) {
    unsigned char* const bytes = buffer.get();
    std::FILE* fp = std::fopen(name.c_str(), "rb");
    if (std::fread(bytes, 1, buffer.size(), fp) != buffer.size()) state.SkipWithError("short read");
    std::fclose(fp);
    long long sum = 0;
    const unsigned char* b = bytes;
    for (int i = 0; i < kWords; ++i) {
      int v = 0;
      for (int k = 0; k < width; ++k) v |= *b++ << (8 * k);
      sum += offset != 0 ? v - offset : (v ^ top) - top;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * kWords * width);
}

// Writes come first in each pair's registration, so the reads find their file.
BENCHMARK(cashe_write)->Name("cashe/write")->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(cashe_write_words)->Name("cashe/write_words")->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(plain_write)
    ->Name("plain/write")
    ->ArgsProduct({{1, 2, 3}, {0, 1}})
    ->ArgNames({"", "fresh"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(cashe_read)->Name("cashe/read")->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(plain_read)
    ->Name("plain/read")
    ->ArgsProduct({{1, 2, 3}, {0, 1}})
    ->ArgNames({"", "fresh"})
    ->Unit(benchmark::kMillisecond);

const std::string& tree() {
  static const std::string dir = [] {
    const std::string top = work_dir() + "/tree";
    ::mkdir(top.c_str(), 0777);
    for (int d = 0; d < 200; ++d) {
      // Every tenth folder one level deeper, so the walk recurses more than once.
      const std::string folder = top + (d % 10 == 0 ? "/deep" + std::to_string(d / 10) : "") + "/f" + std::to_string(d);
      if (d % 10 == 0) ::mkdir((top + "/deep" + std::to_string(d / 10)).c_str(), 0777);
      ::mkdir(folder.c_str(), 0777);
      for (int f = 0; f < 100; ++f) {
        const std::string file = folder + "/n" + std::to_string(f) + (f % 2 == 0 ? ".dat" : ".txt");
        std::FILE* fp = std::fopen(file.c_str(), "w");
        if (fp != nullptr) std::fclose(fp);
      }
    }
    return top;
  }();
  return dir;
}

void search_count(benchmark::State& state) {
  const std::string& top = tree();
  int n = 0;
  for (auto _ : state) n = count_files(top.c_str(), ".dat");
  state.counters["found"] = n;
}

void find_name(benchmark::State& state) {
  const std::string command = "find " + tree() + " -name '*.dat'";
  int n = 0;
  for (auto _ : state) {
    std::FILE* out = ::popen(command.c_str(), "r");
    n = 0;
    for (int c; (c = std::fgetc(out)) != EOF;) n += c == '\n';
    ::pclose(out);
  }
  state.counters["found"] = n;
}

BENCHMARK(search_count)->Name("search/count_files")->Unit(benchmark::kMillisecond);
BENCHMARK(find_name)->Name("search/find_name")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::system(("rm -rf " + work_dir()).c_str());
  return 0;
}
