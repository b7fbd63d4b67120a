// What each thread keeps for itself in the transforms: scratch that a thread grows
// for the lengths it runs, and the release of such state when the thread ends. The
// tables of a length are shared by all threads; only this is per thread.
#pragma once

#include <cstddef>

#include "vectkit/transforms/pass_attributes_internal.h"

namespace vectkit::internal {

// Calls release(state) when the calling thread ends (for the main thread, when the
// program exits). The release must leave the state as it was before its first use,
// since a destructor running later in the exit may still call a transform: that call
// then builds the state again, and it is left to the process's end.
void release_at_thread_exit(void (*release)(void*), void* state);

// One thread's scratch: `doubles` doubles at `data`, which starts on a cache line.
// Kept in a constant-initialised thread_local, so that reaching it costs no check.
struct ThreadScratch {
  double* data;
  std::size_t doubles;
};

// Replaces the thread's scratch by one of at least `doubles` doubles (the contents
// are not kept) and returns it. Out of line: it runs only when a thread first meets
// a length longer than any before.
VK_COLD double* grow_scratch(ThreadScratch& scratch, std::size_t doubles);

// At least `doubles` doubles of the calling thread's scratch.
VK_INLINE double* scratch_of(ThreadScratch& scratch, std::size_t doubles) {
  return doubles <= scratch.doubles ? scratch.data : grow_scratch(scratch, doubles);
}

}  // namespace vectkit::internal
