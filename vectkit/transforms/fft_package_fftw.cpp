// The FFT package computed by FFTW3, selected with the CMake option VECTKIT_FFTW.
// FFTW's transforms differ from ours in sign, packing and scale; each operation
// below re-packs and rescales to our definitions:
//   complex_dft       = FFTW's DFT with the same sign, as it stands;
//   real_dft(+1)      = conjugate of FFTW's r2c (it uses exp(-i...)), packed;
//   real_dft(-1)      = half of FFTW's c2r of the conjugated spectrum;
//   cosine_transform  = half of REDFT10 (DCT-II), or half of REDFT01 (DCT-III) with
//                       the first input doubled.
// Plans are made with FFTW_MEASURE on aligned buffers of their own, once per length
// and kind, and kept for the life of the process, like the drivers' tables; all
// threads share them. FFTW's planner is for one thread at a time, so plans are made
// under a mutex and published through atomic pointers; running a plan on other
// arrays is safe from any thread. A call runs the plan on the caller's array when it
// is aligned as FFTW planned, and through the calling thread's scratch otherwise.
// The caller's work area only carries the marker; the table is not used.
#include "vectkit/transforms/fft_package.h"
#include "vectkit/transforms/fft_package_internal.h"

#include <fftw3.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <mutex>

#include "vectkit/transforms/thread_state_internal.h"

