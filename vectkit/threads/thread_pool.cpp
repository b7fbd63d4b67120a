// The threads behind set_threads: one small pool of std::jthreads, started on the
// first job that needs them and kept until the process ends. One job runs at a
// time; a job's caller works on it too, and a second caller that finds the pool
// busy (another thread's loop, or a loop inside a running row) runs its own job
// alone, which gives the same results.
#include "vectkit/threads/thread_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "vectkit/threads/thread_pool_internal.h"

namespace {

// ---- The count ----

std::atomic<unsigned> thread_count{1};

// More runs than threads, so that a thread held up on a shared machine leaves
// its later runs to the others instead of holding up the job. Measured on the
// 600 s pipeline at 15 threads, three alternating runs: 8.2 to 8.6 ms with 8 runs a
// thread, 8.8 to 9.3 ms with 4.
constexpr std::size_t kRunsPerThread = 8;

// Jobs the pool has taken (shared_jobs).
std::atomic<std::size_t> jobs_taken{0};

// True on a thread while it works on a job: a loop inside one of its rows stays
// on that thread (the caller holds the pool, and a second lock would be its own).
thread_local bool inside_job = false;

// ---- A job ----

struct Job {
  vectkit::internal::RowRange range;  // the caller's body
  void* context;                      // and its state
  std::size_t count;                  // rows in all
  std::size_t grain;                  // run boundaries fall on multiples of it
  std::size_t runs;                   // runs the rows are cut into
  std::size_t helpers = 0;            // workers that may join, set before it is published
  std::atomic<std::size_t> next{0};   // first run nobody has taken yet
  std::atomic<std::size_t> done{0};   // runs finished
  std::mutex error_lock;              // guards error
  std::exception_ptr error;           // the first exception a run threw

  // Rows of run r: the grain-sized units shared out evenly, the rows past the last
  // whole unit going to the last run.
  void run(std::size_t r) {
    const std::size_t units = (count + grain - 1) / grain;
    const std::size_t first = r * units / runs * grain;
    const std::size_t last = std::min(count, (r + 1) * units / runs * grain);
    if (first >= last) return;
    try {
      range(context, first, last);
    } catch (...) {
      const std::lock_guard<std::mutex> hold(error_lock);
      if (!error) error = std::current_exception();
    }
  }

  // Takes runs until none is left; true when this thread finished the last one.
  bool work() {
    inside_job = true;
    bool last = false;
    for (std::size_t r = next.fetch_add(1, std::memory_order_relaxed); r < runs;
         r = next.fetch_add(1, std::memory_order_relaxed)) {
      run(r);
      // Release: the run's rows (and an error) are seen by whoever sees the count.
      last = done.fetch_add(1, std::memory_order_acq_rel) + 1 == runs;
    }
    inside_job = false;
    return last;
  }

