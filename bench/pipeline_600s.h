// The 600 s power-vector pipeline, shared by powervects_bench and the numpy peer's
// entry points (pipeline_peer.cpp): 600 s of 16 kHz audio framed into 37 500 rows
// of 512 samples at a hop of 256, each row windowed (Hann), transformed (the
// orthonormal DCT), squared to power without its DC term and turned into
// logarithms with a floor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vectkit/containers/vects_d.h"
#include "vectkit/powervects/dct_power_vects.h"

namespace pipeline_600s {

using vectkit::DCTPowerVects;
using vectkit::Vect_d;
using vectkit::Vects_d;

constexpr std::int32_t kFrame = 512;
constexpr std::int32_t kHop = 256;
constexpr std::int32_t kFrames = 37500;
constexpr std::size_t kSamples = static_cast<std::size_t>(kFrames - 1) * kHop + kFrame;
// Below any power the audio reaches; only silence would be floored.
constexpr double kLogFloor = -80.0;

// A deterministic signal in (-0.5, 0.5) without zeros.
inline std::vector<double> audio(std::size_t n = kSamples) {
  std::vector<double> s(n);
  std::uint32_t state = 12345;
  for (double& x : s) {
    state = state * 1664525u + 1013904223u;
    x = (static_cast<double>(state >> 8) + 0.5) / 16777216.0 - 0.5;
  }
  return s;
}

// A matrix of views onto the samples, row i starting at i * hop: the rows overlap
// and own nothing. `views` holds the row records and outlives the matrix.
inline Vects_d frames(const double* samples, std::int32_t count, std::vector<Vect_d>& views) {
  views.assign(static_cast<std::size_t>(count), Vect_d());
  for (std::int32_t i = 0; i < count; i++) {
    views[static_cast<std::size_t>(i)].num = static_cast<std::uint32_t>(kFrame);
    // The views only read; Vect_d has no read-only form.
    views[static_cast<std::size_t>(i)].vec = const_cast<double*>(samples) + static_cast<std::size_t>(i) * kHop;
  }
  Vects_d m;
  m.rows = static_cast<std::uint32_t>(count);
  m.cols = static_cast<std::uint32_t>(kFrame);
  m.row = views.data();
  return m;
}

// A record of `count` frames with its window, ready for run().
inline void open(DCTPowerVects& p, std::int32_t count) {
  p.set_size(kFrame, count);
  p.window_alloc();
  p.window_hann();
}

// The frames into the record, then the steps; leaves the record in the power view.
inline void run(DCTPowerVects& p, Vects_d from) {
  p.vects.copy_from(from);
  p.window_dct_rows();
  p.to_power();
  p.log_floor(kLogFloor);
}

// Back to the plain view and released.
inline void close(DCTPowerVects& p) {
  p.restore_dc();
  p.window_dealloc();
  p.dealloc();
}

}  // namespace pipeline_600s
