// The package's complex transform of P >= 32 points (fft_passes.cpp), as the
// operations call it: arrays in, arrays out, through the calling thread's scratch.
#pragma once

#include <cstddef>

#include "vectkit/transforms/fft_plan_internal.h"

namespace vectkit::internal {

// Complex data as the passes see it: real and imaginary parts with an element
// stride (1 split, 2 interleaved; an interleaved stream with re = im + 1 is swapped;
// 0 the cosine transform's input from re to im, gathered by the first pass, or its
// output, scattered by the last).
struct Stream {
  const double* re;
  const double* im;
  std::size_t stride;
};
struct Sink {
  double* re;
  double* im;
  std::size_t stride;
};

// The split result of a transform left in scratch.
struct SplitResult {
  const double* re;
  const double* im;
};

// Runs the P-point transform with the given sign from `in` (interleaved, gathered
// or b.buf[0]) to `out`, through the scratch b, result times `scale`; with
// out == nullptr the result stays in scratch, and the returned pair points at it
// (otherwise both are null).
SplitResult run_complex(const Plan& p, const Buffers& b, int sign, const Stream& in, const Sink* out, double scale);

}  // namespace vectkit::internal
