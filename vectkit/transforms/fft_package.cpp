// Our FFT package: the three operations on the caller's array. The complex
// transform is a split-format Stockham FFT of radix-8 passes (fft_passes.cpp); the
// real DFT and the cosine transforms are a complex transform of half their length
// plus one O(n) pass before or after it (fft_real_passes.cpp). The shortest lengths
// have kernels of their own (fft_short_kernels.cpp), where the general machinery
// would cost more than the arithmetic.
//
// Everything a length needs (the plan of passes, its twiddles, the real and cosine
// twiddles) lives in the package's store (fft_plan.cpp), one entry per power of
// two, built on the first call of that length and kept for the life of the process;
// all threads share it. Only the scratch the passes write is per thread. The
// caller's work area only carries the marker (ip[0], the length last seen); the
// caller's table is not used. So a call reads and writes nothing of the caller's
// but ip[0] and its array, and a length seen before (in the calling thread, for its
// scratch) allocates nothing.
#include "vectkit/transforms/fft_package.h"

#include <cstddef>

#include "vectkit/transforms/fft_package_internal.h"
#include "vectkit/transforms/fft_passes_internal.h"
#include "vectkit/transforms/fft_plan_internal.h"
#include "vectkit/transforms/fft_real_passes_internal.h"
#include "vectkit/transforms/fft_short_kernels_internal.h"
#include "vectkit/transforms/transform_constants_internal.h"

