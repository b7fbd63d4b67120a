// The transforms from several threads at once: eight threads run every driver, the
// package operations and the DCT of other lengths, both directions, on mixed
// lengths in an order of their own, and each result must equal bit for bit what
// the same call gives on one thread. The threads start before any length has been
// seen, so they also build the shared tables against each other; the lengths of
// the other DCTs are more than its plan lists hold, so plans also give way while
// other threads run them.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "vectkit/transforms/dct.h"
#include "vectkit/transforms/fft.h"
#include "vectkit/transforms/fft_package.h"

#include "transform_reference.h"

using namespace vectkit;

namespace {

enum class Op { kDct, kRfft, kCfft, kDct2d, kRfft2d, kComplexDft, kRealDft, kCosine };

struct Call {
  Op op;
  int dir;  // driver direction, or package sign
  int n;    // length (complex points for cfft and complex_dft; the side for the 2-d ones)
};

std::size_t doubles_of(const Call& c) {
  const auto n = static_cast<std::size_t>(c.n);
  switch (c.op) {
    case Op::kCfft:
    case Op::kComplexDft:
      return 2 * n;
    case Op::kDct2d:
    case Op::kRfft2d:
      return n * n;
    default:
      return n;
  }
}

// The call on a fresh copy of its input.
std::vector<double> run(const Call& c) {
  std::vector<double> a = transform_ref::random_values(
      doubles_of(c), static_cast<std::uint64_t>(c.n) * 16 + static_cast<std::uint64_t>(c.op));
  const std::size_t len = a.size();
  // The package's work area and table belong to the caller: each call brings its
  // own, marked unprepared.
  std::vector<int> ip(len + 2, 0);
  std::vector<double> w(2 * len, 0.0);
  switch (c.op) {
    case Op::kDct:
      dct(c.dir, a.data(), a.data(), c.n);
      break;
    case Op::kRfft:
      rfft(c.dir, a.data(), a.data(), c.n);
      break;
    case Op::kCfft:
      cfft(c.dir, a.data(), a.data(), c.n);
      break;
    case Op::kDct2d:
      dct2d(c.dir, a.data(), a.data(), c.n, c.n);
      break;
    case Op::kRfft2d:
      rfft2d(c.dir, a.data(), a.data(), c.n, c.n);
      break;
    case Op::kComplexDft:
      complex_dft(2 * c.n, c.dir, a.data(), ip.data(), w.data());
      break;
    case Op::kRealDft:
      real_dft(c.n, c.dir, a.data(), ip.data(), w.data());
      break;
    case Op::kCosine:
      cosine_transform(c.n, c.dir, a.data(), ip.data(), w.data());
      break;
  }
  return a;
}

std::vector<Call> mixed_calls() {
  std::vector<Call> calls;
  // Short kernels, the passes, the padded scratch from 8192 values on.
  const int kPow2[] = {2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192};
  // Mixed radix even and odd, coprime factors, prime powers, and a prime factor
  // above 31: directly (37, and 111 = 3 * 37 in batches), through Rader's
  // convolution (257 on the package, 4099 zero-padded) and Bluestein's (1022).
  const int kOther[] = {3, 5, 12, 45, 63, 77, 100, 125, 360, 1000, 1022, 1023, 4095, 37, 111, 257, 4099};
  for (int dir : {1, -1}) {
    for (int n : kPow2) {
      calls.push_back({Op::kDct, dir, n});
      calls.push_back({Op::kRfft, dir, n});
      calls.push_back({Op::kCfft, dir, n});
      calls.push_back({Op::kComplexDft, dir, n});
      calls.push_back({Op::kRealDft, dir, n});
      calls.push_back({Op::kCosine, dir, n});
    }
    for (int n : kOther) calls.push_back({Op::kDct, dir, n});
    for (int n : {4, 16, 64}) {
      calls.push_back({Op::kDct2d, dir, n});
      calls.push_back({Op::kRfft2d, dir, n});
    }
    calls.push_back({Op::kDct2d, dir, 12});
  }
  return calls;
}

std::string describe(const Call& c) {
  std::ostringstream out;
  out << "op " << static_cast<int>(c.op) << " dir " << c.dir << " n " << c.n;
  return out.str();
}

TEST(TransformThreadsTest, EightThreadsGiveTheOneThreadResultsBitForBit) {
  constexpr std::size_t kThreads = 8;
  constexpr std::size_t kRounds = 3;
  const std::vector<Call> calls = mixed_calls();
  // got[t][round * calls + i]: thread t's result of calls[i] in that round.
  std::vector<std::vector<std::vector<double>>> got(kThreads);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      std::vector<std::size_t> order(calls.size());
      for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
      std::mt19937 gen(static_cast<unsigned>(t + 1));
      got[t].resize(kRounds * calls.size());
      for (std::size_t round = 0; round < kRounds; ++round) {
        std::shuffle(order.begin(), order.end(), gen);
        for (std::size_t i : order) got[t][round * calls.size() + i] = run(calls[i]);
      }
    });
  }
  for (auto& th : threads) th.join();

  std::vector<std::string> mismatches;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const std::vector<double> want = run(calls[i]);
    for (std::size_t t = 0; t < kThreads; ++t) {
      for (std::size_t round = 0; round < kRounds; ++round) {
        const std::vector<double>& g = got[t][round * calls.size() + i];
        if (g.size() != want.size() || std::memcmp(g.data(), want.data(), want.size() * sizeof(double)) != 0) {
          mismatches.push_back(describe(calls[i]) + ", thread " + std::to_string(t) + ", round " +
                               std::to_string(round));
        }
      }
    }
  }
  EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " results differ, the first: " << mismatches.front();
}

}  // namespace
