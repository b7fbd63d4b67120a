// The butterflies both FFT engines share: the forward DFT of 2, 4 or 8 values in
// place, on doubles or on vector lanes, and the twiddle multiplication. Written
// once, so that both engines round the same way.
#pragma once

#include <cstddef>

#include "vectkit/transforms/pass_attributes_internal.h"
#include "vectkit/transforms/transform_constants_internal.h"

namespace vectkit::internal {

template <class T>
VK_INLINE void butterfly2(T* re, T* im) {
  const T ar = re[0], ai = im[0];
  re[0] = ar + re[1];
  im[0] = ai + im[1];
  re[1] = ar - re[1];
  im[1] = ai - im[1];
}

template <class T>
VK_INLINE void butterfly4(T& r0, T& i0, T& r1, T& i1, T& r2, T& i2, T& r3, T& i3) {
  const T t0r = r0 + r2, t0i = i0 + i2;
  const T t1r = r0 - r2, t1i = i0 - i2;
  const T t2r = r1 + r3, t2i = i1 + i3;
  const T t3r = r1 - r3, t3i = i1 - i3;
  r0 = t0r + t2r;
  i0 = t0i + t2i;
  r2 = t0r - t2r;
  i2 = t0i - t2i;
  // X1 = t1 - i t3, X3 = t1 + i t3.
  r1 = t1r + t3i;
  i1 = t1i - t3r;
  r3 = t1r - t3i;
  i3 = t1i + t3r;
}

template <class T>
VK_INLINE void butterfly4(T* re, T* im) {
  butterfly4(re[0], im[0], re[1], im[1], re[2], im[2], re[3], im[3]);
}

// Two 4-point DFTs of the even and odd inputs joined by W8^k = exp(-i pi k / 4).
template <class T>
VK_INLINE void butterfly8(T* re, T* im) {
  constexpr double h = kHalfRoot;
  T er[4] = {re[0], re[2], re[4], re[6]}, ei[4] = {im[0], im[2], im[4], im[6]};
  T orr[4] = {re[1], re[3], re[5], re[7]}, oi[4] = {im[1], im[3], im[5], im[7]};
  butterfly4(er, ei);
  butterfly4(orr, oi);
  // O1 *= (1 - i) h, O2 *= -i, O3 *= -(1 + i) h.
  const T o1r = h * (orr[1] + oi[1]), o1i = h * (oi[1] - orr[1]);
  const T o2r = oi[2], o2i = -orr[2];
  const T o3r = h * (oi[3] - orr[3]), o3i = -h * (oi[3] + orr[3]);
  re[0] = er[0] + orr[0];
  im[0] = ei[0] + oi[0];
  re[4] = er[0] - orr[0];
  im[4] = ei[0] - oi[0];
  re[1] = er[1] + o1r;
  im[1] = ei[1] + o1i;
  re[5] = er[1] - o1r;
  im[5] = ei[1] - o1i;
  re[2] = er[2] + o2r;
  im[2] = ei[2] + o2i;
  re[6] = er[2] - o2r;
  im[6] = ei[2] - o2i;
  re[3] = er[3] + o3r;
  im[3] = ei[3] + o3i;
  re[7] = er[3] - o3r;
  im[7] = ei[3] - o3i;
}

template <std::size_t R, class T>
VK_INLINE void butterfly(T* re, T* im) {
  if constexpr (R == 8) {
    butterfly8(re, im);
  } else if constexpr (R == 4) {
    butterfly4(re, im);
  } else {
    butterfly2(re, im);
  }
}

template <class T, class W>
VK_INLINE void twiddle(T& re, T& im, const W& wr, const W& wi) {
  const T r = re * wr - im * wi;
  im = re * wi + im * wr;
  re = r;
}

}  // namespace vectkit::internal
