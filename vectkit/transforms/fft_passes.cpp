// The complex transform of the package: a split-format (separate real and imaginary
// arrays) Stockham FFT of P >= 32 points in radix-8 passes (radix 4 at the start
// and end where the length asks for it), each pass a loop over vector lanes, and
// the walk through a plan's passes. The first pass may read, and the last write,
// the caller's array in the layout the operation has it in.
//
// In reading order: the layouts and the dispatchers that make them template
// arguments; loads and stores; the passes; their out-of-line entry points; the
// fused and two-pass kernels; the walk (fft_forward; run_complex, inline in the
// header, runs it for either sign).
#include "vectkit/transforms/fft_passes_internal.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <type_traits>

#include "vectkit/transforms/fft_butterflies_internal.h"
#include "vectkit/transforms/fft_plan_internal.h"
#include "vectkit/transforms/fft_vector_internal.h"
#include "vectkit/transforms/pass_attributes_internal.h"
#include "vectkit/transforms/transform_constants_internal.h"

namespace vectkit::internal {

namespace {

using std::size_t;

// ---------------------------------------------------------------------------
// Passes. One Stockham step maps x to y: with the current sub-length len = R m and
// stride s (len * s = P), the R inputs q + s(p + j m) become the outputs
// q + s(R p + j), output j multiplied by W_len^(j p).
//
// Complex data is split (real and imaginary arrays) between passes. The first pass
// may read, and the last pass write, the caller's interleaved array instead; an
// interleaved array can be "swapped" (imaginary part first), which is how the
// inverse transform runs through the forward passes.
// The first pass may also gather the cosine transform's reordered input itself
// (kGather, see load_gathered).
enum Layout { kSplit, kInterleaved, kSwapped, kGather };

// Runs f(std::integral_constant<Layout, L>{}) for the run-time `layout`, L one of the
// layouts listed; the last one listed stands for any other. This is how a pass's
// layout becomes a template argument, so that no test of it stays in the loops.
template <Layout First, Layout... Rest, class F>
VK_INLINE void with_layout(Layout layout, F&& f) {
  if constexpr (sizeof...(Rest) == 0) {
    f(std::integral_constant<Layout, First>{});
  } else if (layout == First) {
    f(std::integral_constant<Layout, First>{});
  } else {
    with_layout<Rest...>(layout, f);
  }
}

// The same for a flag (std::true_type or std::false_type), such as the padding.
template <class F>
VK_INLINE void with_flag(bool flag, F&& f) {
  if (flag) {
    f(std::true_type{});
  } else {
    f(std::false_type{});
  }
}

// Loads 4 complex values at element e of a split stream.
VK_INLINE void load_split4(const double* re, const double* im, size_t e, V4& r, V4& i) {
  r = load4(re + e);
  i = load4(im + e);
}

// Stores 4 complex values at element e of a split stream.
VK_INLINE void store_split4(double* re, double* im, size_t e, const V4& r, const V4& i) {
  store4(re + e, r);
  store4(im + e, i);
}

// Vectors in the lane order 0 2 1 3, which is how 4 complex values of an interleaved
// stream separate into re and im, and join again, without crossing the halves of
// the vectors (which unzip4 and zip4 must do). The first pass takes its interleaved
// input so, and leaves its outputs so for an interleaved output (see pass_lanes_p).
//
// (a0 a1 a2 a3), (b0 b1 b2 b3) -> (a0 b0 a2 b2), (a1 b1 a3 b3); its own inverse.
VK_INLINE void pair_lanes(const V4& a, const V4& b, V4& lo, V4& hi) {
  lo = pair_even(a, b);
  hi = pair_odd(a, b);
}

// Elements e, e + 2, e + 1, e + 3 of an interleaved stream (addressed by its first
// double, x) into the lanes of r and i.
template <Layout L>
VK_INLINE void load_c4_0213(const double* x, size_t e, V4& r, V4& i) {
  static_assert(L != kSplit, "split loads take the lanes in order");
  L == kInterleaved ? pair_lanes(load4(x + 2 * e), load4(x + 2 * e + 4), r, i)
                    : pair_lanes(load4(x + 2 * e), load4(x + 2 * e + 4), i, r);
}

// Stores lanes holding elements e, e + 2, e + 1, e + 3 into an interleaved stream.
template <Layout L>
VK_INLINE void store_c4_0213(double* y, size_t e, const V4& r, const V4& i) {
  static_assert(L != kSplit, "split stores take the lanes in order");
  V4 lo, hi;
  L == kInterleaved ? pair_lanes(r, i, lo, hi) : pair_lanes(i, r, lo, hi);
  store4(y + 2 * e, lo);
  store4(y + 2 * e + 4, hi);
}

// Loads four values of the DCT-II's half-length input z straight from its n = 2h
// values a (a to end = a + n), in the grouping dct2_pre describes: z[e .. e+3] of
// the lower half, z[e] = a[4e] + i a[4e+2], or (`upper`) z[h/2 + e .. h/2 + e+3],
// z[h/2 + e] = end[-4e-1] + i end[-4e-3]. Each 32-byte group gives two values to
// this block and two to its mirror, so only the 16-byte halves used are loaded; the
// mirror block loads the others when its turn comes. The lanes take the values in
// the order e, e + 2, e + 1, e + 3, as load_c4_0213 does, at no cost here: it is
// which halves pair up. e must be a multiple of 4 below h/2. Only the first pass of
// a plan of three or more passes reads so.
VK_INLINE void load_gathered(const double* a, const double* end, size_t e, bool upper, V4& r, V4& i) {
  if (!upper) {
    const double* g = a + 4 * e;  // groups of e .. e+3 at g, g + 4, g + 8, g + 12
    r = pair_even(load2x2(g, g + 4), load2x2(g + 8, g + 12));
    i = pair_even(load2x2(g + 2, g + 6), load2x2(g + 10, g + 14));
  } else {
    const double* g = end - 4 * e - 4;  // group of e; that of e + l at g - 4 l
    r = pair_odd(load2x2(g + 2, g - 2), load2x2(g - 6, g - 10));
    i = pair_odd(load2x2(g, g - 4), load2x2(g - 8, g - 12));
  }
}

// A pass after the first (s >= 4, a multiple of 4): the lanes run along q, the
// twiddles are broadcast. A middle pass twiddles its outputs; the last one (m == 1)
// has no twiddles, and multiplies by `scale` if it is told to. Which of the three it
// is is a template parameter, so that no test of it stays inside the loops.
enum Step { kMiddle, kLast, kLastScaled };

// Runs f(std::integral_constant<Step, S>{}) with the last pass's S for `scale`.
template <class F>
VK_INLINE void with_last_step(double scale, F&& f) {
  if (scale == 1.0) {
    f(std::integral_constant<Step, kLast>{});
  } else {
    f(std::integral_constant<Step, kLastScaled>{});
  }
}

// Doubles of twiddles a pass of radix R reads per p: re and im for j = 1 .. R - 1.
constexpr size_t twiddles_per_p(size_t radix) { return 2 * (radix - 1); }

// The scaling of a last pass's outputs: a no-op unless S is kLastScaled.
template <Step S>
VK_INLINE void scale_last(V4& re, V4& im, double scale) {
  if constexpr (S == kLastScaled) {
    re = scale * re;
    im = scale * im;
  }
}

// Offset of scratch element e written for a reader whose segments are 2^shift long,
// in padded scratch (Pad) or not. Padding is a template parameter of the passes so
// that the shorter lengths, which go without, pay nothing for it.
template <bool Pad>
VK_INLINE size_t padded(size_t e, unsigned shift) {
  if constexpr (Pad) {
    return e + (e >> shift) * kSegmentPad;
  } else {
    return e;
  }
}

// The pointer itself, which the compiler may no longer assume to be the same: loads
// through it are neither merged with earlier loads of the same address nor hoisted
// out of the loop that calls this.
template <class T>
VK_INLINE T* unproven(T* p) {
#if defined(__GNUC__)
  asm volatile("" : "+r"(p));
#endif
  return p;
}

// The radix-8 butterfly of a middle pass with lanes along q, twiddled and stored,
// in two halves of four outputs: the even ones from the sums x_j + x_{j+4},
// then the odd ones from the differences times W8^j. The second half loads its
// inputs again (they are in L1) instead of keeping them: all sixteen vectors of a
// whole butterfly fill the register file, and the twiddles and temporaries then
// spill. Each twiddle is broadcast from the table where it is used.
template <bool Pad>
VK_INLINE void butterfly8_q(const double* ar, const double* ai, size_t sm, const double* t, double* yr, double* yi,
                            size_t out0, size_t s, unsigned out_shift) {
  constexpr double h = kHalfRoot;
  VK_UNROLL8
  for (size_t half = 0; half < 2; ++half) {
    const double* br = half == 0 ? ar : unproven(ar);
    const double* bi = half == 0 ? ai : unproven(ai);
    V4 ur[4], ui[4];
    VK_UNROLL8
    for (size_t j = 0; j < 4; ++j) {
      const V4 xr = load4(br + j * sm), xi = load4(bi + j * sm);
      const V4 zr = load4(br + (j + 4) * sm), zi = load4(bi + (j + 4) * sm);
      ur[j] = half == 0 ? xr + zr : xr - zr;
      ui[j] = half == 0 ? xi + zi : xi - zi;
    }
    if (half == 1) {
      // W8^1 = (1 - i) h, W8^2 = -i, W8^3 = -(1 + i) h.
      const V4 r1 = h * (ur[1] + ui[1]), i1 = h * (ui[1] - ur[1]);
      const V4 r2 = ui[2], i2 = -ur[2];
      const V4 r3 = h * (ui[3] - ur[3]), i3 = -h * (ui[3] + ur[3]);
      ur[1] = r1;
      ui[1] = i1;
      ur[2] = r2;
      ui[2] = i2;
      ur[3] = r3;
      ui[3] = i3;
    }
    butterfly4(ur, ui);
    VK_UNROLL8
    for (size_t k = 0; k < 4; ++k) {
      const size_t j = 2 * k + half;  // output index
      if (j > 0) twiddle(ur[k], ui[k], splat4(t[2 * j - 2]), splat4(t[2 * j - 1]));
      const size_t e = padded<Pad>(out0 + j * s, out_shift);  // within one segment of the next pass
      store4(yr + e, ur[k]);
      store4(yi + e, ui[k]);
    }
  }
}

template <size_t R, Layout Out, Step S, bool Pad>
VK_INLINE void pass_lanes_q(size_t m, size_t s, const double* VK_RESTRICT xr, const double* VK_RESTRICT xi,
                            double* VK_RESTRICT yr, double* VK_RESTRICT yi, const double* VK_RESTRICT tw, double scale,
                            unsigned out_shift) {
  const size_t sm = s * m + (Pad ? kSegmentPad : 0);  // from one input segment to the next
  // Radix-8 middle passes go through butterfly8_q, except at s = 4 (one vector per
  // twiddle set), which measured no faster that way; nor did the last pass.
  if constexpr (R == 8 && S == kMiddle) {
    if (s != 4) {
      for (size_t p = 0; p < m; ++p) {
        const double* ar = xr + s * p;
        const double* ai = xi + s * p;
        const size_t out0 = R * s * p;
        for (size_t q = 0; q < s; q += 4) {
          const double* t = unproven(tw) + twiddles_per_p(R) * p;
          butterfly8_q<Pad>(ar + q, ai + q, sm, t, yr, yi, out0 + q, s, out_shift);
        }
      }
      return;
    }
  }
  for (size_t p = 0; p < m; ++p) {
    double wr[R] = {}, wi[R] = {};
    if constexpr (S == kMiddle) {
      const double* t = tw + twiddles_per_p(R) * p;
      VK_UNROLL8
      for (size_t j = 1; j < R; ++j) {
        wr[j] = t[2 * j - 2];
        wi[j] = t[2 * j - 1];
      }
    }
    const double* ar = xr + s * p;
    const double* ai = xi + s * p;
    const size_t out0 = R * s * p;
    for (size_t q = 0; q < s; q += 4) {
      V4 re[R], im[R];
      VK_UNROLL8
      for (size_t j = 0; j < R; ++j) {
        re[j] = load4(ar + q + j * sm);
        im[j] = load4(ai + q + j * sm);
      }
      butterfly<R>(re, im);
      if constexpr (S == kMiddle) {
        VK_UNROLL8
        for (size_t j = 1; j < R; ++j) twiddle(re[j], im[j], wr[j], wi[j]);
      } else {
        VK_UNROLL8
        for (size_t j = 0; j < R; ++j) scale_last<S>(re[j], im[j], scale);
      }
      VK_UNROLL8
      for (size_t j = 0; j < R; ++j) {
        const size_t e = out0 + j * s;  // its s outputs lie in one segment of the next pass
        if constexpr (S != kMiddle && Out != kSplit) {
          store_c4_0213<Out>(yr, e + q, re[j], im[j]);
        } else {
          // A middle pass writes split scratch; so does a last pass into split output.
          store_split4(yr, yi, (S == kMiddle ? padded<Pad>(e, out_shift) : e) + q, re[j], im[j]);
        }
      }
    }
  }
}

// The first pass (s = 1, m >= 4 a multiple of 4, and at least one pass follows):
// the lanes run along p, so the outputs R p + j of four butterflies are transposed
// into place. With Perm, outputs j and j + 1 trade places for j = 1 mod 4 (each four
// stored in the order 0 2 1 3). The later passes run along q in lanes that never
// mix, so their output vectors come out in that order too, which is the order in
// which the last pass interleaves re and im cheaply (store_c4_0213); hence Perm
// when, and only when, the transform's output is interleaved.
//
// An interleaved or gathered input is read with its lanes along p in the order
// 0 2 1 3 (load_c4_0213, load_gathered), as are the twiddles in the table; a split
// input reads the lanes in order, and the twiddles are put back in order for it.
template <size_t R, Layout In, bool Pad, bool Perm>
VK_INLINE void pass_lanes_p(size_t m, const double* VK_RESTRICT xr, const double* VK_RESTRICT xi,
                            double* VK_RESTRICT yr, double* VK_RESTRICT yi, const double* VK_RESTRICT tw,
                            unsigned out_shift) {
  static_assert(R == 4 || R == 8, "the first pass is radix 4 or 8");
  constexpr bool kInOrder = In == kSplit;  // lanes along p in order
  for (size_t p = 0; p < m; p += 4) {
    V4 re[R], im[R];
    VK_UNROLL8
    for (size_t j = 0; j < R; ++j) {
      if constexpr (In == kGather) {
        // Element p + j m; the upper half starts at j = R/2.
        load_gathered(xr, xi, 2 * j < R ? p + j * m : p + (j - R / 2) * m, 2 * j >= R, re[j], im[j]);
      } else if constexpr (In == kSplit) {
        load_split4(xr, xi, p + j * m, re[j], im[j]);
      } else {
        load_c4_0213<In>(xr, p + j * m, re[j], im[j]);
      }
    }
    butterfly<R>(re, im);
    const double* t = tw + twiddles_per_p(R) * p;  // this block of four p
    VK_UNROLL8
    for (size_t j = 1; j < R; ++j) {
      const V4 wr = load4(t + 8 * (j - 1)), wi = load4(t + 8 * (j - 1) + 4);
      if constexpr (kInOrder) {
        twiddle(re[j], im[j], lanes0213(wr), lanes0213(wi));
      } else {
        twiddle(re[j], im[j], wr, wi);
      }
    }
    VK_UNROLL8
    for (size_t g = 0; g < R; g += 4) {
      // Columns of outputs g + 1 and g + 2: 1 and 2, or exchanged with Perm.
      constexpr size_t c1 = 1 + static_cast<size_t>(Perm);
      constexpr size_t c2 = 2 - static_cast<size_t>(Perm);
      transpose4(re[g], re[g + c1], re[g + c2], re[g + 3]);
      transpose4(im[g], im[g + c1], im[g + c2], im[g + 3]);
      VK_UNROLL8
      for (size_t l = 0; l < 4; ++l) {
        const size_t row = l == 1 ? c1 : l == 2 ? c2 : l;            // where transpose4 left lane l
        const size_t pl = kInOrder || l == 0 || l == 3 ? l : 3 - l;  // lane l holds p + pl
        const size_t e = padded<Pad>(R * (p + pl) + g, out_shift);
        store4(yr + e, re[g + row]);
        store4(yi + e, im[g + row]);
      }
    }
  }
}

// The dispatched entry points, one per pass shape. Short strides are made
// constants so the inner loop unrolls into whole vectors.
template <size_t R, bool Perm>
VK_INLINE void first_pass(Layout in, size_t m, const double* xr, const double* xi, double* yr, double* yi,
                          const double* tw, size_t pad, unsigned out_shift) {
  with_flag(pad != 0, [&](auto padding) VK_INLINE_LAMBDA {
    with_layout<kInterleaved, kSwapped, kGather, kSplit>(in, [&](auto layout) VK_INLINE_LAMBDA {
      pass_lanes_p<R, decltype(layout)::value, decltype(padding)::value, Perm>(m, xr, xi, yr, yi, tw, out_shift);
    });
  });
}

// `perm`: the transform's output is interleaved (see pass_lanes_p).
VK_CLONES void first_pass8(Layout in, size_t m, const double* xr, const double* xi, double* yr, double* yi,
                           const double* tw, size_t pad, unsigned out_shift, bool perm) {
  with_flag(perm, [&](auto permuted) VK_INLINE_LAMBDA {
    first_pass<8, decltype(permuted)::value>(in, m, xr, xi, yr, yi, tw, pad, out_shift);
  });
}

VK_CLONES void first_pass4(Layout in, size_t m, const double* xr, const double* xi, double* yr, double* yi,
                           const double* tw, size_t pad, unsigned out_shift, bool perm) {
  with_flag(perm, [&](auto permuted) VK_INLINE_LAMBDA {
    first_pass<4, decltype(permuted)::value>(in, m, xr, xi, yr, yi, tw, pad, out_shift);
  });
}

VK_CLONES void middle_pass8(size_t m, size_t s, const double* xr, const double* xi, double* yr, double* yi,
                            const double* tw, size_t pad, unsigned out_shift) {
  with_flag(pad != 0, [&](auto padding) VK_INLINE_LAMBDA {
    constexpr bool kPad = decltype(padding)::value;
    if (s == 4) {
      pass_lanes_q<8, kSplit, kMiddle, kPad>(m, 4, xr, xi, yr, yi, tw, 1.0, out_shift);
    } else if (s == 8) {
      pass_lanes_q<8, kSplit, kMiddle, kPad>(m, 8, xr, xi, yr, yi, tw, 1.0, out_shift);
    } else {
      pass_lanes_q<8, kSplit, kMiddle, kPad>(m, s, xr, xi, yr, yi, tw, 1.0, out_shift);
    }
  });
}

template <size_t R>
VK_INLINE void last_pass(Layout out, size_t s, const double* xr, const double* xi, double* yr, double* yi, double scale,
                         size_t pad) {
  with_last_step(scale, [&](auto step) VK_INLINE_LAMBDA {
    with_flag(pad != 0, [&](auto padding) VK_INLINE_LAMBDA {
      with_layout<kInterleaved, kSwapped, kSplit>(out, [&](auto layout) VK_INLINE_LAMBDA {
        pass_lanes_q<R, decltype(layout)::value, decltype(step)::value, decltype(padding)::value>(1, s, xr, xi, yr, yi,
                                                                                                  nullptr, scale, 0);
      });
    });
  });
}

VK_CLONES void last_pass8(Layout out, size_t s, const double* xr, const double* xi, double* yr, double* yi,
                          double scale, size_t pad) {
  last_pass<8>(out, s, xr, xi, yr, yi, scale, pad);
}

VK_CLONES void last_pass4(Layout out, size_t s, const double* xr, const double* xi, double* yr, double* yi,
                          double scale, size_t pad) {
  last_pass<4>(out, s, xr, xi, yr, yi, scale, pad);
}

// The last two passes in one sweep: a radix-8 middle pass of stride s (m = R2) and
// the last pass of radix R2 after it. For each block of four q the middle pass
// writes its 8 R2 outputs, which are the last pass's inputs for the same q, to a
// tile of 4 KiB at most on the stack rather than to scratch; so the data travels
// through the L2 cache once for the two passes instead of twice. Middle output
// q + s (8 p + j) is tile vector 8 p + j, and the last pass's butterfly j of this q
// reads tile vectors 8 k + j and writes elements q + s j + 8 s k.
//
// It pays only from kFuseFrom to kFuseTo points. Below, scratch stays in L1 anyway
// and the tile only adds traffic (128 to 512 points measured 15-35 % slower). Above,
// the inputs of one block of q, a stride s of 2 KiB or more apart, fall into so few
// sets of the L1 cache that they evict one another (8192 to 65536 measured 10-18 %
// slower).
constexpr size_t kFuseFrom = 1024;
constexpr size_t kFuseTo = 4096;

// Padding changes only the distance between input segments here, so unlike the
// single passes it is a value, not a template parameter.
template <size_t R2, Layout Out, Step S>
VK_INLINE void last_two_passes(size_t s, const double* VK_RESTRICT xr, const double* VK_RESTRICT xi,
                               double* VK_RESTRICT yr, double* VK_RESTRICT yi, const double* VK_RESTRICT tw,
                               double scale, size_t pad) {
  constexpr size_t m = R2;
  const size_t sm = s * m + pad;                // from one input segment to the next
  const size_t s2 = 8 * s;                      // stride of the last pass
  alignas(32) double zr[32 * R2], zi[32 * R2];  // 8 R2 vectors each
  for (size_t q = 0; q < s; q += 4) {
    VK_UNROLL8
    for (size_t p = 0; p < m; ++p) {
      butterfly8_q<false>(xr + q + s * p, xi + q + s * p, sm, unproven(tw) + twiddles_per_p(8) * p, zr, zi, 32 * p, 4,
                          0);
    }
    VK_UNROLL8
    for (size_t j = 0; j < 8; ++j) {
      V4 re[R2], im[R2];
      VK_UNROLL8
      for (size_t k = 0; k < R2; ++k) {
        re[k] = load4(zr + 4 * (8 * k + j));
        im[k] = load4(zi + 4 * (8 * k + j));
      }
      butterfly<R2>(re, im);
      VK_UNROLL8
      for (size_t k = 0; k < R2; ++k) {
        scale_last<S>(re[k], im[k], scale);
        const size_t e = q + s * j + s2 * k;
        if constexpr (Out != kSplit) {
          store_c4_0213<Out>(yr, e, re[k], im[k]);
        } else {
          store_split4(yr, yi, e, re[k], im[k]);
        }
      }
    }
  }
}

template <size_t R2>
VK_INLINE void last_two_passes(Layout out, size_t s, const double* xr, const double* xi, double* yr, double* yi,
                               const double* tw, double scale, size_t pad) {
  with_last_step(scale, [&](auto step) VK_INLINE_LAMBDA {
    with_layout<kInterleaved, kSwapped, kSplit>(out, [&](auto layout) VK_INLINE_LAMBDA {
      last_two_passes<R2, decltype(layout)::value, decltype(step)::value>(s, xr, xi, yr, yi, tw, scale, pad);
    });
  });
}

VK_CLONES void last_passes88(Layout out, size_t s, const double* xr, const double* xi, double* yr, double* yi,
                             const double* tw, double scale, size_t pad) {
  last_two_passes<8>(out, s, xr, xi, yr, yi, tw, scale, pad);
}

VK_CLONES void last_passes84(Layout out, size_t s, const double* xr, const double* xi, double* yr, double* yi,
                             const double* tw, double scale, size_t pad) {
  last_two_passes<4>(out, s, xr, xi, yr, yi, tw, scale, pad);
}

// 64 points: both radix-8 passes in one call, through the scratch z, with the layouts
// and the scaling chosen once for the two.
template <Layout In, Layout Out>
VK_INLINE void fft64_passes(const double* xr, const double* xi, double* zr, double* zi, double* yr, double* yi,
                            const double* tw, double scale) {
  pass_lanes_p<8, In, false, Out != kSplit>(8, xr, xi, zr, zi, tw, 0);
  with_last_step(scale, [&](auto step) VK_INLINE_LAMBDA {
    pass_lanes_q<8, Out, decltype(step)::value, false>(1, 8, zr, zi, yr, yi, nullptr, scale, 0);
  });
}

VK_CLONES void two_pass_fft64(Layout in, Layout out, const double* xr, const double* xi, double* zr, double* zi,
                              double* yr, double* yi, const double* tw, double scale) {
  with_layout<kInterleaved, kSwapped, kSplit>(in, [&](auto in_layout) VK_INLINE_LAMBDA {
    with_layout<kInterleaved, kSwapped, kSplit>(out, [&](auto out_layout) VK_INLINE_LAMBDA {
      fft64_passes<decltype(in_layout)::value, decltype(out_layout)::value>(xr, xi, zr, zi, yr, yi, tw, scale);
    });
  });
}

// The last pass of the cosine transform's inverse (from 64 points, s >= 8), which
// writes its result straight to the n = 2P values a in the grouping dct3_post
// describes: the group of element e < P/2 holds e and its mirror P-1-e, which the
// butterfly of the mirrored block s-4-q computes. So the blocks q and s-4-q run
// together and their outputs are transposed into groups. The transform runs
// swapped (see fft_forward), so the pass's real parts are zi and its imaginary
// parts zr. Unscaled.
template <size_t R, bool Pad>
VK_INLINE void scatter_pass(size_t s, const double* VK_RESTRICT xr, const double* VK_RESTRICT xi,
                            double* VK_RESTRICT a) {
  const size_t sm = s + (Pad ? kSegmentPad : 0);  // from one input segment to the next
  for (size_t q = 0; q < s / 2; q += 4) {
    const size_t qm = s - 4 - q;    // the mirrored block
    V4 ui[R], ur[R], wi[R], wr[R];  // zi and zr of block q (u) and of block qm (w)
    VK_UNROLL8
    for (size_t j = 0; j < R; ++j) {
      ui[j] = load4(xr + q + j * sm);
      ur[j] = load4(xi + q + j * sm);
      wi[j] = load4(xr + qm + j * sm);
      wr[j] = load4(xi + qm + j * sm);
    }
    butterfly<R>(ui, ur);
    butterfly<R>(wi, wr);
    VK_UNROLL8
    for (size_t j = 0; j < R / 2; ++j) {
      // Elements j s + q + l (lower half) with mirrors (R-1-j) s + qm + 3 - l, and
      // the same with the two blocks exchanged.
      V4 g0 = ur[j], g1 = reverse4(wi[R - 1 - j]), g2 = ui[j], g3 = reverse4(wr[R - 1 - j]);
      transpose4(g0, g1, g2, g3);
      double* at = a + 4 * (j * s + q);
      store4(at, g0);
      store4(at + 4, g1);
      store4(at + 8, g2);
      store4(at + 12, g3);
      V4 h0 = wr[j], h1 = reverse4(ui[R - 1 - j]), h2 = wi[j], h3 = reverse4(ur[R - 1 - j]);
      transpose4(h0, h1, h2, h3);
      at = a + 4 * (j * s + qm);
      store4(at, h0);
      store4(at + 4, h1);
      store4(at + 8, h2);
      store4(at + 12, h3);
    }
  }
}

VK_CLONES void scatter_pass8(size_t s, const double* xr, const double* xi, double* a, size_t pad) {
  with_flag(pad != 0, [&](auto padding) VK_INLINE_LAMBDA { scatter_pass<8, decltype(padding)::value>(s, xr, xi, a); });
}

VK_CLONES void scatter_pass4(size_t s, const double* xr, const double* xi, double* a, size_t pad) {
  with_flag(pad != 0, [&](auto padding) VK_INLINE_LAMBDA { scatter_pass<4, decltype(padding)::value>(s, xr, xi, a); });
}

// The transform of 32 points, which only the cosine transform of 64 values runs
// here, on split scratch: its two passes (radix 4, then radix 8) run in registers,
// the first pass's outputs transposed into the second pass's inputs without going
// through memory. The first pass's twiddles are those of the two-pass plan, read as
// first_pass reads them. Every input is loaded before any output is stored, so `in`
// may be `out`.
template <Step S>
VK_INLINE void fft32_passes(const double* xr, const double* xi, double* yr, double* yi, const double* tw,
                            double scale) {
  constexpr size_t m = 8;  // first pass: element p + m j, lanes along p in blocks of four
  V4 zr[8], zi[8];         // second pass inputs p, lanes along q

  VK_UNROLL8
  for (size_t b = 0; b < m / 4; ++b) {
    V4 r[4], i[4];
    VK_UNROLL8
    for (size_t j = 0; j < 4; ++j) load_split4(xr, xi, 4 * b + m * j, r[j], i[j]);
    butterfly4(r, i);
    const double* t = tw + twiddles_per_p(4) * 4 * b;  // the block of four p from 4 b
    VK_UNROLL8
    for (size_t j = 1; j < 4; ++j) twiddle(r[j], i[j], load4(t + 8 * (j - 1)), load4(t + 8 * (j - 1) + 4));
    // Lanes p, vectors j become vectors p, lanes j: the second pass's inputs.
    transpose4(r[0], r[1], r[2], r[3]);
    transpose4(i[0], i[1], i[2], i[3]);
    VK_UNROLL8
    for (size_t l = 0; l < 4; ++l) {
      zr[4 * b + l] = r[l];
      zi[4 * b + l] = i[l];
    }
  }
  butterfly<8>(zr, zi);
  VK_UNROLL8
  for (size_t k = 0; k < 8; ++k) {
    scale_last<S>(zr[k], zi[k], scale);
    store_split4(yr, yi, 4 * k, zr[k], zi[k]);
  }
}

VK_CLONES void two_pass_fft32(const double* xr, const double* xi, double* yr, double* yi, const double* tw,
                              double scale) {
  with_last_step(scale,
                 [&](auto step) VK_INLINE_LAMBDA { fft32_passes<decltype(step)::value>(xr, xi, yr, yi, tw, scale); });
}

// The layout of a stream and the pointer its passes address it by.
Layout layout_of(const double* re, const double* im, size_t stride) {
  if (stride == 0) return kGather;  // re = a, im = a + n of the cosine transform's input
  if (stride == 1) return kSplit;
  return re < im ? kInterleaved : kSwapped;
}

// Interleaved streams are addressed by their first double, split ones by re.
template <class T>
VK_INLINE T* base_of(Layout layout, T* re, T* im) {
  return layout == kSplit ? re : std::min(re, im);
}

}  // namespace

int fft_forward(const Plan& plan, const Stream& in, const Sink* out, double scale, double* const bufs[2][2]) {
  const size_t points = plan.points;
  const int passes = plan.passes;
  const int* radix = plan.radix;
  const double* tw = plan.tw;
  int next = in.re == bufs[0][0] ? 1 : 0;  // scratch buffer the next pass writes
  const Layout in_layout = layout_of(in.re, in.im, in.stride);
  const double* in_base = base_of(in_layout, in.re, in.im);
  // Without a sink, the result is left split in scratch.
  const Layout out_layout = out != nullptr ? layout_of(out->re, out->im, out->stride) : kSplit;
  double* const out_base = out != nullptr ? base_of(out_layout, out->re, out->im) : nullptr;
  if (points == 32) {
    // Only the cosine transform of 64 values comes here, from split scratch to split
    // scratch (its gathered input and scattered output start at 2048 and 1024).
    two_pass_fft32(in.re, in.im, bufs[next][0], bufs[next][1], tw, scale);
    return next;
  }
  const size_t pad = points >= kPadFrom ? kSegmentPad : 0;
  if (points == 64) {
    double* yr = out != nullptr ? out_base : bufs[next ^ 1][0];
    double* yi = out != nullptr ? out->im : bufs[next ^ 1][1];
    two_pass_fft64(in_layout, out_layout, in_base, in.im, bufs[next][0], bufs[next][1], yr, yi, tw, scale);
    return out != nullptr ? -1 : next ^ 1;
  }
  int last_buf = -1;
  size_t s = 1;
  size_t len = points;
  const double* src_re = nullptr;
  const double* src_im = nullptr;
  // Only an interleaved output takes the first pass's permuted order; a split or
  // scattered one (kGather) reads its lanes in order.
  const bool perm = out_layout == kInterleaved || out_layout == kSwapped;
  // In this range the middle pass before the last and the last run in one sweep
  // (last_two_passes), except into a scattered output.
  const bool fuse = points >= kFuseFrom && points <= kFuseTo && passes >= 3 && out_layout != kGather;
  const int final_sweep = fuse ? passes - 2 : passes - 1;
  for (int pass = 0; pass < passes; ++pass) {
    const size_t r = static_cast<size_t>(radix[pass]);
    const size_t m = len / r;
    double* dst_re = bufs[next][0];
    double* dst_im = bufs[next][1];
    if (pass == final_sweep) {
      if (out != nullptr) {
        dst_re = out_base;
        dst_im = out->im;
      } else {
        last_buf = next;
      }
    }
    if (fuse && pass == final_sweep) {
      radix[pass + 1] == 8 ? last_passes88(out_layout, s, src_re, src_im, dst_re, dst_im, tw, scale, pad)
                           : last_passes84(out_layout, s, src_re, src_im, dst_re, dst_im, tw, scale, pad);
      break;
    }
    // Segments of the scratch this pass writes: P / (radix of the next pass).
    const unsigned out_shift =
        pass + 1 < passes ? static_cast<unsigned>(std::countr_zero(points / static_cast<size_t>(radix[pass + 1]))) : 0;
    if (pass == 0) {
      if (r == 8) {
        first_pass8(in_layout, m, in_base, in.im, dst_re, dst_im, tw, pad, out_shift, perm);
      } else {
        first_pass4(in_layout, m, in_base, in.im, dst_re, dst_im, tw, pad, out_shift, perm);
      }
    } else if (pass + 1 < passes) {
      // Radix 4 comes only first and last, so every middle pass is radix 8.
      middle_pass8(m, s, src_re, src_im, dst_re, dst_im, tw, pad, out_shift);
    } else if (out_layout == kGather) {
      r == 8 ? scatter_pass8(s, src_re, src_im, dst_re, pad) : scatter_pass4(s, src_re, src_im, dst_re, pad);
    } else if (r == 8) {
      last_pass8(out_layout, s, src_re, src_im, dst_re, dst_im, scale, pad);
    } else {
      last_pass4(out_layout, s, src_re, src_im, dst_re, dst_im, scale, pad);
    }
    tw += 2 * (r - 1) * m;
    len = m;
    s *= r;
    src_re = dst_re;
    src_im = dst_im;
    next ^= 1;
  }
  return last_buf;
}

}  // namespace vectkit::internal
