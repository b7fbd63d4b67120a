// The thread count and the row splitting under every threaded row loop.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "vectkit/threads/thread_pool.h"
#include "vectkit/threads/thread_pool_internal.h"

using namespace vectkit;

namespace {

// Large enough to be split into as many runs as the rows allow.
constexpr std::size_t kBigJob = std::size_t{1} << 30;

// The runs a job was cut into, and the threads that ran them.
struct Record {
  std::mutex lock;
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  std::set<std::thread::id> threads;

  void add(std::size_t first, std::size_t last) {
    const std::lock_guard<std::mutex> hold(lock);
    runs.emplace_back(first, last);
    threads.insert(std::this_thread::get_id());
  }
};

// Each run takes a little while, so that idle workers get their share.
void slow_run(Record& r, std::size_t first, std::size_t last) {
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  r.add(first, last);
}

TEST(SetThreads, KeepsTheCountAndTakesZeroForEveryCore) {
  EXPECT_EQ(get_threads(), 1u);
  set_threads(3);
  EXPECT_EQ(get_threads(), 3u);
  set_threads(0);
  EXPECT_EQ(get_threads(), std::max(1u, std::thread::hardware_concurrency()));
  set_threads(1);
  EXPECT_EQ(get_threads(), 1u);
}

TEST(SplitRows, CoversEveryRowOnceInRunsOnTheGrain) {
  struct Case {
    std::size_t count;
    std::size_t grain;
    unsigned threads;
  };
  const Case kCases[] = {
      {1000, 1, 4},    {1003, 4, 6}, {7, 1, 15},  // fewer rows than runs
      {5, 4, 8},       {64, 64, 4},               // one grain: a single run
      {100000, 4, 15}, {0, 1, 4},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.count << " rows, grain " << c.grain << ", " << c.threads << " threads");
    set_threads(c.threads);
    Record r;
    internal::split_rows(c.count, kBigJob, c.grain, [&](std::size_t first, std::size_t last) { r.add(first, last); });
    std::sort(r.runs.begin(), r.runs.end());
    std::size_t next = 0;
    for (const auto& [first, last] : r.runs) {
      EXPECT_EQ(first, next);
      if (c.count != 0) {
        EXPECT_LT(first, last);
      }
      if (last != c.count) {
        EXPECT_EQ(last % c.grain, 0u);
      }
      next = last;
    }
    EXPECT_EQ(next, c.count);
  }
}

TEST(SplitRows, SharesALargeJobAmongAtMostTheCountOfThreads) {
  set_threads(4);
  const std::size_t before = internal::shared_jobs();
  Record r;
  internal::split_rows(64, kBigJob, 1, [&](std::size_t first, std::size_t last) { slow_run(r, first, last); });
  EXPECT_EQ(internal::shared_jobs(), before + 1);
  EXPECT_GT(r.threads.size(), 1u);
  EXPECT_LE(r.threads.size(), 4u);

  // Fewer threads after more: the workers already started beyond the new count
  // stay out of the job.
  set_threads(12);
  internal::split_rows(64, kBigJob, 1, [&](std::size_t first, std::size_t last) { slow_run(r, first, last); });
  set_threads(2);
  Record two;
  internal::split_rows(64, kBigJob, 1, [&](std::size_t first, std::size_t last) { slow_run(two, first, last); });
  EXPECT_LE(two.threads.size(), 2u);
}

TEST(SplitRows, KeepsSmallJobsAndOneThreadOnTheCaller) {
  struct Case {
    unsigned threads;
    std::size_t work;
  };
  const Case kCases[] = {{8, 1000}, {8, 40000}, {1, kBigJob}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.threads << " threads, work " << c.work);
    set_threads(c.threads);
    const std::size_t before = internal::shared_jobs();
    Record r;
    internal::split_rows(500, c.work, 1, [&](std::size_t first, std::size_t last) { slow_run(r, first, last); });
    ASSERT_EQ(r.runs.size(), 1u);
    EXPECT_EQ(r.runs[0], std::make_pair(std::size_t{0}, std::size_t{500}));
    EXPECT_EQ(*r.threads.begin(), std::this_thread::get_id());
    EXPECT_EQ(internal::shared_jobs(), before);
  }
}

TEST(SplitRows, RunsALoopInsideARowOnThatRowsThread) {
  set_threads(4);
  std::atomic<int> wrong{0};
  std::atomic<int> inner_runs{0};
  internal::split_rows(16, kBigJob, 1, [&](std::size_t, std::size_t) {
    const std::thread::id outer = std::this_thread::get_id();
    internal::split_rows(100, kBigJob, 1, [&](std::size_t first, std::size_t last) {
      inner_runs++;
      if (std::this_thread::get_id() != outer || first != 0 || last != 100) wrong++;
    });
  });
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_GT(inner_runs.load(), 0);
}

TEST(SplitRows, RethrowsARunsExceptionAfterEveryRunHasEnded) {
  set_threads(4);
  std::atomic<std::size_t> rows_seen{0};
  EXPECT_THROW(internal::split_rows(64, kBigJob, 1,
                                    [&](std::size_t first, std::size_t last) {
                                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                      rows_seen += last - first;
                                      if (first == 0) throw std::runtime_error("run 0");
                                    }),
               std::runtime_error);
  EXPECT_EQ(rows_seen.load(), 64u);
  // The pool is free again.
  Record r;
  internal::split_rows(64, kBigJob, 1, [&](std::size_t first, std::size_t last) { slow_run(r, first, last); });
  EXPECT_GT(r.threads.size(), 1u);
}

TEST(SplitRows, ServesSeveralCallingThreadsAtOnce) {
  set_threads(4);
  constexpr int kCallers = 4;
  constexpr int kJobs = 50;
  std::atomic<int> bad{0};
  std::vector<std::thread> callers;
  for (int t = 0; t < kCallers; t++) {
    callers.emplace_back([&] {
      for (int j = 0; j < kJobs; j++) {
        std::vector<std::atomic<int>> hits(997);
        internal::split_rows(hits.size(), kBigJob, 4, [&](std::size_t first, std::size_t last) {
          for (std::size_t i = first; i < last; i++) hits[i]++;
        });
        for (const auto& h : hits) {
          if (h.load() != 1) bad++;
        }
      }
    });
  }
  for (auto& c : callers) c.join();
  EXPECT_EQ(bad.load(), 0);
}

// A child forked after the workers started (gtest's fast death tests fork without
// exec) has none of them: its loops run on its one thread, and its exit does not
// wait for threads it does not have.
TEST(SplitRows, AForkedChildRunsItsLoopsAloneAndExits) {
  GTEST_FLAG_SET(death_test_style, "fast");
  set_threads(4);
  Record r;
  internal::split_rows(64, kBigJob, 1, [&](std::size_t first, std::size_t last) { slow_run(r, first, last); });
  ASSERT_GT(r.threads.size(), 1u);
  EXPECT_EXIT(
      {
        std::atomic<std::size_t> rows{0};
        internal::split_rows(64, kBigJob, 1, [&](std::size_t first, std::size_t last) { rows += last - first; });
        std::exit(rows.load() == 64 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
