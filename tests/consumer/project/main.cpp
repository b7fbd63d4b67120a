// A program outside the tree: the umbrella header and a single header both resolve
// through the installed package alone. The DCT goes through the transform package,
// so on the FFTW backend the link needs the package's FFTW requirement too.
#include <vectkit/containers/vect_d.h>
#include <vectkit/vectkit.h>

#include <cmath>

int main() {
  Vect_d v;
  v.alloc(3);
  v.fill(2.0);
  v.mul(v);
  bool ok = v.dot(v) == 48.0;
  v.dealloc();

  // The orthonormal DCT-II of four ones is (2, 0, 0, 0).
  Vect_d w;
  w.alloc(4);
  w.fill(1.0);
  ok = ok && w.dct() == 0 && std::fabs(w.vec[0] - 2.0) < 1e-12;
  for (std::uint32_t i = 1; i < w.num; i++) ok = ok && std::fabs(w.vec[i]) < 1e-12;
  w.dealloc();
  return ok ? 0 : 1;
}
