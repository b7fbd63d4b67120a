// Compiler hints shared by the transform passes (the power-of-two package and the
// any-length DCT), so both files are built the same way.
#pragma once

namespace vectkit {

// Portable runtime dispatch: the hot functions are compiled twice on x86-64 GCC,
// once for the baseline and once for AVX2/FMA, and the loader picks one. Clang,
// other targets and a build with VECTKIT_TARGET_CLONES off get the baseline only.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(VECTKIT_NO_CLONES)
#define VK_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define VK_CLONES
#endif

// The loops over the points of a butterfly must be unrolled completely so that the
// points live in registers; -O2 unrolls only loops that do not grow the code, so it
// is asked for by count (8 for the radix-8 package, 16 for the any-length radices,
// 32 for the vectors of the short kernels).
#if defined(__GNUC__)
#define VK_INLINE inline __attribute__((always_inline))
#define VK_RESTRICT __restrict
#define VK_COLD __attribute__((noinline, cold))
// On a lambda's parameter list: the body of a dispatcher's case (with_layout).
#define VK_INLINE_LAMBDA __attribute__((always_inline))
#define VK_UNROLL8 _Pragma("GCC unroll 8")
#define VK_UNROLL16 _Pragma("GCC unroll 16")
#define VK_UNROLL32 _Pragma("GCC unroll 32")
// On the per-thread caches and scratch the drivers read on every call. The library
// is built position-independent, where a thread_local is reached through a call
// to __tls_get_addr by default; that call cost the 8-value DCT 6 % of its time.
// The initial-exec model reads it at a fixed offset from the thread pointer; the
// few dozen bytes it takes come from the static TLS block, which glibc keeps room
// in for libraries opened later.
#define VK_THREAD_LOCAL __attribute__((tls_model("initial-exec"))) thread_local
#else
#define VK_INLINE inline
#define VK_RESTRICT
#define VK_COLD
#define VK_INLINE_LAMBDA
#define VK_UNROLL8
#define VK_UNROLL16
#define VK_UNROLL32
#define VK_THREAD_LOCAL thread_local
#endif

}  // namespace vectkit
