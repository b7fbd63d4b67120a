// Scaled forms of the FFT package operations, for the drivers: each multiplies by the
// driver's normalisation inside one of its own passes instead of in another sweep
// over the array. With factors of 1 they are the public operations.
#pragma once

namespace vectkit::internal {

// complex_dft, result multiplied by `scale`.
void complex_dft_scaled(int n2, int sign, double* a, int* ip, double* w, double scale);

// real_dft, result multiplied by `scale`.
void real_dft_scaled(int n, int sign, double* a, int* ip, double* w, double scale);

// cosine_transform with a[0] multiplied by `scale0` and the other values by `scale`:
// on the output for sign -1 (DCT-II), on the input for sign +1 (DCT-III), which is
// where the orthonormal DCT puts its factors.
void cosine_transform_scaled(int n, int sign, double* a, int* ip, double* w, double scale0, double scale);

}  // namespace vectkit::internal
