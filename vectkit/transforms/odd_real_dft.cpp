// The odd real DFT's factor splits and its index maps, built once per length, and
// the row and column passes that run it.
#include "vectkit/transforms/odd_real_dft_internal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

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
  auto input = [&](std::size_t j1, std::size_t j2) { return place[coprime ? (n2 * j1 + n1 * j2) % n : n1 * j2 + j1]; };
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
