// Stand-in for nothing on the toolkit's first platform, where large blocks come
// from the heap as they are: a hint that a large block will be walked end to end,
// so that the kernel may back it with huge pages and take one fault per 2 MiB
// instead of one per 4 KiB page. A hint only: when it is refused nothing changes,
// and nothing is reported.
#pragma once

#include <cstddef>

namespace vectkit::internal {

// Asks for huge pages over the whole pages inside [block, block + size).
void hint_large_block(void* block, std::size_t size);

// For a program that allocates and frees blocks of the same large sizes over and
// over from several threads (a matrix per file): blocks up to 32 MiB come from
// the allocator's heaps instead of a mapping of their own, and freed memory is
// kept for the next block rather than handed back. Each block handed back to the
// kernel and mapped again costs a page fault per page, taken under the lock of the
// whole address space that every other thread's faults wait on. Call before
// threads start; the process keeps its peak memory afterwards. Glibc's malloc
// here; elsewhere nothing happens.
void keep_freed_blocks();

}  // namespace vectkit::internal
