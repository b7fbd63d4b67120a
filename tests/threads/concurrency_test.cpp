// Several threads using the toolkit at once, each compared with what one thread
// gives: the transforms on mixed lengths, whole records, the row loops split by
// set_threads while other threads run theirs, and files opened in new nested
// folders. CI runs this program under ThreadSanitizer (ctest -L threads).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "vectkit/containers/vects_d.h"
#include "vectkit/diag/error_msg.h"
#include "vectkit/files/file_open.h"
#include "vectkit/params/param_echo.h"
#include "vectkit/powervects/dct_power_vects.h"
#include "vectkit/threads/thread_pool.h"
#include "vectkit/threads/thread_pool_internal.h"
#include "vectkit/transforms/dct.h"
#include "vectkit/transforms/fft.h"

using namespace vectkit;

namespace {

constexpr int kThreads = 8;

std::vector<double> signal(std::size_t n, std::uint32_t seed) {
  std::vector<double> s(n);
  for (double& x : s) {
    seed = seed * 1664525u + 1013904223u;
    x = (static_cast<double>(seed >> 8) + 0.5) / 16777216.0 - 0.5;
  }
  return s;
}

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Runs work(t) on kThreads threads at once, t = 0 .. kThreads - 1.
template <class Work>
void on_threads(const Work& work) {
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++) threads.emplace_back([&work, t] { work(t); });
  for (std::thread& th : threads) th.join();
}

// ---- Transforms ----

// One call of a driver: which, direction and length(s).
struct Call {
  int driver;  // 0 dct, 1 rfft, 2 cfft, 3 dct2d, 4 rfft2d
  int dir;
  int n;
  int rows;  // two-dimensional drivers only
};

std::vector<double> transform(const Call& c) {
  const std::size_t values = c.driver == 2   ? 2 * static_cast<std::size_t>(c.n)
                             : c.driver >= 3 ? static_cast<std::size_t>(c.n) * static_cast<std::size_t>(c.rows)
                                             : static_cast<std::size_t>(c.n);
  std::vector<double> a = signal(values, static_cast<std::uint32_t>(c.n * 7 + c.driver));
  switch (c.driver) {
    case 0:
      dct(c.dir, a.data(), a.data(), c.n);
      break;
    case 1:
      rfft(c.dir, a.data(), a.data(), c.n);
      break;
    case 2:
      cfft(c.dir, a.data(), a.data(), c.n);
      break;
    case 3:
      dct2d(c.dir, a.data(), a.data(), c.n, c.rows);
      break;
    default:
      rfft2d(c.dir, a.data(), a.data(), c.n, c.rows);
      break;
  }
  return a;
}

TEST(Concurrency, TransformsOnMixedLengthsGiveTheSerialResults) {
  std::vector<Call> calls;
  const int kLengths[] = {1, 2, 3, 8, 12, 16, 100, 128, 300, 512, 1000, 1024, 4096};
  for (int n : kLengths) {
    for (int dir : {1, -1}) {
      for (int d = 0; d < 3; d++) calls.push_back({d, dir, n, 0});
    }
  }
  calls.push_back({3, 1, 16, 40});
  calls.push_back({3, -1, 12, 20});
  calls.push_back({4, 1, 64, 32});
  calls.push_back({4, -1, 8, 100});
  std::vector<std::vector<double>> serial;
  for (const Call& c : calls) serial.push_back(transform(c));
  std::vector<int> wrong(kThreads, 0);
  on_threads([&](int t) {
    // Each thread walks the calls from its own place, three times over, so that
    // the threads meet on different lengths.
    for (std::size_t k = 0; k < 3 * calls.size(); k++) {
      const std::size_t i = (k + static_cast<std::size_t>(t) * 5) % calls.size();
      if (!same_bits(transform(calls[i]), serial[i])) wrong[static_cast<std::size_t>(t)]++;
    }
  });
  for (int t = 0; t < kThreads; t++) EXPECT_EQ(wrong[static_cast<std::size_t>(t)], 0) << "thread " << t;
}

// ---- Records ----

// A power-vector record of `rows` rows of 256 through window, DCT, power view,
// normalisation and logarithm; what it leaves, row after row.
std::vector<double> pipeline(std::int32_t rows, std::uint32_t seed) {
  DCTPowerVects p;
  p.set_size(256, rows);
  const std::size_t total = static_cast<std::size_t>(256) * static_cast<std::size_t>(rows);
  const std::vector<double> s = signal(total, seed);
  std::memcpy(p.vects.row[0].vec, s.data(), total * sizeof(double));
  p.window_alloc();
  p.window_hann();
  p.window_dct_rows();
  p.to_power();
  p.normalize_rows();
  p.log_floor(-40.0);
  p.restore_dc();
  std::vector<double> out(p.vects.row[0].vec, p.vects.row[0].vec + total);
  p.window_dealloc();
  p.dealloc();
  return out;
}

TEST(Concurrency, RecordsInThreadsGiveTheSerialResults) {
  std::vector<std::vector<double>> serial;
  for (int t = 0; t < kThreads; t++) serial.push_back(pipeline(60 + t, static_cast<std::uint32_t>(t)));
  std::vector<int> wrong(kThreads, 0);
  on_threads([&](int t) {
    for (int k = 0; k < 4; k++) {
      if (!same_bits(pipeline(60 + t, static_cast<std::uint32_t>(t)), serial[static_cast<std::size_t>(t)])) {
        wrong[static_cast<std::size_t>(t)]++;
      }
    }
  });
  for (int t = 0; t < kThreads; t++) EXPECT_EQ(wrong[static_cast<std::size_t>(t)], 0) << "thread " << t;
}

