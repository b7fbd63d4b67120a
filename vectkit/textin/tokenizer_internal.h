// For the number readers: get_term without its heap copy. A number is read per
// element of every text file the toolkit loads, so the copy and its release would
// cost more than the conversion.
#pragma once

#include <cstddef>
#include <cstdio>

#include "vectkit/textin/tokenizer.h"

namespace vectkit {

namespace internal {

// The next term of `fp` into `buf`, which holds kTermMax + 1 units, as get_term
// reads it, and its length (units before the NUL) into `len`; false at end of
// input (`buf` and `len` then unchanged).
bool get_term_into(std::FILE* fp, char* buf, std::size_t& len);
bool get_term_into(std::FILE* fp, char* buf);

// The same for a caller that holds the stream (platform/stream_hold.h) across
// many terms, so that no term takes the stream's lock again.
bool get_term_held(std::FILE* fp, char* buf, std::size_t& len);

}  // namespace internal

}  // namespace vectkit
