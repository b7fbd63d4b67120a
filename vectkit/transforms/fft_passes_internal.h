// The package's complex transform of P >= 32 points (fft_passes.cpp), as the
// operations call it: arrays in, arrays out, through the calling thread's scratch.
#pragma once

#include <cstddef>

#include "vectkit/transforms/fft_plan_internal.h"
#include "vectkit/transforms/pass_attributes_internal.h"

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

// Forward transform of P >= 32 points from `in` to `out`, result times `scale` (the
// operations run the shorter lengths through their own kernels).
// bufs[b] = {re, im} are the two scratch buffers; `in` may be bufs[0] itself, any
// other input must not overlap them. With out == nullptr the result stays in a
// scratch buffer, whose index is returned; otherwise -1 is returned.
int fft_forward(const Plan& plan, const Stream& in, const Sink* out, double scale, double* const bufs[2][2]);

// Runs the P-point transform with the given sign from `in` (interleaved, gathered
// or b.buf[0]) to `out`, through the scratch b, result times `scale`; with
// out == nullptr the result stays in scratch, and the returned pair points at it
// (otherwise both are null). The inverse sign is had by exchanging re and im in
// `in`, `out` and the scratch, since DFT+(x) = swap(DFT-(swap(x))). Inline, so that
// each operation's call folds its own sign and sink.
VK_INLINE SplitResult run_complex(const Plan& p, const Buffers& b, int sign, const Stream& in, const Sink* out,
                                  double scale) {
  int at = -1;
  if (sign < 0) {
    at = fft_forward(p, in, out, scale, b.buf);
  } else {
    double* const swapped[2][2] = {{b.buf[0][1], b.buf[0][0]}, {b.buf[1][1], b.buf[1][0]}};
    const Stream sin = {in.im, in.re, in.stride};
    Sink sout;
    if (out != nullptr) sout = {out->im, out->re, out->stride};
    at = fft_forward(p, sin, out != nullptr ? &sout : nullptr, scale, swapped);
  }
  if (out != nullptr) return {nullptr, nullptr};
  return {b.buf[at][0], b.buf[at][1]};  // the scratch buffer fft_forward left it in
}

}  // namespace vectkit::internal
