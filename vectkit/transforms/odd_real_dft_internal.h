// The real DFT of odd length n = n1 n2 under the DCT of other lengths, as a
// two-dimensional transform whose rows are real: about half the work of an
// n-point complex FFT of real data. A built transform never changes: threads share
// it, each run brings its own scratch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vectkit/transforms/mixed_radix_fft_internal.h"
#include "vectkit/transforms/pass_attributes_internal.h"

namespace vectkit::internal {

// Real DFT of odd length n = n1 n2 on an n1 x n2 array. With n1 and n2 coprime,
// Good and Thomas's mapping: input j = (n2 j1 + n1 j2) mod n, output k the one with
// k mod n1 = k1 and k mod n2 = k2, and the DFT is the two-dimensional DFT of the
// array, with no twiddles. For a prime power, Cooley and Tukey's: j = n1 j2 + j1,
// k = k2 + n2 k1, with the twiddle exp(-2 pi i j1 k2 / n) between the rows and
// the columns. Either way the rows are real, so they go through the row FFT two at
// a time (one as real, one as imaginary part), or, when they are short (up to
// kLargestRadix points), one at a time as a folded matrix product; of the
// Hermitian result only the columns k2 <= (n2 - 1)/2 are transformed: about half
// the work of an n-point complex FFT of real data.

// The short rows' matrix products, out of line so that they run in the AVX2
// clone: `rows` real rows of n2 points, element j2 of row j1 at
// x[place[j1 n2 + j2]], to (or from) the kept columns, element k2 of row j1 at
// j1 kept + k2. The coefficients are OddRealDft's.
void real_rows_forward(std::size_t rows, std::size_t n2, std::size_t kept, const std::uint32_t* place,
                       const double* cos_table, const double* sin_table, const double* x, double* col_r, double* col_i);
void real_rows_inverse(std::size_t rows, std::size_t n2, std::size_t kept, const std::uint32_t* place,
                       const double* cos_table, const double* sin_table, const double* col_r, const double* col_i,
                       double* x);

class OddRealDft {
 public:
  // Whether n can go this way: two factors, coprime or of a prime power, each of
  // which the complex FFT can run in batches (every length can).
  // Sets `coprime` to false for a prime power, which goes the Cooley-Tukey way.
  static bool fits(std::size_t n, std::size_t& n1, std::size_t& n2, bool& coprime);

  // place[i]: where v[i] is in the caller's array (read going forward, written
  // going back).
  OddRealDft(std::size_t n1, std::size_t n2, bool coprime, const std::vector<std::uint32_t>& place);

  // Doubles of scratch forward and inverse need: the rows, the columns, the
  // spectrum and the FFTs' own.
  std::size_t scratch_doubles() const;

  // V[k] for 0 <= k <= (n-1)/2, in the scratch: the result of forward, the input
  // of inverse.
  double* spectrum_re(double* scratch) const { return scratch + 2 * (row_size_ + col_size_); }
  double* spectrum_im(double* scratch) const { return spectrum_re(scratch) + half_; }

  // V = DFT(v), v read from x.
  void forward(const double* x, double* scratch) const;

  // v = inverse DFT (unscaled) of the Hermitian V in spec_r/spec_i, written to x.
  void inverse(double* x, double* scratch) const;

 private:
  // Multiplies the kept columns by the Cooley-Tukey twiddles (sign 1) or their
  // conjugates (sign -1); nothing for the prime-factor order.
  void twiddle(double sign, double* col_r, double* col_i) const;

  // Rows longer than kLargestRadix: from the caller's array to the kept columns
  // and back in pairs of rows through rows_.
  void paired_rows_forward(const double* x, double* row_r, double* row_i, double* col_r, double* col_i,
                           double* fft_scratch) const;
  void paired_rows_inverse(double* row_r, double* row_i, const double* col_r, const double* col_i, double* x,
                           double* fft_scratch) const;

