// The drivers' table caches: a call whose length matches the cache allocates nothing;
// a change of length allocates new tables; each thread has caches of its own. Allocations are counted by replacing the
// global operator new (all forms the drivers can reach) in this test program and, in
// builds without a sanitizer, by also interposing glibc's malloc family, which
// catches what an FFT backend allocates outside operator new.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "vectkit/transforms/dct.h"
#include "vectkit/transforms/fft.h"

#include "transform_reference.h"

using namespace vectkit;

namespace {
std::atomic<std::size_t> allocations{0};  // calls into any counted allocator so far
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Out of line: inlined into a caller whose operator new is a call, GCC would see
// free() taking what operator new returned and warn of a mismatch.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VECTKIT_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VECTKIT_TEST_SANITIZED 1
#endif
#endif

#if !defined(VECTKIT_TEST_SANITIZED) && defined(__GLIBC__)
// glibc lets a program replace malloc; these forward to glibc's own allocator.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void* malloc(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  void* p = __libc_memalign(align, size);
  if (p == nullptr) return 12;  // ENOMEM
  *out = p;
  return 0;
}
}
#endif

namespace {

// Allocations made while running `call`.
template <class Call>
std::size_t allocations_during(Call call) {
  const std::size_t before = allocations;
  call();
  return allocations - before;
}

}  // namespace

TEST(TableCacheTest, CallsWithTheCachedLengthDoNotAllocate) {
  using Driver = int (*)(int, double*, double*, int);
  struct Case {
    const char* name;
    Driver driver;
    int n;                // length argument
    std::size_t doubles;  // array size it needs
  };
  // The short lengths written out (8), the two-pass complex transforms (16, 32),
  // the general passes (1024), the padded scratch of long ones (8192) and lengths
  // whose tables and scratch run past the first cache levels (65536).
  const Case kCases[] = {
      {"dct", dct, 8, 8},           {"dct", dct, 16, 16},       {"dct", dct, 1024, 1024},
      {"dct", dct, 8192, 8192},     {"dct", dct, 65536, 65536}, {"rfft", rfft, 8, 8},
      {"rfft", rfft, 32, 32},       {"rfft", rfft, 1024, 1024}, {"rfft", rfft, 16384, 16384},
      {"rfft", rfft, 65536, 65536}, {"cfft", cfft, 8, 16},      {"cfft", cfft, 16, 32},
      {"cfft", cfft, 512, 1024},    {"cfft", cfft, 4096, 8192}, {"cfft", cfft, 65536, 131072},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.name << " " << c.n);
    std::vector<double> a = transform_ref::random_values(c.doubles, 3);
    std::vector<double> b(c.doubles, 0.0);
    c.driver(1, a.data(), a.data(), 4);  // whatever an earlier test in this process left cached
    EXPECT_GT(allocations_during([&] { c.driver(1, a.data(), a.data(), c.n); }), 0u)
        << "first call of a length builds the tables";
    for (int dir : {1, -1}) {
      EXPECT_EQ(allocations_during([&] { c.driver(dir, a.data(), a.data(), c.n); }), 0u) << dir;
      EXPECT_EQ(allocations_during([&] { c.driver(dir, a.data(), b.data(), c.n); }), 0u) << dir;
    }
  }
}

TEST(TableCacheTest, EachChangeOfLengthRebuilds) {
  std::vector<double> a = transform_ref::random_values(16, 4);
  dct(1, a.data(), a.data(), 4);  // whatever an earlier test in this process left cached
  // 8, 16, 8: three rebuilds; repeating a length costs nothing.
  EXPECT_GT(allocations_during([&] { dct(1, a.data(), a.data(), 8); }), 0u);
  EXPECT_EQ(allocations_during([&] { dct(1, a.data(), a.data(), 8); }), 0u);
  EXPECT_GT(allocations_during([&] { dct(1, a.data(), a.data(), 16); }), 0u);
  EXPECT_GT(allocations_during([&] { dct(1, a.data(), a.data(), 8); }), 0u);
  // The three caches are separate: an rfft does not evict the DCT tables.
  rfft(1, a.data(), a.data(), 16);
  EXPECT_EQ(allocations_during([&] { dct(-1, a.data(), a.data(), 8); }), 0u);
}

TEST(TableCacheTest, EarlyReturnsLeaveTheCacheAlone) {
  std::vector<double> a = transform_ref::random_values(16, 5);
  dct(1, a.data(), a.data(), 16);
  // None of these reaches the cache, so the next 16-point call still hits it.
  dct(0, a.data(), a.data(), 8);
  dct(2, a.data(), a.data(), 8);
  dct(1, a.data(), a.data(), 0);
  EXPECT_EQ(allocations_during([&] { dct(1, a.data(), a.data(), 16); }), 0u);
}