namespace vectkit {

namespace {

using std::size_t;

enum Kind { kDftForward, kDftBackward, kRealForward, kRealBackward, kDct2, kDct3, kKinds };

// One cached plan and the buffers it was planned on, which no call writes after.
struct Plan {
  fftw_plan plan;
  double* data;      // real or interleaved complex buffer the plan works in
  double* spectrum;  // half spectrum of the real plans (n/2 + 1 complex), else null
};

// Indexed by kind and by log2 of the length; lengths are powers of two below 2^31.
// An entry is published in `plans` once it is complete.
Plan entries[kKinds][32];
std::atomic<const Plan*> plans[kKinds][32];
std::mutex planner_mutex;  // held while FFTW plans

// The calling thread's copy of a plan's buffers: where unaligned calls run, and the
// real plans' spectrum.
constinit thread_local vectkit::internal::ThreadScratch fftw_scratch = {nullptr, 0};

// The calling thread's buffers for a plan of n values: `data` (2n doubles, room
// for a complex plan) and after it the spectrum of n/2 + 1 complex values. FFTW
// runs a plan on other arrays only with the alignment it was planned with; the
// scratch starts on a cache line and the spectrum on a multiple of 16 doubles.
struct Buffers {
  double* data;
  double* spectrum;
};

Buffers buffers_for(size_t n) {
  const size_t data = (2 * n + 15) & ~size_t{15};
  double* s = vectkit::internal::scratch_of(fftw_scratch, data + 2 * (n / 2 + 1));
  return {s, s + data};
}

int log2_of(size_t n) {
  int k = 0;
  while ((size_t{1} << k) < n) ++k;
  return k;
}

const Plan& build_plan(Kind kind, size_t n) {
  const std::lock_guard<std::mutex> hold(planner_mutex);
  const int order = log2_of(n);
  if (const Plan* built = plans[kind][order].load(std::memory_order_acquire)) return *built;
  Plan& p = entries[kind][order];
  const int len = static_cast<int>(n);
  switch (kind) {
    case kDftForward:
    case kDftBackward: {
      p.data = fftw_alloc_real(2 * n);
      fftw_complex* c = reinterpret_cast<fftw_complex*>(p.data);
      p.plan = fftw_plan_dft_1d(len, c, c, kind == kDftForward ? FFTW_FORWARD : FFTW_BACKWARD, FFTW_MEASURE);
      break;
    }
    case kRealForward:
    case kRealBackward: {
      p.data = fftw_alloc_real(n);
      p.spectrum = fftw_alloc_real(2 * (n / 2 + 1));
      fftw_complex* c = reinterpret_cast<fftw_complex*>(p.spectrum);
      p.plan = kind == kRealForward ? fftw_plan_dft_r2c_1d(len, p.data, c, FFTW_MEASURE)
                                    : fftw_plan_dft_c2r_1d(len, c, p.data, FFTW_MEASURE);
      break;
    }
    case kDct2:
    case kDct3:
      p.data = fftw_alloc_real(n);
      p.plan = fftw_plan_r2r_1d(len, p.data, p.data, kind == kDct2 ? FFTW_REDFT10 : FFTW_REDFT01, FFTW_MEASURE);
      break;
    case kKinds:
      break;
  }
  plans[kind][order].store(&p, std::memory_order_release);
  return p;
}

const Plan& plan_for(Kind kind, size_t n) {
  const Plan* p = plans[kind][log2_of(n)].load(std::memory_order_acquire);
  return p != nullptr ? *p : build_plan(kind, n);
}

// FFTW may only run a plan on another array with the alignment it was planned for.
bool aligned_like(double* a, double* planned) { return fftw_alignment_of(a) == fftw_alignment_of(planned); }

void scale_all(double* a, size_t count, double scale) {
  if (scale == 1.0) return;
  for (size_t i = 0; i < count; ++i) a[i] *= scale;
}

// The package's marker: the plans live here, so the work area only records that
// this length has been seen.
void mark(int* ip, int n) { ip[0] = n; }

}  // namespace

void vectkit::internal::complex_dft_scaled(int n2, int sign, double* a, int* ip, double*, double scale) {
  mark(ip, n2);
  const size_t points = static_cast<size_t>(n2) / 2;
  if (points >= 2) {
    const Plan& p = plan_for(sign < 0 ? kDftForward : kDftBackward, points);
    if (aligned_like(a, p.data)) {
      fftw_complex* c = reinterpret_cast<fftw_complex*>(a);
      fftw_execute_dft(p.plan, c, c);
    } else {
      double* data = buffers_for(points).data;
      std::memcpy(data, a, 2 * points * sizeof(double));
      fftw_complex* c = reinterpret_cast<fftw_complex*>(data);
      fftw_execute_dft(p.plan, c, c);
      std::memcpy(a, data, 2 * points * sizeof(double));
    }
  }
  scale_all(a, 2 * points, scale);
}

void vectkit::internal::real_dft_scaled(int n, int sign, double* a, int* ip, double*, double scale) {
  mark(ip, n);
  const size_t len = static_cast<size_t>(n);
  const size_t h = len / 2;
  if (sign > 0) {
    const Plan& p = plan_for(kRealForward, len);
    const Buffers b = buffers_for(len);
    fftw_complex* freq = reinterpret_cast<fftw_complex*>(b.spectrum);
    if (aligned_like(a, p.data)) {
      fftw_execute_dft_r2c(p.plan, a, freq);
    } else {
      std::memcpy(b.data, a, len * sizeof(double));
      fftw_execute_dft_r2c(p.plan, b.data, freq);
    }
    const double* f = b.spectrum;
    a[0] = scale * f[0];
    a[1] = scale * f[2 * h];
    for (size_t k = 1; k < h; ++k) {
      a[2 * k] = scale * f[2 * k];
      a[2 * k + 1] = -scale * f[2 * k + 1];
    }
  } else {
    const Plan& p = plan_for(kRealBackward, len);
    const Buffers b = buffers_for(len);
    double* f = b.spectrum;
    const double half = 0.5 * scale;
    f[0] = half * a[0];
    f[1] = 0.0;
    f[2 * h] = half * a[1];
    f[2 * h + 1] = 0.0;
    for (size_t k = 1; k < h; ++k) {
      f[2 * k] = half * a[2 * k];
      f[2 * k + 1] = -half * a[2 * k + 1];
    }
    fftw_complex* freq = reinterpret_cast<fftw_complex*>(b.spectrum);
    if (aligned_like(a, p.data)) {
      fftw_execute_dft_c2r(p.plan, freq, a);
    } else {
      fftw_execute_dft_c2r(p.plan, freq, b.data);
      std::memcpy(a, b.data, len * sizeof(double));
    }
  }
}

void vectkit::internal::cosine_transform_scaled(int n, int sign, double* a, int* ip, double*, double scale0,
                                                double scale) {
  mark(ip, n);
  const size_t len = static_cast<size_t>(n);
  const Plan& p = plan_for(sign < 0 ? kDct2 : kDct3, len);
  if (sign > 0) {
    // REDFT01 weights inputs 1..n-1 twice; halving them gives our DCT-III.
    a[0] *= scale0;
    scale_all(a + 1, len - 1, 0.5 * scale);
  }
  if (aligned_like(a, p.data)) {
    fftw_execute_r2r(p.plan, a, a);
  } else {
    double* data = buffers_for(len).data;
    std::memcpy(data, a, len * sizeof(double));
    fftw_execute_r2r(p.plan, data, data);
    std::memcpy(a, data, len * sizeof(double));
  }
  if (sign < 0) {
    // REDFT10 is twice our DCT-II.
    a[0] *= 0.5 * scale0;
    scale_all(a + 1, len - 1, 0.5 * scale);
  }
}

void complex_dft(int n2, int sign, double* a, int* ip, double* w) {
  vectkit::internal::complex_dft_scaled(n2, sign, a, ip, w, 1.0);
}

void real_dft(int n, int sign, double* a, int* ip, double* w) {
  vectkit::internal::real_dft_scaled(n, sign, a, ip, w, 1.0);
}

void cosine_transform(int n, int sign, double* a, int* ip, double* w) {
  vectkit::internal::cosine_transform_scaled(n, sign, a, ip, w, 1.0, 1.0);
}

// FFTW's plans run one transform at a time here; a batch is a loop over them.
void vectkit::internal::real_dft_batch(int n, int sign, double* a, std::size_t count, std::size_t dist,
                                       std::size_t stride, int* ip, double* w, double scale, double* line) {
  vectkit::internal::each_transform([&](double* x) { vectkit::internal::real_dft_scaled(n, sign, x, ip, w, scale); },
                                    static_cast<size_t>(n), a, 0, count, dist, stride, line);
}

void vectkit::internal::cosine_transform_batch(int n, int sign, double* a, std::size_t count, std::size_t dist,
                                               std::size_t stride, int* ip, double* w, double scale0, double scale,
                                               double* line) {
  vectkit::internal::each_transform(
      [&](double* x) { vectkit::internal::cosine_transform_scaled(n, sign, x, ip, w, scale0, scale); },
      static_cast<size_t>(n), a, 0, count, dist, stride, line);
}

}  // namespace vectkit
