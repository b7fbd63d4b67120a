// Constants both FFT engines (the package and the DCT of other lengths) and the
// drivers share: pi and sqrt(1/2) from <numbers>, the rounded DC factor the direct
// path and the files it wrote depend on, the cosine table of the short kernels and
// the long-double angles every twiddle table is built from.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

namespace vectkit::internal {

constexpr double kPi = std::numbers::pi;
constexpr long double kPiL = std::numbers::pi_v<long double>;
constexpr long double kTwoPiL = 2 * kPiL;

// cos(pi / 4) = sqrt(1/2), the factor of the radix-8 butterflies and of the fast
// orthonormal DCT's index 0.
constexpr double kHalfRoot = std::numbers::sqrt2 / 2;

// The direct DCT's factor for index 0: sqrt(1/2) rounded to ten digits, off it by
// about 1e-11. The DCT of other lengths keeps it so that its results agree with
// the direct path and with the files written through it.
constexpr double kRoundedHalfRoot = 0.7071067812;

// The angle 2 pi r / period in long double, r reduced first so that the angle stays
// small and keeps its precision for large r. Tables take cos and sin of it in long
// double and round once, so they carry no error of their own beyond that rounding.
// period >= 1: every caller's is a transform length or a multiple of one.
inline long double turn_angle(std::uint64_t r, std::uint64_t period) {
  // NOLINTNEXTLINE(clang-analyzer-core.DivideZero,clang-analyzer-core.UndefinedBinaryOperatorResult)
  return kTwoPiL * static_cast<long double>(r % period) / static_cast<long double>(period);
}

// cos and sin of 2 pi r / period, rounded once from long double.
struct Root {
  double re;
  double im;
};
inline Root unit_root(std::uint64_t r, std::uint64_t period) {
  const long double t = turn_angle(r, period);
  return {static_cast<double>(std::cos(t)), static_cast<double>(std::sin(t))};
}

// cos(pi k / 64) for 0 <= k <= 32, the first quadrant in steps of pi / 64: every
// twiddle of the short kernels (down to the 32-value cosine transform's quarter-
// sample shifts) is one of these up to sign.
constexpr double kCosPi64[33] = {
    1.00000000000000000000, 0.99879545620517239271, 0.99518472667219688624,
    0.98917650996478097345, 0.98078528040323044912, 0.97003125319454399260,
    0.95694033573220886493, 0.94154406518302077841, 0.92387953251128675612,
    0.90398929312344333158, 0.88192126434835502971, 0.85772861000027206990,
    0.83146961230254523707, 0.80320753148064490980, 0.77301045336273696081,
    0.74095112535495909117, 0.70710678118654752440, 0.67155895484701840062,
    0.63439328416364549821, 0.59569930449243334346, 0.55557023301960222474,
    0.51410274419322172659, 0.47139673682599764855, 0.42755509343028209432,
    0.38268343236508977172, 0.33688985339222005068, 0.29028467725446236763,
    0.24298017990326388994, 0.19509032201612826784, 0.14673047445536175165,
    0.09801714032956060199, 0.04906767432741801425, 0.0,
};

// cos and sin of pi k / 64 for any k >= 0, from the table's quadrant.
constexpr double cos_pi64(std::size_t k) {
  k %= 128;
  if (k > 64) k = 128 - k;
  return k <= 32 ? kCosPi64[k] : -kCosPi64[64 - k];
}
constexpr double sin_pi64(std::size_t k) { return cos_pi64(k + 96); }
// The same in steps of pi / 32.
constexpr double cos_pi32(std::size_t k) { return cos_pi64(2 * k); }
constexpr double sin_pi32(std::size_t k) { return sin_pi64(2 * k); }

// The odd-index cosines of the 4- and 8-value cosine transforms.
constexpr double kCos1_8 = 0.92387953251128675613;   // cos(pi / 8)
constexpr double kCos3_8 = 0.38268343236508977173;   // cos(3 pi / 8)
constexpr double kCos1_16 = 0.98078528040323044913;  // cos(pi / 16)
constexpr double kCos3_16 = 0.83146961230254523708;  // cos(3 pi / 16)
constexpr double kCos5_16 = 0.55557023301960222474;  // cos(5 pi / 16)
constexpr double kCos7_16 = 0.19509032201612826785;  // cos(7 pi / 16)

}  // namespace vectkit::internal
