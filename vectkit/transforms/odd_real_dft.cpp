// The odd real DFT's factor splits and its index maps, built once per length, and
// the row and column passes that run it.
#include "vectkit/transforms/odd_real_dft_internal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "vectkit/transforms/fft_vector_internal.h"
#include "vectkit/transforms/pass_attributes_internal.h"
#include "vectkit/transforms/transform_constants_internal.h"

namespace vectkit::internal {

namespace {

// Coprime n1 n2 = n with n1 as close to sqrt(n) as the prime powers of n allow;
// false for a prime power (or a prime), which has no such split.
bool coprime_split(std::size_t n, std::size_t& n1, std::size_t& n2) {
  std::vector<std::size_t> powers;
  std::size_t rest = n;
  for (std::size_t p = 2; p * p <= rest; ++p) {
    if (rest % p != 0) continue;
    std::size_t q = 1;
    while (rest % p == 0) {
      q *= p;
      rest /= p;
    }
    powers.push_back(q);
  }
  if (rest > 1) powers.push_back(rest);
  if (powers.size() < 2) return false;
  std::size_t best = n;
  for (std::size_t mask = 1; mask + 1 < (std::size_t{1} << powers.size()); ++mask) {
    std::size_t d = 1;
    for (std::size_t i = 0; i < powers.size(); ++i) {
      if (mask & (std::size_t{1} << i)) d *= powers[i];
    }
    if (std::max(d, n / d) < std::max(best, n / best)) best = d;
  }
  // The factor with the larger prime is the row length: its costly radix then runs
  // over the row pairs (measured faster at 63, 1023 and 4095).
  auto largest_prime = [](std::size_t v) {
    std::size_t p = 2, largest = 1;
    for (; p * p <= v; ++p) {
      while (v % p == 0) {
        largest = p;
        v /= p;
      }
    }
    return v > 1 ? v : largest;
  };
  n2 = largest_prime(best) > largest_prime(n / best) ? best : n / best;
  n1 = n / n2;
  return true;
}

// p^a p^b = n for a prime power p^k, k >= 2, with a = k / 2; false otherwise.
bool prime_power_split(std::size_t n, std::size_t& n1, std::size_t& n2) {
  std::size_t p = 2;
  while (p * p <= n && n % p != 0) ++p;
  if (p * p > n) return false;  // n is prime
  std::size_t k = 0, rest = n;
  while (rest % p == 0) {
    rest /= p;
    ++k;
  }
  if (rest != 1) return false;
  n1 = 1;
  for (std::size_t i = 0; i < k / 2; ++i) n1 *= p;
  n2 = n / n1;
  return true;
}

}  // namespace

namespace {

// The row products for a half-length H known at compile time (n2 = 2H + 1), so that
// their short loops unroll; the forward one stores whole vectors into the columns,
// whose array has room for the last row's padding (real_width_).
template <std::size_t H>
VK_INLINE void rows_forward_h(std::size_t rows, std::size_t kept, const std::uint32_t* place, const double* cos_table,
                              const double* sin_table, const double* x, double* col_r, double* col_i) {
  constexpr std::size_t n2 = 2 * H + 1, W = (H + 1 + 3) / 4 * 4;
  for (std::size_t j1 = 0; j1 < rows; ++j1) {
    const std::uint32_t* at = place + j1 * n2;
    double t[H + 1], u[H + 1];
    const double a0 = x[at[0]];
    VK_UNROLL16 for (std::size_t k = 1; k <= H; ++k) {
      const double a = x[at[k]], b = x[at[n2 - k]];
      t[k] = a + b;
      u[k] = a - b;
    }
    VK_UNROLL16 for (std::size_t c = 0; c < W; c += 4) {
      V4 er = splat4(a0), ei = splat4(0.0);
      VK_UNROLL16 for (std::size_t k = 1; k <= H; ++k) {
        er = er + load4(cos_table + (k - 1) * W + c) * t[k];
        ei = ei + load4(sin_table + (k - 1) * W + c) * u[k];
      }
      store4(col_r + j1 * kept + c, er);
      store4(col_i + j1 * kept + c, ei);
    }
  }
}

template <std::size_t H>
VK_INLINE void rows_inverse_h(std::size_t rows, std::size_t kept, const std::uint32_t* place, const double* cos_table,
                              const double* sin_table, const double* col_r, const double* col_i, double* x) {
  constexpr std::size_t n2 = 2 * H + 1, W = (H + 1 + 3) / 4 * 4;
  for (std::size_t j1 = 0; j1 < rows; ++j1) {
    const double* vr = col_r + j1 * kept;
    const double* vi = col_i + j1 * kept;
    alignas(32) double er[W], orr[W];
    VK_UNROLL16 for (std::size_t c = 0; c < W; c += 4) {
      V4 e = splat4(vr[0]), o = splat4(0.0);
      VK_UNROLL16 for (std::size_t k = 1; k <= H; ++k) {
        e = e + load4(cos_table + (k - 1) * W + c) * vr[k];
        o = o + load4(sin_table + (k - 1) * W + c) * vi[k];
      }
      store4(er + c, e);
      store4(orr + c, o);
    }
    const std::uint32_t* at = place + j1 * n2;
    x[at[0]] = er[0];
    VK_UNROLL16 for (std::size_t c = 1; c <= H; ++c) {
      x[at[c]] = er[c] - orr[c];
      x[at[n2 - c]] = er[c] + orr[c];
    }
  }
}

static_assert(kLargestRadix == 31, "the switches below cover the odd row lengths up to 31");

}  // namespace

// The switches call the templates directly: a lambda between them would be a
// function of its own, compiled outside the clones.
VK_CLONES void real_rows_forward(std::size_t rows, std::size_t n2, std::size_t kept, const std::uint32_t* place,
                                 const double* cos_table, const double* sin_table, const double* x, double* col_r,
                                 double* col_i) {
  switch (n2 / 2) {
    case 1:
      rows_forward_h<1>(rows, kept, place, cos_table, sin_table, x, col_r, col_i);
      break;
    case 2:
      rows_forward_h<2>(rows, kept, place, cos_table, sin_table, x, col_r, col_i);
      break;
    case 3:
      rows_forward_h<3>(rows, kept, place, cos_table, sin_table, x, col_r, col_i);
      break;
    case 4:
      rows_forward_h<4>(rows, kept, place, cos_table, sin_table, x, col_r, col_i);
      break;
    case 5:
      rows_forward_h<5>(rows, kept, place, cos_table, sin_table, x, col_r, col_i);
      break;
    case 6:
      rows_forward_h<6>(rows, kept, place, cos_table, sin_table, x, col_r, col_i);
      break;
    case 7:
      rows_forward_h<7>(rows, kept, place, cos_table, sin_table, x, col_r, col_i);
      break;
    case 8:
      rows_forward_h<8>(rows, kept, place, cos_table, sin_table, x, col_r, col_i);
      break;
    case 9:
      rows_forward_h<9>(rows, kept, place, cos_table, sin_table, x, col_r, col_i);
      break;
    case 10:
      rows_forward_h<10>(rows, kept, place, cos_table, sin_table, x, col_r, col_i);
      break;
    case 11:
      rows_forward_h<11>(rows, kept, place, cos_table, sin_table, x, col_r, col_i);
      break;
    case 12:
      rows_forward_h<12>(rows, kept, place, cos_table, sin_table, x, col_r, col_i);
      break;
    case 13:
      rows_forward_h<13>(rows, kept, place, cos_table, sin_table, x, col_r, col_i);
      break;
    case 14:
      rows_forward_h<14>(rows, kept, place, cos_table, sin_table, x, col_r, col_i);
      break;
    default:
      rows_forward_h<15>(rows, kept, place, cos_table, sin_table, x, col_r, col_i);
      break;
  }
}

VK_CLONES void real_rows_inverse(std::size_t rows, std::size_t n2, std::size_t kept, const std::uint32_t* place,
                                 const double* cos_table, const double* sin_table, const double* col_r,
                                 const double* col_i, double* x) {
  switch (n2 / 2) {
    case 1:
      rows_inverse_h<1>(rows, kept, place, cos_table, sin_table, col_r, col_i, x);
      break;
    case 2:
      rows_inverse_h<2>(rows, kept, place, cos_table, sin_table, col_r, col_i, x);
      break;
    case 3:
      rows_inverse_h<3>(rows, kept, place, cos_table, sin_table, col_r, col_i, x);
      break;
    case 4:
      rows_inverse_h<4>(rows, kept, place, cos_table, sin_table, col_r, col_i, x);
      break;
    case 5:
      rows_inverse_h<5>(rows, kept, place, cos_table, sin_table, col_r, col_i, x);
      break;
    case 6:
      rows_inverse_h<6>(rows, kept, place, cos_table, sin_table, col_r, col_i, x);
      break;
    case 7:
      rows_inverse_h<7>(rows, kept, place, cos_table, sin_table, col_r, col_i, x);
      break;
    case 8:
      rows_inverse_h<8>(rows, kept, place, cos_table, sin_table, col_r, col_i, x);
      break;
    case 9:
      rows_inverse_h<9>(rows, kept, place, cos_table, sin_table, col_r, col_i, x);
      break;
    case 10:
      rows_inverse_h<10>(rows, kept, place, cos_table, sin_table, col_r, col_i, x);
      break;
    case 11:
      rows_inverse_h<11>(rows, kept, place, cos_table, sin_table, col_r, col_i, x);
      break;
    case 12:
      rows_inverse_h<12>(rows, kept, place, cos_table, sin_table, col_r, col_i, x);
      break;
    case 13:
      rows_inverse_h<13>(rows, kept, place, cos_table, sin_table, col_r, col_i, x);
      break;
    case 14:
      rows_inverse_h<14>(rows, kept, place, cos_table, sin_table, col_r, col_i, x);
      break;
    default:
      rows_inverse_h<15>(rows, kept, place, cos_table, sin_table, col_r, col_i, x);
      break;
  }
}

bool OddRealDft::fits(std::size_t n, std::size_t& n1, std::size_t& n2, bool& coprime) {
  if (n % 2 == 0) return false;
  coprime = coprime_split(n, n1, n2);
  if (!coprime && !prime_power_split(n, n1, n2)) return false;
  return ComplexFft::batches(n1) && ComplexFft::batches(n2);
}

OddRealDft::OddRealDft(std::size_t n1, std::size_t n2, bool coprime, const std::vector<std::uint32_t>& place)
    : n2_(n2),
      pairs_((n1 + 1) / 2),
      kept_((n2 - 1) / 2 + 1),
      half_((n1 * n2 + 1) / 2),
      rows_(n2, pairs_),
      cols_(n1, kept_),
      row_size_(n2 * pairs_),
      col_size_(n1 * kept_),
      place_a_(n2 * pairs_),
      place_b_(n2 * pairs_),
      out_cell_(half_),
      out_sign_(half_),
      in_k_(n1 * kept_),
      in_sign_(n1 * kept_) {
  // n1 and n2 are odd factors of at least 3 (fits), which the analyser cannot see
  // from here: the divisions below are by them.
  const std::size_t n = n1 * n2;
  auto input = [&](std::size_t j1, std::size_t j2) {
    return place[coprime ? (n2 * j1 + n1 * j2) % n : n1 * j2 + j1];  // NOLINT(clang-analyzer-core.DivideZero)
  };
  for (std::size_t j2 = 0; j2 < n2; ++j2) {
    for (std::size_t r = 0; r < pairs_; ++r) {
      place_a_[j2 * pairs_ + r] = input(2 * r, j2);
      place_b_[j2 * pairs_ + r] = 2 * r + 1 < n1 ? input(2 * r + 1, j2) : 0;
    }
  }
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t k1 = coprime ? k % n1 : k / n2, k2 = k % n2;  // NOLINT(clang-analyzer-core.DivideZero)
    if (k2 < kept_) {
      const std::size_t cell = k1 * kept_ + k2;
      in_k_[cell] = static_cast<std::uint32_t>(2 * k < n ? k : n - k);
      in_sign_[cell] = 2 * k < n ? 1.0 : -1.0;
    }
    if (2 * k < n) {
      const bool direct = k2 < kept_;
      // conj X[n - k]: n - k is at ((n1 - k1) mod n1, n2 - k2) by the remainders,
      // at (n1 - 1 - k1, n2 - k2) in the Cooley-Tukey order k = k2 + n2 k1.
      const std::size_t mirror = coprime ? (n1 - k1) % n1 : n1 - 1 - k1;  // NOLINT(clang-analyzer-core.DivideZero)
      out_cell_[k] = static_cast<std::uint32_t>(direct ? k1 * kept_ + k2 : mirror * kept_ + (n2 - k2));
      out_sign_[k] = direct ? 1.0 : -1.0;
    }
  }
  if (n2 <= kLargestRadix) {
    real_width_ = (kept_ + 3) / 4 * 4;
    // The last row's vector stores run past the kept columns by the padding.
    col_size_ += real_width_ - kept_;
    row_place_.resize(n);
    for (std::size_t j1 = 0; j1 < n1; ++j1) {
      for (std::size_t j2 = 0; j2 < n2; ++j2) row_place_[j1 * n2 + j2] = input(j1, j2);
    }
    const std::size_t h = n2 / 2;
    for (std::vector<double>* t : {&fwd_cos_, &fwd_sin_, &inv_cos_, &inv_sin_}) t->assign(h * real_width_, 0.0);
    for (std::size_t k = 1; k <= h; ++k) {
      for (std::size_t c = 0; c < kept_; ++c) {
        const Root w = unit_root(std::uint64_t{k} * c, n2);
        const std::size_t at = (k - 1) * real_width_ + c;
        fwd_cos_[at] = w.re;
        fwd_sin_[at] = -w.im;
        inv_cos_[at] = 2 * w.re;
        inv_sin_[at] = 2 * w.im;
      }
    }
  }
  if (!coprime) {
    // Cooley-Tukey's twiddle exp(-2 pi i j1 k2 / n) between rows and columns.
    tw_r_.resize(n1 * kept_);
    tw_i_.resize(n1 * kept_);
    for (std::size_t j1 = 0; j1 < n1; ++j1) {
      for (std::size_t k2 = 0; k2 < kept_; ++k2) {
        const Root w = unit_root(std::uint64_t{j1} * k2, n);
        tw_r_[j1 * kept_ + k2] = w.re;
        tw_i_[j1 * kept_ + k2] = -w.im;
      }
    }
  }
}

std::size_t OddRealDft::scratch_doubles() const {
  return 2 * (row_size_ + col_size_ + half_) + std::max(rows_.scratch_doubles(), cols_.scratch_doubles());
}

}  // namespace vectkit::internal
