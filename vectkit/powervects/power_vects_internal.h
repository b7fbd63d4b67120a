// Shared by the power-vector records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace vectkit {

namespace internal {

// One of a record's signed counts (sample_size, dim) as an unsigned loop bound; a
// negative count means none.
inline std::uint32_t loop_count(std::int32_t count) { return count > 0 ? static_cast<std::uint32_t>(count) : 0u; }

// The dim of a block of dim_y lines of dim_x values, or -1 for a shape no record
// can hold: a negative side, or a product past the 32-bit signed range that dim
// and the transforms' lengths live in (65536 x 65537 would wrap to 65536).
inline std::int32_t block_count(std::int32_t dim_x, std::int32_t dim_y) {
  if (dim_x < 0 || dim_y < 0) return -1;
  const std::int64_t n = static_cast<std::int64_t>(dim_x) * dim_y;
  return n > std::numeric_limits<std::int32_t>::max() ? -1 : static_cast<std::int32_t>(n);
}

// Elements a row's DCT touches from its vec in a record's shape (dim_x x dim_y
// blocks, or dim values where dim_x is 0); 0 where the driver refuses the lengths.
inline std::size_t dct_extent(std::int32_t dim, std::int32_t dim_x, std::int32_t dim_y) {
  if (dim_x != 0) {
    return dim_x > 0 && dim_y > 0 ? static_cast<std::size_t>(dim_x) * static_cast<std::size_t>(dim_y) : 0;
  }
  return dim > 0 ? static_cast<std::size_t>(dim) : 0;
}

// The sizing the four records share: a record R holds dim, dim_x and dim_y, and the
// matrix records sample_size. A shape is refused (false, the record untouched)
// before anything changes; a plain length clears the block sides.
template <class R>
bool size_vector(R& r, std::int32_t dim, std::int32_t dim_x, std::int32_t dim_y) {
  if (dim < 0) return false;
  r.dim = dim;
  r.dim_x = dim_x;
  r.dim_y = dim_y;
  r.vect.alloc(static_cast<std::uint32_t>(dim));
  return true;
}

template <class R>
bool size_matrix(R& r, std::int32_t dim, std::int32_t dim_x, std::int32_t dim_y, std::int32_t sample_size) {
  if (dim < 0 || sample_size < 0) return false;
  r.dim = dim;
  r.dim_x = dim_x;
  r.dim_y = dim_y;
  r.sample_size = sample_size;
  r.vects.size(static_cast<std::uint32_t>(dim), static_cast<std::uint32_t>(sample_size));
  return true;
}

// A DCT per element of its length, weighed against a multiplication when a row
// loop decides whether to split.
constexpr std::size_t kTransformCost = 10;

}  // namespace internal

}  // namespace vectkit
