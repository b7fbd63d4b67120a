// Shared by the power-vector records.
#pragma once

#include <cstdint>

namespace vectkit {

namespace internal {

// One of a record's signed counts (sample_size, dim) as an unsigned loop bound; a
// negative count means none.
inline std::uint32_t loop_count(std::int32_t count) { return count > 0 ? static_cast<std::uint32_t>(count) : 0u; }

}  // namespace internal

}  // namespace vectkit
