#include "platform/memory_hint.h"

#include <sys/mman.h>
#include <unistd.h>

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

}  // namespace vectkit::internal
