// Entry points for bench/pipeline_numpy.py, which loads this module with ctypes
// and times the 600 s pipeline (pipeline_600s.h) against the same steps in numpy
// and scipy, alternating in one process.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pipeline_600s.h"
#include "vectkit/threads/thread_pool.h"

using namespace vectkit;

namespace {

// The record kept between calls of vk_pipeline_reused, sized on the first.
DCTPowerVects kept;
bool kept_open = false;

// The power values of the record (in the power view), row after row, into out.
void copy_out(const DCTPowerVects& p, double* out) {
  const std::size_t d = static_cast<std::size_t>(p.dim);
  for (std::int32_t i = 0; i < p.sample_size; i++) {
    const double* r = p.vects.row[i].vec;
    for (std::size_t j = 0; j < d; j++) out[static_cast<std::size_t>(i) * d + j] = r[j];
  }
}

double run_into(DCTPowerVects& p, const double* samples, double* out) {
  std::vector<Vect_d> views;
  pipeline_600s::run(p, pipeline_600s::frames(samples, pipeline_600s::kFrames, views));
  if (out != nullptr) copy_out(p, out);
  return p.vects.row[0].vec[0];
}

}  // namespace

// What the Python side declares with ctypes.
extern "C" {
void vk_pipeline_sizes(std::uint64_t* sizes);
void vk_pipeline_inputs(double* samples, double* window);
double vk_pipeline_fresh(const double* samples, unsigned threads, double* out);
double vk_pipeline_reused(const double* samples, unsigned threads, double* out);
}

extern "C" {

// The pipeline's sizes: samples in, frames, frame length, values per result row.
void vk_pipeline_sizes(std::uint64_t* sizes) {
  sizes[0] = pipeline_600s::kSamples;
  sizes[1] = pipeline_600s::kFrames;
  sizes[2] = pipeline_600s::kFrame;
  sizes[3] = pipeline_600s::kFrame - 1;
}

// The benchmark's audio (kSamples doubles) and the record's window (kFrame).
void vk_pipeline_inputs(double* samples, double* window) {
  const std::vector<double> s = pipeline_600s::audio();
  for (std::size_t i = 0; i < s.size(); i++) samples[i] = s[i];
  vectkit::Window_d w;
  w.alloc(pipeline_600s::kFrame);
  w.hann(pipeline_600s::kFrame);
  for (std::uint32_t i = 0; i < w.num; i++) window[i] = w.vec[i];
  w.dealloc();
}

// The pipeline into a fresh record on `threads` threads, given back before
// returning; with `out` not null the results are copied there first (kFrames x
// kFrame - 1 natural logs). Returns the first result.
double vk_pipeline_fresh(const double* samples, unsigned threads, double* out) {
  set_threads(threads);
  DCTPowerVects p;
  pipeline_600s::open(p, pipeline_600s::kFrames);
  const double first = run_into(p, samples, out);
  pipeline_600s::close(p);
  return first;
}

// The same into one record kept from call to call, as for a program's second file.
double vk_pipeline_reused(const double* samples, unsigned threads, double* out) {
  set_threads(threads);
  if (!kept_open) {
    pipeline_600s::open(kept, pipeline_600s::kFrames);
    kept_open = true;
  }
  const double first = run_into(kept, samples, out);
  kept.restore_dc();
  return first;
}

}  // extern "C"