  std::size_t n2_;     // row length (odd; the n1 rows are odd in number too)
  std::size_t pairs_;  // (n1 + 1) / 2 row pairs, the last one a single row
  std::size_t kept_;   // (n2 - 1) / 2 + 1 columns transformed
  std::size_t half_;   // (n + 1) / 2 values of V kept, 0 <= k <= (n-1)/2
  ComplexFft rows_;    // n2 points, a batch of `pairs_`
  ComplexFft cols_;    // n1 points, a batch of `kept_`
  // Scratch, in this order: the row pairs (element j2 of pair r at j2 pairs + r),
  // re then im, row_size_ each; the columns (element k1 of column k2 at
  // k1 kept + k2, then the short rows' padding), col_size_ each; V, half_ each;
  // the FFTs' scratch.
  std::size_t row_size_;
  std::size_t col_size_;
  std::vector<std::uint32_t> place_a_;   // caller's index of row 2r, element j2, at j2 pairs + r
  std::vector<std::uint32_t> place_b_;   // the same for row 2r + 1 (unused for the last pair)
  std::vector<std::uint32_t> out_cell_;  // V[k]'s cell, or its conjugate's
  std::vector<double> out_sign_;         // 1, or -1 where out_cell_ holds the conjugate
  std::vector<std::uint32_t> in_k_;      // for each cell, the k <= (n-1)/2 it is V[k] of
  std::vector<double> in_sign_;          // 1, or -1 where the cell is conj V[k]
  std::vector<double> tw_r_;             // Cooley-Tukey twiddles per cell, empty for coprime factors
  std::vector<double> tw_i_;             //
  // Rows of up to kLargestRadix points are transformed one real row at a time as a
  // matrix product (real_width_ != 0) instead of in pairs through rows_: no pairs
  // to split, half the products of a complex butterfly. Coefficients of input (or
  // spectrum) index k for the outputs c at (k - 1) real_width_ + c, the rows padded
  // with zeros to real_width_, a multiple of four covering kept_ outputs.
  std::size_t real_width_ = 0;
  std::vector<std::uint32_t> row_place_;  // caller's index of element j2 of row j1, at j1 n2 + j2
  std::vector<double> fwd_cos_;           // cos(2 pi k c / n2), k >= 1
  std::vector<double> fwd_sin_;           // -sin(2 pi k c / n2)
  std::vector<double> inv_cos_;           // 2 cos(2 pi k c / n2): element c of the row from V[k]
  std::vector<double> inv_sin_;           // 2 sin(2 pi k c / n2)
};

// forward, inverse and twiddle are always inline: the DCT runs them without a call in
// between, as it does the row and column FFTs.

VK_INLINE void OddRealDft::forward(const double* x, double* scratch) const {
  double* row_r = scratch;
  double* row_i = row_r + row_size_;
  double* col_r = row_i + row_size_;
  double* col_i = col_r + col_size_;
  double* spec_r = col_i + col_size_;
  double* spec_i = spec_r + half_;
  double* fft_scratch = spec_i + half_;
  if (real_width_ != 0) {
    real_rows_forward(row_place_.size() / n2_, n2_, kept_, row_place_.data(), fwd_cos_.data(), fwd_sin_.data(), x,
                      col_r, col_i);
  } else {
    paired_rows_forward(x, row_r, row_i, col_r, col_i, fft_scratch);
  }
  twiddle(1.0, col_r, col_i);
  cols_.run_batch(col_r, col_i, kept_, fft_scratch);
  for (std::size_t k = 0; k < half_; ++k) {
    spec_r[k] = col_r[out_cell_[k]];
    spec_i[k] = out_sign_[k] * col_i[out_cell_[k]];
  }
}

VK_INLINE void OddRealDft::paired_rows_forward(const double* x, double* row_r, double* row_i, double* col_r,
                                               double* col_i, double* fft_scratch) const {
  const std::size_t last = pairs_ - 1;  // n1 is odd: the last row has no partner
  for (std::size_t e = 0; e < n2_ * pairs_; ++e) row_r[e] = x[place_a_[e]];
  for (std::size_t j2 = 0; j2 < n2_; ++j2) {
    const std::size_t base = j2 * pairs_;
    for (std::size_t r = 0; r < last; ++r) row_i[base + r] = x[place_b_[base + r]];
    row_i[base + last] = 0.0;
  }
  rows_.run_batch(row_r, row_i, pairs_, fft_scratch);
  for (std::size_t k2 = 0; k2 < kept_; ++k2) {
    // Z = A + i B with A, B the spectra of the two real rows:
    // A = (Z[k] + conj Z[-k]) / 2, B = (Z[k] - conj Z[-k]) / 2i.
    const double* zr = &row_r[k2 * pairs_];
    const double* zi = &row_i[k2 * pairs_];
    const std::size_t mk = k2 == 0 ? 0 : n2_ - k2;
    const double* wr = &row_r[mk * pairs_];
    const double* wi = &row_i[mk * pairs_];
    for (std::size_t r = 0; r < last; ++r) {
      const double ar = zr[r], ai = zi[r], br = wr[r], bi = -wi[r];
      col_r[2 * r * kept_ + k2] = 0.5 * (ar + br);
      col_i[2 * r * kept_ + k2] = 0.5 * (ai + bi);
      col_r[(2 * r + 1) * kept_ + k2] = 0.5 * (ai - bi);
      col_i[(2 * r + 1) * kept_ + k2] = -0.5 * (ar - br);
    }
    col_r[2 * last * kept_ + k2] = zr[last];
    col_i[2 * last * kept_ + k2] = zi[last];
  }
}

VK_INLINE void OddRealDft::inverse(double* x, double* scratch) const {
  double* row_r = scratch;
  double* row_i = row_r + row_size_;
  double* col_r = row_i + row_size_;
  double* col_i = col_r + col_size_;
  const double* spec_r = col_i + col_size_;
  const double* spec_i = spec_r + half_;
  double* fft_scratch = col_i + col_size_ + 2 * half_;
  for (std::size_t c = 0; c < in_k_.size(); ++c) {
    col_r[c] = spec_r[in_k_[c]];
    col_i[c] = in_sign_[c] * spec_i[in_k_[c]];
  }
  // Inverse transforms: the forward FFT with real and imaginary arrays exchanged.
  cols_.run_batch(col_i, col_r, kept_, fft_scratch);
  twiddle(-1.0, col_r, col_i);
  if (real_width_ != 0) {
    real_rows_inverse(row_place_.size() / n2_, n2_, kept_, row_place_.data(), inv_cos_.data(), inv_sin_.data(), col_r,
                      col_i, x);
  } else {
    paired_rows_inverse(row_r, row_i, col_r, col_i, x, fft_scratch);
  }
}

VK_INLINE void OddRealDft::paired_rows_inverse(double* row_r, double* row_i, const double* col_r, const double* col_i,
                                               double* x, double* fft_scratch) const {
  const std::size_t last = pairs_ - 1;
  for (std::size_t k2 = 0; k2 < n2_; ++k2) {
    // Z = A + i B over the whole row, A and B extended by A[-k] = conj A[k].
    const bool upper = k2 >= kept_;
    const std::size_t at = upper ? n2_ - k2 : k2;
    const double sign = upper ? -1.0 : 1.0;
    double* zr = &row_r[k2 * pairs_];
    double* zi = &row_i[k2 * pairs_];
    for (std::size_t r = 0; r < last; ++r) {
      const double ar = col_r[2 * r * kept_ + at], ai = sign * col_i[2 * r * kept_ + at];
      const double br = col_r[(2 * r + 1) * kept_ + at], bi = sign * col_i[(2 * r + 1) * kept_ + at];
      zr[r] = ar - bi;
      zi[r] = ai + br;
    }
    zr[last] = col_r[2 * last * kept_ + at];
    zi[last] = sign * col_i[2 * last * kept_ + at];
  }
  rows_.run_batch(row_i, row_r, pairs_, fft_scratch);
  for (std::size_t e = 0; e < n2_ * pairs_; ++e) x[place_a_[e]] = row_r[e];
  for (std::size_t j2 = 0; j2 < n2_; ++j2) {
    const std::size_t base = j2 * pairs_;
    for (std::size_t r = 0; r < last; ++r) x[place_b_[base + r]] = row_i[base + r];
  }
}

VK_INLINE void OddRealDft::twiddle(double sign, double* col_r, double* col_i) const {
  const double* wr = tw_r_.data();
  const double* wi = tw_i_.data();
  for (std::size_t c = 0; c < tw_r_.size(); ++c) {
    const double ar = col_r[c], ai = col_i[c], br = wr[c], bi = sign * wi[c];
    col_r[c] = ar * br - ai * bi;
    col_i[c] = ar * bi + ai * br;
  }
}

}  // namespace vectkit::internal
