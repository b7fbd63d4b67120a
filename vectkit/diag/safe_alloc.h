// Heap calls whose callers never test for null. Blocks from both are given back
// with std::free.
//
// Threads: safe from any thread. The exit on an exhausted heap ends the whole
// process.
#pragma once

#include <cstdint>

namespace vectkit {

// A new, uninitialised block of `size` bytes; never null. When the heap cannot
// grant it (a negative size can never be granted) the report
// "alloc : out of memory!!!" is made, "Hit any key." follows on standard error,
// and after one more key the process ends with status -1.
void* safe_alloc(std::int32_t size);

// `block` resized to `size` bytes, contents kept up to the smaller size; a null
// `block` is a fresh allocation. On failure the report is made and null returned,
// and `block` is untouched and still the caller's. A negative size is reported as
// a bad size first, then fails like any other. A size of 0 gives a valid block of
// its own (at least one byte) rather than freeing `block`, so null always means
// failure and never a block freed behind the caller's back.
void* safe_realloc(void* block, std::int32_t size);

}  // namespace vectkit