  bool finished() const { return done.load(std::memory_order_acquire) == runs; }
};

// ---- Waiting ----

// How long a worker that has finished its share keeps looking for the next job
// before it sleeps, and how long a caller whose own runs are done looks for the
// last run to end. A pipeline's loops follow one another within tens of
// microseconds, while waking a sleeping worker takes one futex call and several
// microseconds more for each worker already woken: 14 sleeping workers joined an
// empty job on 15 threads in 110 to 200 us, spinning ones in a few. Past the
// limit the threads sleep and cost nothing.
constexpr std::chrono::microseconds kSpinLimit{200};

// How long a caller waits for the job slot before it runs its job alone. Only a
// lock holder that does not exist (in a forked child) or a long preemption makes
// it wait at all.
constexpr std::chrono::milliseconds kSlotWaitLimit{50};

// One step of a wait loop: tells the core that this is a spin (on x86 it yields
// the pipeline to a sibling thread and saves power).
inline void spin_pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Spins until ready() is true or the limit has passed; true when it became true.
template <class Ready>
bool spin_until(Ready&& ready) {
  if (ready()) return true;
  const auto deadline = std::chrono::steady_clock::now() + kSpinLimit;
  for (;;) {
    for (int i = 0; i < 64; i++) {
      spin_pause();
      if (ready()) return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
  }
}

// ---- The pool ----

class Pool {
 public:
  Pool() = default;
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  ~Pool() = delete;  // see pool()

  // Runs `job` on the caller and up to `helpers` workers; false, having run
  // nothing, when another job holds the pool. The job is shared with the workers
  // that take it: one that wakes late may still look at it after every run has
  // finished and the caller has gone, and finds nothing left to take.
  bool run(const std::shared_ptr<Job>& job, std::size_t helpers) {
    const std::unique_lock<std::mutex> submit(submit_, std::try_to_lock);
    if (!submit.owns_lock()) return false;
    while (workers_.size() < helpers) {
      const std::size_t index = workers_.size();
      workers_.emplace_back([this, index] { serve(index); });
    }
    job->helpers = helpers;
    // The job before its number: a worker that sees the number finds the job.
    // Sleeping workers wait on the number itself (a futex).
    if (!publish(job)) return false;
    jobs_taken.fetch_add(1, std::memory_order_relaxed);
    generation_.fetch_add(1);
    generation_.notify_all();
    // The caller waits for the runs, not for the workers: a worker held up before
    // it took any run holds up nobody. The finished job stays in the slot until
    // the next one replaces it; a worker that finds it there finds no run to take.
    if (job->work() || spin_until([&job] { return job->finished(); })) return true;
    for (std::size_t d = job->done.load(std::memory_order_acquire); d != job->runs;
         d = job->done.load(std::memory_order_acquire)) {
      job->done.wait(d, std::memory_order_acquire);
    }
    return true;
  }

 private:
  // Worker `index` joins the jobs that ask for more than `index` helpers, so that
  // workers left from a larger count stay idle. The workers are never stopped:
  // the pool is never destroyed.
  void serve(std::size_t index) {
    std::uint32_t seen = 0;
    for (;;) {
      if (!spin_until([&] { return generation_.load() != seen; })) generation_.wait(seen);
      seen = generation_.load();
      // The job of that number or a later one: either way the runs it still has
      // are the ones to take.
      const std::shared_ptr<Job> job = current();
      if (job == nullptr || index >= job->helpers) continue;
      if (job->work()) job->done.notify_all();
    }
  }

  // ---- The job slot ----
  // A spin lock held only to copy or replace the pointer: the workers that see a
  // new job all take it at once, and a sleeping lock would queue them behind one
  // another's wake-ups. The caller gives up after a bounded wait and runs its job
  // alone: a child forked while a worker held the lock would otherwise wait for
  // a thread it does not have.

  // Puts `job` in the slot; false when the lock could not be had. Past the spin,
  // the caller yields its core to the holder, which may have been preempted on a
  // busy machine, before it gives up.
  bool publish(const std::shared_ptr<Job>& job) {
    const auto take = [this] { return !slot_busy_.test_and_set(std::memory_order_acquire); };
    if (!spin_until(take)) {
      const auto deadline = std::chrono::steady_clock::now() + kSlotWaitLimit;
      for (;;) {
        std::this_thread::yield();
        if (take()) break;
        if (std::chrono::steady_clock::now() >= deadline) return false;
      }
    }
    std::shared_ptr<Job> last = job;
    slot_.swap(last);
    slot_busy_.clear(std::memory_order_release);
    return true;  // the job before it is let go here, outside the lock
  }

  // The job in the slot, or null.
  std::shared_ptr<Job> current() {
    while (slot_busy_.test_and_set(std::memory_order_acquire)) spin_pause();
    std::shared_ptr<Job> job = slot_;
    slot_busy_.clear(std::memory_order_release);
    return job;
  }

  std::mutex submit_;                  // held by the one job running
  std::vector<std::jthread> workers_;  // started as the count asks; changed under submit_
  std::atomic_flag slot_busy_;         // guards slot_
  std::shared_ptr<Job> slot_;          // the job running or the last one run, or null
  // Bumped for each job, after the slot is set; 32 bits, the width a futex waits
  // on. It wraps, and only its changes matter.
  std::atomic<std::uint32_t> generation_{0};
};

// The pool is never destroyed: its threads are not joined at exit, so a loop run
// from a later static destructor still finds it, and a forked child that exits
// does not wait for threads it does not have (it runs its own jobs alone).
Pool& pool() {
  static Pool* const p = new Pool;
  return *p;
}

}  // namespace

namespace vectkit {

// ---- The count ----

void set_threads(unsigned n) {
  if (n == 0) n = std::max(1u, std::thread::hardware_concurrency());
  thread_count.store(n, std::memory_order_relaxed);
}

unsigned get_threads() { return thread_count.load(std::memory_order_relaxed); }

}  // namespace vectkit

namespace vectkit::internal {

// ---- Splitting a job ----

std::size_t shared_jobs() { return jobs_taken.load(std::memory_order_relaxed); }

void split_rows(std::size_t count, std::size_t work, std::size_t grain, RowRange range, void* context) {
  if (grain == 0) grain = 1;
  const std::size_t units = (count + grain - 1) / grain;
  const std::size_t threads = get_threads();
  const std::size_t runs = std::min({threads * kRunsPerThread, units, work / kMinRunWork});
  if (threads <= 1 || runs <= 1 || inside_job) {
    range(context, 0, count);
    return;
  }
  const auto job = std::make_shared<Job>();
  job->range = range;
  job->context = context;
  job->count = count;
  job->grain = grain;
  job->runs = runs;
  if (!pool().run(job, std::min(threads, runs) - 1)) {
    range(context, 0, count);
    return;
  }
  if (job->error) std::rethrow_exception(job->error);
}

}  // namespace vectkit::internal
