// Element storage of the containers, obtained with the array form of new as their
// contracts state, with large blocks hinted for huge pages.
#pragma once

#include <cstddef>

#include "platform/memory_hint.h"

namespace vectkit::internal {

// From one huge page (2 MiB) on, a block is hinted: the row loops walk it end to
// end, and fresh storage then takes one page fault per 2 MiB instead of one per
// 4 KiB. A 600 s record of 16 kHz frames (154 MB) spent about 45 % of its
// one-thread pipeline time in those faults without the hint.
constexpr std::size_t kLargeBlockBytes = std::size_t{2} << 20;

// new T[n], hinted when large. For element types that new leaves uninitialised
// (double, int): their pages are not touched before the hint.
template <class T>
T* new_elements(std::size_t n) {
  T* block = new T[n];
  if (n >= kLargeBlockBytes / sizeof(T)) hint_large_block(block, n * sizeof(T));
  return block;
}

}  // namespace vectkit::internal
