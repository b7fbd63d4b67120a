// For the number readers: get_term without its heap copy. A number is read per
// element of every text file the toolkit loads, so the copy and its release would
// cost more than the conversion.
#pragma once

#include <cstdio>

#include "vectkit/textin/tokenizer.h"

namespace vectkit {

namespace internal {

// The next term of `fp` into `buf`, which holds kTermMax + 1 units, as get_term
// reads it; false at end of input (`buf` then unchanged).
bool get_term_into(std::FILE* fp, char* buf);

}  // namespace internal

}  // namespace vectkit
