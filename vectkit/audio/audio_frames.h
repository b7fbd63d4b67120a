// Cutting a signal into the frames the power-vector records analyse: rows of
// `dim` samples, one every `hop` samples. Safe from several threads as long as
// each call fills its own record (a report's key wait reads the process's one
// standard input).
#pragma once

#include <cstdint>

#include "vectkit/containers/vect_d.h"
#include "vectkit/containers/vects_d.h"
#include "vectkit/powervects/dct_power_vects.h"

namespace vectkit {

// Number of frames of `dim` samples every `hop` samples in `n` samples: 0 when
// n < dim, else 1 + (n - dim) / hop. The last samples that do not fill a frame are
// left out. -1 when dim < 1, hop < 1 or the count passes what an int32_t holds.
std::int32_t frame_count(std::int64_t n, std::int32_t dim, std::int32_t hop);

// Sizes `out` as set_size(dim, frames) does (one-dimensional rows, storage held
// before not given back) and fills row r with samples.vec[r * hop .. r * hop +
// dim - 1]. Returns the frame count. A signal shorter than one frame gives 0 rows
// and no storage (sample_size 0, dim `dim`, vects.row null), which dealloc accepts.
// Refuses dim < 1, hop < 1, or a count or a matrix (frames x dim values) larger
// than the records or memory hold: reports through error_msg2 (one key wait),
// leaves `out` untouched and returns -1.
std::int32_t frame_audio(const Vect_d& samples, std::int32_t dim, std::int32_t hop, DCTPowerVects& out);

// The same into a matrix: out.size(dim, frames), row r as above; 0 frames give
// rows 0, cols `dim` and row null.
std::int32_t frame_audio(const Vect_d& samples, std::int32_t dim, std::int32_t hop, Vects_d& out);

}  // namespace vectkit