// Loops split by set_threads while other threads run loops of their own: one
// gets the pool, the others run alone, and every result is the one-thread one.
TEST(Concurrency, SplitLoopsBesideOtherThreadsGiveTheOneThreadResults) {
  constexpr std::int32_t kRows = 600;
  const std::vector<double> one = pipeline(kRows, 3);
  std::vector<double> block = signal(64 * 300, 5);
  dct2d(1, block.data(), block.data(), 64, 300);
  const std::vector<double> block_one = block;

  set_threads(4);
  const std::size_t before = internal::shared_jobs();
  std::vector<int> wrong(kThreads, 0);
  on_threads([&](int t) {
    for (int k = 0; k < 3; k++) {
      std::vector<double> b = signal(64 * 300, 5);
      dct2d(1, b.data(), b.data(), 64, 300);
      if (!same_bits(pipeline(kRows, 3), one) || !same_bits(b, block_one)) wrong[static_cast<std::size_t>(t)]++;
    }
  });
  for (int t = 0; t < kThreads; t++) EXPECT_EQ(wrong[static_cast<std::size_t>(t)], 0) << "thread " << t;
  EXPECT_GT(internal::shared_jobs(), before);
}

// ---- Reports ----

// Reports from eight threads at once, long enough to take several writes of the
// wide path: every line on standard error is one thread's line, whole.
TEST(Concurrency, ReportsFromThreadsAreWrittenWhole) {
  constexpr int kReports = 40;
  std::vector<std::wstring> subjects;
  for (int t = 0; t < kThreads; t++) subjects.push_back(std::wstring(1000, static_cast<wchar_t>(L'a' + t)));
  testing::internal::CaptureStderr();
  on_threads([&](int t) {
    for (int k = 0; k < kReports; k++) {
      if (k % 2 == 0) {
        error_msg_t(subjects[static_cast<std::size_t>(t)].c_str());
      } else {
        const std::string narrow(subjects[static_cast<std::size_t>(t)].begin(),
                                 subjects[static_cast<std::size_t>(t)].end());
        error_msg(narrow.c_str());
      }
    }
  });
  const std::string text = testing::internal::GetCapturedStderr();
  std::vector<int> seen(kThreads, 0);
  int broken = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    const int t = line.size() > 8 ? line[8] - 'a' : -1;
    if (t < 0 || t >= kThreads || line != "\tError [" + std::string(1000, static_cast<char>('a' + t)) + "]") {
      broken++;
      continue;
    }
    seen[static_cast<std::size_t>(t)]++;
  }
  EXPECT_EQ(broken, 0);
  for (int t = 0; t < kThreads; t++) EXPECT_EQ(seen[static_cast<std::size_t>(t)], kReports) << "thread " << t;
}

// ---- Files ----

// Eight threads each write a file three folders below a folder none of them
// finds: they race to create the shared folders and each its own.
TEST(Concurrency, FilesOpenedInNewNestedFoldersAllSucceed) {
  vectkit_test::ScratchDir dir;
  std::vector<int> failed(kThreads, 0);
  on_threads([&](int t) {
    for (int k = 0; k < 5; k++) {
      const std::string name =
          "out/shared/t" + std::to_string(t) + "/r" + std::to_string(k) + "/deep/file" + std::to_string(k) + ".txt";
      std::FILE* f = file_open(name.c_str(), "w");
      if (f == nullptr) {
        failed[static_cast<std::size_t>(t)]++;
        continue;
      }
      std::fprintf(f, "%d %d\n", t, k);
      if (std::fclose(f) != 0) failed[static_cast<std::size_t>(t)]++;
    }
  });
  for (int t = 0; t < kThreads; t++) {
    EXPECT_EQ(failed[static_cast<std::size_t>(t)], 0) << "thread " << t;
    for (int k = 0; k < 5; k++) {
      const std::string name = dir.path() + "/out/shared/t" + std::to_string(t) + "/r" + std::to_string(k) +
                               "/deep/file" + std::to_string(k) + ".txt";
      std::FILE* f = std::fopen(name.c_str(), "r");
      ASSERT_NE(f, nullptr) << name;
      int a = -1;
      int b = -1;
      EXPECT_EQ(std::fscanf(f, "%d %d", &a, &b), 2);
      EXPECT_EQ(a, t);
      EXPECT_EQ(b, k);
      std::fclose(f);
    }
  }
}

// Eight threads writing wide binary files (UTF-16LE) at once: each stream keeps
// its width, every file holds the parameter line as sixteen-bit units.
TEST(Concurrency, WideBinaryFilesInThreadsKeepTheirWidth) {
  vectkit_test::ScratchDir dir;
  std::vector<int> failed(kThreads, 0);
  on_threads([&](int t) {
    for (int k = 0; k < 20; k++) {
      const std::wstring name = L"w" + std::to_wstring(t) + L"_" + std::to_wstring(k) + L".txt";
      std::FILE* f = file_open_t(name.c_str(), L"wb");
      if (f == nullptr) {
        failed[static_cast<std::size_t>(t)]++;
        continue;
      }
      put_param_line(f);
      if (std::fclose(f) != 0) failed[static_cast<std::size_t>(t)]++;
    }
  });
  for (int t = 0; t < kThreads; t++) {
    EXPECT_EQ(failed[static_cast<std::size_t>(t)], 0) << "thread " << t;
    for (int k = 0; k < 20; k++) {
      const std::string bytes =
          vectkit_test::read_file(dir.path() + "/w" + std::to_string(t) + "_" + std::to_string(k) + ".txt");
      ASSERT_GE(bytes.size(), 4u);
      bool units = bytes.size() % 2 == 0;
      for (std::size_t i = 1; i < bytes.size(); i += 2) units = units && bytes[i] == '\0';
      EXPECT_TRUE(units) << "thread " << t << " file " << k;
    }
  }
}

}  // namespace
