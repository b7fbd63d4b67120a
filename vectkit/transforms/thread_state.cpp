#include "vectkit/transforms/thread_state_internal.h"

#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "platform/memory_hint.h"

namespace vectkit::internal {

namespace {

// The releases a thread has registered, run by the destructor of a thread_local.
struct ThreadReleases {
  std::vector<std::pair<void (*)(void*), void*>> calls;
  ~ThreadReleases() {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) it->first(it->second);
    calls.clear();
  }
};

// Set once a thread's releases have run: what it builds after that (a transform in
// a later destructor) is not registered again, since the list is gone.
thread_local bool releases_done = false;

struct ReleasesGuard {
  ThreadReleases releases;
  ~ReleasesGuard() { releases_done = true; }
};

// Scratch from this size on gets whole 2 MiB blocks, hinted for huge pages: the
// passes walk it in strides, and on 4 KiB pages a long transform's scratch and
// tables overflow the TLB. Below, it fits the first cache levels anyway.
constexpr std::size_t kHugeScratchBytes = std::size_t{1} << 20;
constexpr std::size_t kHugeBlock = std::size_t{2} << 20;
constexpr std::size_t kCacheLine = 64;

void release_scratch(void* state) {
  auto& scratch = *static_cast<ThreadScratch*>(state);
  std::free(scratch.data);
  scratch = {nullptr, 0};
}

}  // namespace

void release_at_thread_exit(void (*release)(void*), void* state) {
  if (releases_done) return;
  thread_local ReleasesGuard guard;
  guard.releases.calls.emplace_back(release, state);
}

double* grow_scratch(ThreadScratch& scratch, std::size_t doubles) {
  std::size_t bytes = (doubles * sizeof(double) + kCacheLine - 1) / kCacheLine * kCacheLine;
  const bool huge = bytes >= kHugeScratchBytes;
  if (huge) bytes = (bytes + kHugeBlock - 1) / kHugeBlock * kHugeBlock;
  void* block = std::aligned_alloc(huge ? kHugeBlock : kCacheLine, bytes);
  if (block == nullptr) throw std::bad_alloc();
  if (huge) hint_large_block(block, bytes);
  const bool first = scratch.data == nullptr;
  std::free(scratch.data);
  scratch = {static_cast<double*>(block), bytes / sizeof(double)};
  if (first) release_at_thread_exit(release_scratch, &scratch);
  return scratch.data;
}

}  // namespace vectkit::internal
