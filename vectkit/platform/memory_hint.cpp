/*
 * Asks the kernel to back a block with huge pages, and does nothing where MADV_HUGEPAGE is not
 * defined.
 */
#include "vectkit/platform/memory_hint.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace vectkit::internal {

void hint_large_block(void* block, std::size_t size) {
#ifdef MADV_HUGEPAGE
  const long page = ::sysconf(_SC_PAGESIZE);
  if (page <= 0 || block == nullptr) return;
  const auto mask = static_cast<std::uintptr_t>(page) - 1;
  // Only whole pages inside the block are advised: with 4096-byte pages, 10000 bytes at address
  // 5000 give 8192 to 12288.
  const auto begin = (reinterpret_cast<std::uintptr_t>(block) + mask) & ~mask;
  const auto end = (reinterpret_cast<std::uintptr_t>(block) + size) & ~mask;
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)block;
  (void)size;
#endif
}

}  // namespace vectkit::internal
