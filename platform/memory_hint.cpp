#include "platform/memory_hint.h"

#include <sys/mman.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdint>

namespace vectkit::internal {

void hint_large_block(void* block, std::size_t size) {
#ifdef MADV_HUGEPAGE
  const long page = ::sysconf(_SC_PAGESIZE);
  if (page <= 0 || block == nullptr) return;
  // The whole pages inside the block, found as offsets from its start so that the
  // pointer handed on is derived from the block itself.
  const auto mask = static_cast<std::uintptr_t>(page) - 1;
  const auto at = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t begin = ((at + mask) & ~mask) - at;
  const std::uintptr_t end = ((at + size) & ~mask) - at;
  if (end > begin) ::madvise(static_cast<char*>(block) + begin, end - begin, MADV_HUGEPAGE);
#else
  (void)block;
  (void)size;
#endif
}

void keep_freed_blocks() {
#ifdef __GLIBC__
  // 32 MiB is the largest threshold glibc accepts for blocks from a thread's own
  // heap (half its 64 MiB heaps); setting it also stops the threshold's drift.
  (void)::mallopt(M_MMAP_THRESHOLD, 32 << 20);
  (void)::mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
}

}  // namespace vectkit::internal
