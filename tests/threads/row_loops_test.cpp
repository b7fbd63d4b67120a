// The row loops split over threads give, bit for bit, what they give on one
// thread: the elements, every row record (view, count, statistics slots) and the
// operands they write. Each threaded run must also have been split, or the
// comparison would prove nothing.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "vectkit/containers/vect_d.h"
#include "vectkit/containers/vects_d.h"
#include "vectkit/powervects/dct_power_vects.h"
#include "vectkit/powervects/dct_vects.h"
#include "vectkit/threads/thread_pool.h"
#include "vectkit/threads/thread_pool_internal.h"
#include "vectkit/transforms/dct.h"
#include "vectkit/transforms/fft.h"
#include "vectkit/windows/window_d.h"

using namespace vectkit;

namespace {

constexpr unsigned kThreads = 6;
// Not a multiple of the runs, so that the last run is short.
constexpr std::uint32_t kRows = 1037;

// A deterministic signal in (-0.5, 0.5) with no zeros.
std::vector<double> signal(std::size_t n, std::uint32_t seed = 12345) {
  std::vector<double> s(n);
  for (double& x : s) {
    seed = seed * 1664525u + 1013904223u;
    x = (static_cast<double>(seed >> 8) + 0.5) / 16777216.0 - 0.5;
  }
  return s;
}

// Appends the bits of everything a loop may have written: the elements of the
// whole buffer and each row's view, count and slots (the view as its offset).
void collect(const Vects_d& m, const double* buffer, std::size_t total, std::vector<double>& out) {
  out.insert(out.end(), buffer, buffer + total);
  for (std::uint32_t i = 0; i < m.rows; i++) {
    out.push_back(static_cast<double>(m.row[i].vec - buffer));
    out.push_back(m.row[i].num);
    out.push_back(m.row[i].stat_sum);
    out.push_back(m.row[i].stat_pow);
  }
  out.push_back(m.rows);
  out.push_back(m.cols);
}

void expect_same_bits(const std::vector<double>& one, const std::vector<double>& many) {
  ASSERT_EQ(one.size(), many.size());
  EXPECT_EQ(std::memcmp(one.data(), many.data(), one.size() * sizeof(double)), 0);
}

// Runs `op` on one thread and on kThreads, each time from the same start, and
// returns what each left; `split` tells whether the threaded run used the pool.
template <class Setup>
void one_and_many(const Setup& run, std::vector<double>& one, std::vector<double>& many, bool& split) {
  set_threads(1);
  one = run();
  set_threads(kThreads);
  const std::size_t before = internal::shared_jobs();
  many = run();
  split = internal::shared_jobs() > before;
}

// ---- Vects_d ----

struct MatrixCase {
  const char* name;
  std::uint32_t cols;
  double offset;  // added to the signal: positive data for sqrt and log
  std::function<void(Vects_d, Vect_d)> op;
};

std::vector<double> run_matrix(const MatrixCase& c) {
  const std::vector<double> s = signal(static_cast<std::size_t>(c.cols) * kRows);
  Vects_d m;
  m.size(c.cols, kRows);
  for (std::size_t i = 0; i < s.size(); i++) m.row[0].vec[i] = s[i] + c.offset;
  // An operand of either use: a weight per column or a result per row.
  Vect_d aux;
  aux.alloc(c.cols > kRows ? c.cols : kRows);
  const std::vector<double> w = signal(aux.num, 99);
  aux.copy_from(w.data());
  c.op(m, aux);
  std::vector<double> out;
  collect(m, m.row[0].vec, s.size(), out);
  out.insert(out.end(), aux.vec, aux.vec + aux.num);
  aux.dealloc();
  m.dealloc();
  return out;
}

TEST(RowLoops, VectsDOperationsGiveTheOneThreadBits) {
  const MatrixCase kCases[] = {
      {"scale", 512, 0.0, [](Vects_d m, Vect_d) { m.scale(0.37); }},
      {"add_const", 512, 0.0, [](Vects_d m, Vect_d) { m.add_const(-0.125); }},
      {"sqrt", 512, 0.6, [](Vects_d m, Vect_d) { m.sqrt(); }},
      {"log_floor", 512, 0.5, [](Vects_d m, Vect_d) { m.log_floor(-3.0); }},
      {"exp", 512, 0.0, [](Vects_d m, Vect_d) { m.exp(); }},
      {"mul", 512, 0.0, [](Vects_d m, Vect_d v) { m.mul(v); }},
      {"power_to", 512, 0.0, [](Vects_d m, Vect_d v) { m.power_to(v); }},
      {"normalize_mean_sum", 512, 0.6, [](Vects_d m, Vect_d) { m.normalize_mean_sum(); }},
      {"normalize_rows", 512, 0.0, [](Vects_d m, Vect_d) { m.normalize_rows(); }},
      // power-of-two rows, other lengths, and blocks
      {"dct", 512, 0.0, [](Vects_d m, Vect_d) { m.dct(); }},
      {"idct(n)", 512, 0.0, [](Vects_d m, Vect_d) { m.idct(512); }},
      {"dct(n) of 300", 300, 0.0, [](Vects_d m, Vect_d) { m.dct(300); }},
      {"idct of 300", 300, 0.0, [](Vects_d m, Vect_d) { m.idct(); }},
      {"dct2", 512, 0.0, [](Vects_d m, Vect_d) { m.dct2(16, 32); }},
      {"idct2 of 12 x 20", 240, 0.0, [](Vects_d m, Vect_d) { m.idct2(12, 20); }},
  };
  for (const MatrixCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<double> one, many;
    bool split = false;
    one_and_many([&] { return run_matrix(c); }, one, many, split);
    EXPECT_TRUE(split);
    expect_same_bits(one, many);
  }
}

// Frames taken from a signal at half a frame's hop: the source rows overlap one
// another, the destination does not, and the copy is split.
TEST(RowLoops, CopyFromOverlappingFramesGivesTheOneThreadBits) {
  constexpr std::uint32_t kCols = 512;
  const std::vector<double> s = signal(static_cast<std::size_t>(kRows + 1) * kCols / 2);
  std::vector<Vect_d> views(kRows);
  Vects_d frames;
  frames.rows = kRows;
  frames.cols = kCols;
  frames.row = views.data();
  for (std::uint32_t i = 0; i < kRows; i++) {
    views[i].num = kCols;
    views[i].vec = const_cast<double*>(s.data()) + static_cast<std::size_t>(i) * kCols / 2;
  }
  auto run = [&] {
    Vects_d m;
    m.size(kCols, kRows);
    m.fill(0.0);
    m.copy_from(frames);
    std::vector<double> out;
    collect(m, m.row[0].vec, static_cast<std::size_t>(kCols) * kRows, out);
    m.dealloc();
    return out;
  };
  std::vector<double> one, many;
  bool split = false;
  one_and_many(run, one, many, split);
  EXPECT_TRUE(split);
  expect_same_bits(one, many);
  EXPECT_EQ(many[kCols], s[kCols / 2]);  // row 1 starts half a frame in
}

// Rows that share elements, or an operand inside the rows, keep the one-thread
// order: such loops are not split, whatever the count.
TEST(RowLoops, RowsSharingElementsStayOnOneThread) {
  constexpr std::uint32_t kCols = 512;
  struct Case {
    const char* name;
    std::function<void(Vects_d)> op;
  };
  const Case kCases[] = {
      // each row's second half is the next row's first: it is scaled twice
      {"overlapping rows", [](Vects_d m) { m.scale(1.5); }},
      // row 0 is squared first, then every later row is weighted by its squares
      {"operand is row 0", [](Vects_d m) { m.mul(m.row[0]); }},
      {"transform longer than the hop", [](Vects_d m) { m.dct(static_cast<std::int32_t>(kCols)); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto run = [&] {
      Vects_d m;
      m.size(kCols, kRows);
      const std::vector<double> s = signal(static_cast<std::size_t>(kCols) * kRows);
      std::memcpy(m.row[0].vec, s.data(), s.size() * sizeof(double));
      const bool overlap = std::strcmp(c.name, "operand is row 0") != 0;
      // Rows half a row apart, all inside the buffer.
      if (overlap) {
        for (std::uint32_t i = 1; i < kRows; i++) m.row[i].vec = m.row[0].vec + static_cast<std::size_t>(i) * kCols / 2;
      }
      c.op(m);
      std::vector<double> out;
      collect(m, m.row[0].vec, s.size(), out);
      m.dealloc();
      return out;
    };
    std::vector<double> one, many;
    bool split = true;
    one_and_many(run, one, many, split);
    EXPECT_FALSE(split);
    expect_same_bits(one, many);
  }
}

// ---- The power-vector records ----

struct RecordCase {
  const char* name;
  std::int32_t dim_x;  // 0: rows of 512 values; else dim_x x dim_y blocks
  std::int32_t dim_y;
  std::function<void(DCTPowerVects&, Vect_d)> op;
};

std::vector<double> run_record(const RecordCase& c) {
  DCTPowerVects p;
  if (c.dim_x != 0) {
    p.set_size(c.dim_x, c.dim_y, static_cast<std::int32_t>(kRows));
  } else {
    p.set_size(512, static_cast<std::int32_t>(kRows));
  }
  const std::size_t total = static_cast<std::size_t>(p.dim) * kRows;
  const std::vector<double> s = signal(total);
  std::memcpy(p.vects.row[0].vec, s.data(), total * sizeof(double));
  p.window_alloc();
  p.window_hann();
  Vect_d weights;
  weights.alloc(static_cast<std::uint32_t>(p.dim));
  const std::vector<double> w = signal(weights.num, 7);
  weights.copy_from(w.data());
  double* buffer = p.vects.row[0].vec;
  c.op(p, weights);
  std::vector<double> out;
  collect(p.vects, buffer, total, out);
  out.push_back(p.dim);
  out.push_back(p.window.stat_sum);
  out.push_back(p.window.stat_pow);
  weights.dealloc();
  p.window_dealloc();
  if (p.vects.row[0].vec != buffer) p.restore_dc();
  p.dealloc();
  return out;
}

TEST(RowLoops, DCTPowerVectsStepsGiveTheOneThreadBits) {
  const RecordCase kCases[] = {
      {"window, dct, power, normalise, log", 0, 0,
       [](DCTPowerVects& p, Vect_d) {
         p.window_dct_rows();
         p.to_power();
         p.normalize_rows();
         p.log_floor(-30.0);
       }},
      {"window mean, dct, mean sum, exp", 0, 0,
       [](DCTPowerVects& p, Vect_d) {
         p.window_mean_dct_rows();
         p.normalize_mean_sum();
         p.exp();
       }},
      {"weights, power view and back", 0, 0,
       [](DCTPowerVects& p, Vect_d w) {
         p.mul_rows(w);
         p.to_power();
         p.restore_dc();
       }},
      {"blocks forward and back", 16, 32,
       [](DCTPowerVects& p, Vect_d) {
         p.dct_rows();
         p.to_power();
         p.restore_dc();
         p.idct_rows();
       }},
  };
  for (const RecordCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<double> one, many;
    bool split = false;
    one_and_many([&] { return run_record(c); }, one, many, split);
    EXPECT_TRUE(split);
    expect_same_bits(one, many);
  }
}

TEST(RowLoops, DCTVectsStepsGiveTheOneThreadBits) {
  struct Case {
    const char* name;
    std::int32_t dim_x;
    std::int32_t dim_y;
    std::function<void(DCTVects&, Vect_d)> op;
  };
  const Case kCases[] = {
      {"window, dct, inverse", 0, 0,
       [](DCTVects& p, Vect_d) {
         p.window_dct_rows();
         p.idct_rows();
       }},
      {"window mean, dct, weights", 0, 0,
       [](DCTVects& p, Vect_d w) {
         p.window_mean_dct_rows();
         p.mul_rows(w);
       }},
      {"blocks", 8, 60, [](DCTVects& p, Vect_d) { p.dct_rows(); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto run = [&] {
      DCTVects p;
      if (c.dim_x != 0) {
        p.set_size(c.dim_x, c.dim_y, static_cast<std::int32_t>(kRows));
      } else {
        p.set_size(512, static_cast<std::int32_t>(kRows));
      }
      const std::size_t total = static_cast<std::size_t>(p.dim) * kRows;
      const std::vector<double> s = signal(total);
      std::memcpy(p.vects.row[0].vec, s.data(), total * sizeof(double));
      p.window_alloc();
      p.window_hann();
      Vect_d weights;
      weights.alloc(static_cast<std::uint32_t>(p.dim));
      const std::vector<double> w = signal(weights.num, 7);
      weights.copy_from(w.data());
      c.op(p, weights);
      std::vector<double> out;
      collect(p.vects, p.vects.row[0].vec, total, out);
      out.push_back(p.window.stat_pow);
      weights.dealloc();
      p.window_dealloc();
      p.dealloc();
      return out;
    };
    std::vector<double> one, many;
    bool split = false;
    one_and_many(run, one, many, split);
    EXPECT_TRUE(split);
    expect_same_bits(one, many);
  }
}

// window_dct_rows takes each row through both steps in turn where the rows share
// nothing; where they overlap it keeps the two passes, whose order differs.
TEST(RowLoops, WindowDctRowsGivesTheTwoPassesResults) {
  struct Case {
    const char* name;
    std::int32_t dim_x;  // 0: rows of 256 values
    std::int32_t dim_y;
    bool overlap;  // rows half a row apart
  };
  const Case kCases[] = {{"rows apart", 0, 0, false}, {"blocks", 8, 32, false}, {"rows overlapping", 0, 0, true}};
  constexpr std::int32_t kCount = 40;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto run = [&](bool fused) {
      DCTPowerVects p;
      if (c.dim_x != 0) {
        p.set_size(c.dim_x, c.dim_y, kCount);
      } else {
        p.set_size(256, kCount);
      }
      const std::size_t total = static_cast<std::size_t>(p.dim) * kCount;
      const std::vector<double> s = signal(total);
      double* buffer = p.vects.row[0].vec;
      std::memcpy(buffer, s.data(), total * sizeof(double));
      if (c.overlap) {
        for (std::int32_t i = 1; i < kCount; i++) p.vects.row[i].vec = buffer + static_cast<std::size_t>(i) * 128;
      }
      p.window_alloc();
      p.window_hann();
      if (fused) {
        p.window_dct_rows();
      } else {
        p.window_rows();
        p.dct_rows();
      }
      std::vector<double> out;
      collect(p.vects, buffer, total, out);
      for (std::int32_t i = 0; i < kCount; i++)
        p.vects.row[i].vec = buffer + static_cast<std::size_t>(i) * static_cast<std::size_t>(p.dim);
      p.window_dealloc();
      p.dealloc();
      return out;
    };
    expect_same_bits(run(false), run(true));
  }
}

// ---- The two-dimensional drivers ----

TEST(RowLoops, TwoDimensionalDriversGiveTheOneThreadBits) {
  struct Shape {
    int cols;
    int rows;
  };
  // Lines and columns of the short lengths the batches group by four (with a
  // remainder), of longer powers of two, and of other lengths.
  const Shape kShapes[] = {{16, 1003}, {1003, 16}, {8, 2001}, {256, 256}, {12, 2000}, {2000, 12}};
  using Driver = int (*)(int, double*, double*, int, int);
  const struct {
    const char* name;
    Driver driver;
  } kDrivers[] = {{"dct2d", dct2d}, {"rfft2d", rfft2d}};
  for (const auto& d : kDrivers) {
    for (const Shape& sh : kShapes) {
      for (int dir : {1, -1}) {
        for (bool in_place : {true, false}) {
          SCOPED_TRACE(testing::Message() << d.name << " " << sh.cols << " x " << sh.rows << " dir " << dir
                                          << (in_place ? " in place" : " into dst"));
          const std::size_t n = static_cast<std::size_t>(sh.cols) * static_cast<std::size_t>(sh.rows);
          auto run = [&] {
            std::vector<double> src = signal(n);
            std::vector<double> dst(n, 0.0);
            double* to = in_place ? src.data() : dst.data();
            EXPECT_EQ(d.driver(dir, src.data(), to, sh.cols, sh.rows), 0);
            src.insert(src.end(), dst.begin(), dst.end());
            return src;
          };
          std::vector<double> one, many;
          bool split = false;
          one_and_many(run, one, many, split);
          EXPECT_TRUE(split);
          expect_same_bits(one, many);
        }
      }
    }
  }
}

TEST(RowLoops, WindowApplyRowsGivesTheOneThreadBits) {
  auto run = [] {
    Vects_d m;
    m.size(512, kRows);
    const std::vector<double> s = signal(static_cast<std::size_t>(512) * kRows);
    std::memcpy(m.row[0].vec, s.data(), s.size() * sizeof(double));
    Window_d w;
    w.alloc(512);
    w.hann(512);
    w.apply_rows(m);
    std::vector<double> out;
    collect(m, m.row[0].vec, s.size(), out);
    w.dealloc();
    m.dealloc();
    return out;
  };
  std::vector<double> one, many;
  bool split = false;
  one_and_many(run, one, many, split);
  EXPECT_TRUE(split);
  expect_same_bits(one, many);
}

}  // namespace