// Lengths that are not powers of two keep a plan each (a few at once): after the
// first call of a length, calls on it allocate nothing in either direction, in
// place or not, also when they alternate with the other stored lengths. The table
// has mixed-radix lengths even and odd, an odd length with coprime factors,
// lengths through Bluestein's convolution (1022 = 2 * 7 * 73, the prime 4099) and
// a short one run as a matrix product (31), which needs no scratch.
TEST(TableCacheTest, OtherDctLengthsAllocateOnlyOnTheirFirstCall) {
  const int kLengths[] = {63, 100, 1000, 1023, 4095, 1022, 4099, 31};
  std::vector<double> a = transform_ref::random_values(4099, 6);
  std::vector<double> b(4099, 0.0);
  for (int n : kLengths) dct(1, a.data(), a.data(), n);
  for (int n : kLengths) {
    SCOPED_TRACE(n);
    for (int dir : {1, -1}) {
      EXPECT_EQ(allocations_during([&] { dct(dir, a.data(), a.data(), n); }), 0u) << dir;
      EXPECT_EQ(allocations_during([&] { dct(dir, a.data(), b.data(), n); }), 0u) << dir;
    }
  }
  EXPECT_EQ(allocations_during([&] {
              for (int round = 0; round < 3; ++round)
                for (int n : kLengths) dct(round % 2 == 0 ? 1 : -1, a.data(), a.data(), n);
            }),
            0u);
  // The power-of-two cache is separate: a call there does not drop these plans.
  dct(1, a.data(), a.data(), 64);
  EXPECT_EQ(allocations_during([&] { dct(1, a.data(), a.data(), 1023); }), 0u);
  // The other routes of a prime factor above 31, whose convolutions run on the
  // package's own store and scratch: the direct DFT (37, and 111 = 3 * 37 in
  // batches) and Rader's convolution on the package (257, 514).
  const int kPrimeRoutes[] = {37, 111, 257, 514};
  for (int n : kPrimeRoutes) dct(1, a.data(), a.data(), n);
  for (int n : kPrimeRoutes) {
    SCOPED_TRACE(n);
    for (int dir : {1, -1}) {
      EXPECT_EQ(allocations_during([&] { dct(dir, a.data(), b.data(), n); }), 0u) << dir;
    }
  }
}

TEST(TableCacheTest, TwoDimensionalDriversAllocateNothingOnARepeatedShape) {
  using Driver2d = int (*)(int, double*, double*, int, int);
  struct Case {
    const char* name;
    Driver2d driver;
    int cols, rows;
  };
  // Square blocks keep one cached length; short lines run four at a time through
  // the package's matrices, long ones one by one. The scratch line is the
  // thread's, kept from the first call.
  const Case kCases[] = {
      {"dct2d", dct2d, 8, 8},     {"dct2d", dct2d, 64, 64},     {"dct2d", dct2d, 512, 512},
      {"rfft2d", rfft2d, 16, 16}, {"rfft2d", rfft2d, 128, 128}, {"rfft2d", rfft2d, 512, 512},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.name << " " << c.cols << " x " << c.rows);
    std::vector<double> a = transform_ref::random_values(static_cast<std::size_t>(c.cols * c.rows), 6);
    c.driver(1, a.data(), a.data(), c.cols, c.rows);
    c.driver(-1, a.data(), a.data(), c.cols, c.rows);
    for (int dir : {1, -1}) {
      EXPECT_EQ(allocations_during([&] { c.driver(dir, a.data(), a.data(), c.cols, c.rows); }), 0u) << dir;
    }
  }
}

// A second thread has caches and scratch of its own over the tables the first one
// built: its first call of a length pays for them, its later calls on that length
// allocate nothing, in either direction, and neither do the first thread's calls
// once it runs again.
TEST(TableCacheTest, EachThreadPaysOnceForALengthAndThenAllocatesNothing) {
  using Driver = int (*)(int, double*, double*, int);
  struct Case {
    const char* name;
    Driver driver;
    int n;
    std::size_t doubles;
  };
  // One power of two per driver (a cache holds one length), the padded scratch of
  // long ones (rfft 8192), and other DCT lengths mixed radix and Bluestein.
  const Case kCases[] = {
      {"dct", dct, 1024, 1024},   {"dct", dct, 1023, 1023},  {"dct", dct, 4099, 4099},
      {"rfft", rfft, 8192, 8192}, {"cfft", cfft, 512, 1024},
  };
  std::vector<double> a = transform_ref::random_values(16384, 7);
  for (const auto& c : kCases) {
    c.driver(1, a.data(), a.data(), c.n);
    c.driver(-1, a.data(), a.data(), c.n);
  }
  std::thread second([&] {
    std::vector<double> b(16384, 0.0);
    for (const auto& c : kCases) {
      SCOPED_TRACE(::testing::Message() << "second thread, " << c.name << " " << c.n);
      EXPECT_GT(allocations_during([&] { c.driver(1, b.data(), b.data(), c.n); }), 0u);
      for (int dir : {1, -1}) {
        EXPECT_EQ(allocations_during([&] { c.driver(dir, b.data(), b.data(), c.n); }), 0u) << dir;
      }
    }
  });
  second.join();
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "first thread, " << c.name << " " << c.n);
    for (int dir : {1, -1}) {
      EXPECT_EQ(allocations_during([&] { c.driver(dir, a.data(), a.data(), c.n); }), 0u) << dir;
    }
  }
}
