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

}  // namespace vectkit::internal
