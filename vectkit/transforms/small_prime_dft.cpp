// The direct DFT of a small prime length: its tables and its run.
#include "vectkit/transforms/small_prime_dft_internal.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "vectkit/transforms/fft_vector_internal.h"
#include "vectkit/transforms/pass_attributes_internal.h"
#include "vectkit/transforms/transform_constants_internal.h"

namespace vectkit::internal {

namespace {

// Outputs k to k + 3 (k < h, the row width a multiple of four) of
//   e[k] = x0 + sum_j cos(2 pi jk / p) t[j],  o[k] = sum_j sin(2 pi jk / p) u[j]
// over the pairs j, with t = x[j] + x[p - j] and u = x[j] - x[p - j].
VK_CLONES void pair_sums(std::size_t h, std::size_t width, const double* VK_RESTRICT c, const double* VK_RESTRICT s,
                         const double* VK_RESTRICT tr, const double* VK_RESTRICT ti, const double* VK_RESTRICT ur,
                         const double* VK_RESTRICT ui, double x0r, double x0i, double* VK_RESTRICT er,
                         double* VK_RESTRICT ei, double* VK_RESTRICT orr, double* VK_RESTRICT ori) {
  for (std::size_t k = 0; k < width; k += 4) {
    V4 aer = splat4(x0r), aei = splat4(x0i), aor = splat4(0.0), aoi = splat4(0.0);
    for (std::size_t j = 0; j < h; ++j) {
      const V4 cj = load4(c + j * width + k), sj = load4(s + j * width + k);
      aer += cj * tr[j];
      aei += cj * ti[j];
      aor += sj * ur[j];
      aoi += sj * ui[j];
    }
    store4(er + k, aer);
    store4(ei + k, aei);
    store4(orr + k, aor);
    store4(ori + k, aoi);
  }
}

// The same when one of each pair of sums has only zero terms (a real input, or the
// Hermitian one of a real output with its parts exchanged): e from t alone, o
// from u alone, half the work.
VK_CLONES void half_sums(std::size_t h, std::size_t width, const double* VK_RESTRICT c, const double* VK_RESTRICT s,
                         const double* VK_RESTRICT t, const double* VK_RESTRICT u, double x0, double* VK_RESTRICT e,
                         double* VK_RESTRICT o) {
  for (std::size_t k = 0; k < width; k += 4) {
    V4 ae = splat4(x0), ao = splat4(0.0);
    for (std::size_t j = 0; j < h; ++j) {
      ae += load4(c + j * width + k) * t[j];
      ao += load4(s + j * width + k) * u[j];
    }
    store4(e + k, ae);
    store4(o + k, ao);
  }
}

}  // namespace

SmallPrimeDft::SmallPrimeDft(std::size_t p)
    : p_(p), half_((p - 1) / 2), width_((half_ + 3) / 4 * 4), cos_(half_ * width_, 0.0), sin_(half_ * width_, 0.0) {
  // Row j - 1 (pair j), column k - 1 (output k).
  for (std::size_t j = 1; j <= half_; ++j) {
    for (std::size_t k = 1; k <= half_; ++k) {
      const Root w = unit_root((std::uint64_t{j} * k) % p, p);
      cos_[(j - 1) * width_ + k - 1] = w.re;
      sin_[(j - 1) * width_ + k - 1] = w.im;
    }
  }
}

bool SmallPrimeDft::run(double* re, double* im, double* scratch, bool any_input) const {
  const std::size_t p = p_, h = half_, w = width_;
  double* tr = scratch;
  double* ti = tr + w;
  double* ur = ti + w;
  double* ui = ur + w;
  double* er = ui + w;
  double* ei = er + w;
  double* orr = ei + w;
  double* ori = orr + w;
  double sr = re[0], si = im[0];
  bool has_tr = false, has_ti = false, has_ur = false, has_ui = false;
  for (std::size_t j = 1; j <= h; ++j) {
    tr[j - 1] = re[j] + re[p - j];
    ti[j - 1] = im[j] + im[p - j];
    ur[j - 1] = re[j] - re[p - j];
    ui[j - 1] = im[j] - im[p - j];
    has_tr = has_tr || tr[j - 1] != 0.0;
    has_ti = has_ti || ti[j - 1] != 0.0;
    has_ur = has_ur || ur[j - 1] != 0.0;
    has_ui = has_ui || ui[j - 1] != 0.0;
    sr += tr[j - 1];
    si += ti[j - 1];
  }
  if (!(has_tr && has_ti) && !(has_ur && has_ui)) {
    // The e and o of the side without terms are x0 and 0.
    double* e_of_t = has_ti ? ei : er;
    double* o_of_u = has_ui ? ori : orr;
    half_sums(h, w, cos_.data(), sin_.data(), has_ti ? ti : tr, has_ui ? ui : ur, has_ti ? im[0] : re[0], e_of_t,
              o_of_u);
    std::fill(has_ti ? er : ei, (has_ti ? er : ei) + h, has_ti ? re[0] : im[0]);
    std::fill(has_ui ? orr : ori, (has_ui ? orr : ori) + h, 0.0);
  } else if (any_input) {
    pair_sums(h, w, cos_.data(), sin_.data(), tr, ti, ur, ui, re[0], im[0], er, ei, orr, ori);
  } else {
    return false;
  }
  re[0] = sr;
  im[0] = si;
  // X[k] = e - i o, X[p - k] = e + i o.
  for (std::size_t k = 1; k <= h; ++k) {
    re[k] = er[k - 1] + ori[k - 1];
    im[k] = ei[k - 1] - orr[k - 1];
    re[p - k] = er[k - 1] - ori[k - 1];
    im[p - k] = ei[k - 1] + orr[k - 1];
  }
  return true;
}

}  // namespace vectkit::internal