namespace vectkit {

namespace {

using std::size_t;
using namespace vectkit::internal;

// From this length on the cosine transform's first pass gathers a itself, one sweep
// of the data fewer. Below, where everything stays in L1, its four 16-byte loads
// per vector (against one whole one) measured slower than the separate gather.
constexpr size_t kGatherFrom = 2048;

// From this length on the inverse cosine transform's last pass scatters to a itself
// (equal below, down to 128, as measured; the shorter lengths keep the separate
// pass).
constexpr size_t kScatterFrom = 1024;

// The real DFT of N = 2, 4 or 8 values. rfft's scales, 2/N forward and 1 inverse,
// run as constants: at these lengths the transform is a few additions deep, and a
// multiplication by a factor of 1 on its path is a fifth of its time.
template <size_t N>
VK_INLINE void real_dft_written_out(int sign, double* a, double scale) {
  if constexpr (N == 2) {
    const double x0 = a[0], x1 = a[1];
    const double f = sign > 0 ? scale : 0.5 * scale;
    a[0] = f * (x0 + x1);
    a[1] = f * (x0 - x1);
  } else if constexpr (N == 4) {
    real_dft4(sign, a, scale);
  } else {
    real_dft8(sign, a, scale);
  }
}

template <size_t N>
VK_INLINE void tiny_real_dft(int sign, double* a, double scale) {
  if (sign > 0 && scale == 2.0 / N) {
    real_dft_written_out<N>(+1, a, 2.0 / N);
  } else if (sign < 0 && scale == 1.0) {
    real_dft_written_out<N>(-1, a, 1.0);
  } else {
    real_dft_written_out<N>(sign, a, scale);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// The three operations, in their scaled forms; the public ones scale by 1. Each
// marks the work area with its length; the store is looked up on every call (a
// shift and a test), so a cleared marker costs nothing more than a mark.

namespace internal {

void complex_dft_scaled(int n2, int sign, double* a, int* ip, double*, double scale) {
  ip[0] = n2;
  const size_t points = static_cast<size_t>(n2) / 2;
  // Up to 64 points the transform is written out and runs on the caller's array:
  // 2 and 4 points as one butterfly (the inverse sign by exchanging re and im, as
  // in run_complex), 8 to 64 in vector pairs; one point is its own transform.
  switch (points) {
    case 1:
      a[0] *= scale;
      a[1] *= scale;
      return;
    case 2:
      sign < 0 ? single_pass<2>(a, a + 1, 2, a, a + 1, 2, scale) : single_pass<2>(a + 1, a, 2, a + 1, a, 2, scale);
      return;
    case 4:
      sign < 0 ? single_pass<4>(a, a + 1, 2, a, a + 1, 2, scale) : single_pass<4>(a + 1, a, 2, a + 1, a, 2, scale);
      return;
    case 8:
      short_fft8(sign, a, scale);
      return;
    case 16:
      short_fft16(sign, a, scale);
      return;
    case 32:
      short_fft32(sign, a, scale);
      return;
    case 64:
      short_fft64(sign, a, scale);
      return;
    default:
      break;
  }
  const Plan& p = plan_for(points);
  const Sink out = {a, a + 1, 2};
  run_complex(p, scratch_for(p), sign, Stream{a, a + 1, 2}, &out, scale);
}

void real_dft_scaled(int n, int sign, double* a, int* ip, double*, double scale) {
  ip[0] = n;
  const size_t len = static_cast<size_t>(n);
  if (len == 2) {
    tiny_real_dft<2>(sign, a, scale);
    return;
  }
  if (len == 4) {
    tiny_real_dft<4>(sign, a, scale);
    return;
  }
  if (len == 8) {
    tiny_real_dft<8>(sign, a, scale);
    return;
  }
  if (len <= 64) {
    real_dft_short(len, sign, a, scale);
    return;
  }
  const RealPlan r = real_plan_for(len, false);
  const Buffers b = scratch_for(r.plan);
  if (sign > 0) {
    const SplitResult z = run_complex(r.plan, b, +1, Stream{a, a + 1, 2}, nullptr, 1.0);
    real_forward_post(len, z.re, z.im, r.real_tw, a, scale);
  } else {
    real_inverse_pre(len, a, r.real_tw, b.buf[0][0], b.buf[0][1]);
    const Sink out = {a, a + 1, 2};
    run_complex(r.plan, b, -1, Stream{b.buf[0][0], b.buf[0][1], 1}, &out, scale);
  }
}

void cosine_transform_scaled(int n, int sign, double* a, int* ip, double*, double scale0, double scale) {
  ip[0] = n;
  const size_t len = static_cast<size_t>(n);
  if (len == 2) {
    // Too short for the reordering; cos(pi/4) is the only non-trivial factor.
    if (sign < 0) {
      const double x0 = a[0], x1 = a[1];
      a[0] = scale0 * (x0 + x1);
      a[1] = scale * kHalfRoot * (x0 - x1);
    } else {
      const double x0 = scale0 * a[0], x1 = scale * a[1];
      a[0] = x0 + kHalfRoot * x1;
      a[1] = x0 - kHalfRoot * x1;
    }
    return;
  }
  if (len == 4) {
    cosine4(sign, a, scale0, scale);
    return;
  }
  if (len == 8) {
    cosine8(sign, a, scale0, scale);
    return;
  }
  if (len == 16) {
    cosine16(sign, a, scale0, scale);
    return;
  }
  if (len == 32) {
    cosine32(sign, a, scale0, scale);
    return;
  }
  const RealPlan r = real_plan_for(len, true);
  const Plan& p = r.plan;
  const Buffers b = scratch_for(p);
  const Stream gathered = {b.buf[0][0], b.buf[0][1], 1};
  if (sign < 0) {
    SplitResult z;
    if (len >= kGatherFrom) {
      z = run_complex(p, b, -1, Stream{a, a + len, 0}, nullptr, 1.0);
    } else {
      dct2_pre(len, a, b.buf[0][0], b.buf[0][1]);
      z = run_complex(p, b, -1, gathered, nullptr, 1.0);
    }
    dct2_post(len, z.re, z.im, r.real_tw, r.shift_tw, a, scale0, scale);
  } else {
    dct3_pre(len, a, r.real_tw, r.shift_tw, b.buf[0][0], b.buf[0][1], scale0, scale);
    if (len >= kScatterFrom) {
      const Sink scattered = {a, a + len, 0};
      run_complex(p, b, +1, gathered, &scattered, 1.0);
    } else {
      const SplitResult z = run_complex(p, b, +1, gathered, nullptr, 1.0);
      dct3_post(len, z.re, z.im, a);
    }
  }
}

}  // namespace internal

void complex_dft(int n2, int sign, double* a, int* ip, double* w) {
  internal::complex_dft_scaled(n2, sign, a, ip, w, 1.0);
}

void real_dft(int n, int sign, double* a, int* ip, double* w) { internal::real_dft_scaled(n, sign, a, ip, w, 1.0); }

void cosine_transform(int n, int sign, double* a, int* ip, double* w) {
  internal::cosine_transform_scaled(n, sign, a, ip, w, 1.0, 1.0);
}

}  // namespace vectkit
