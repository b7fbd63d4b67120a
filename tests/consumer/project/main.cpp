// A program outside the tree: the umbrella header and a single header both resolve
// through the installed package alone, as C++17. The DCT goes through the transform
// package, so on the FFTW backend the link needs the package's FFTW requirement too.
#include <vectkit/containers/vect_d.h>
#include <vectkit/vectkit.h>

#include <cmath>
#include <cstring>

// A program's own names may be those of the toolkit: they live in namespace vectkit.
struct String {
  int length;
};
int matrix_store = 1;

#if defined(PACKAGE_VERSION)
static_assert(VECTKIT_VERSION == PACKAGE_VERSION_NUMBER, "headers of another version");
#endif

int main() {
  vectkit::Vect_d v;
  v.alloc(3);
  v.fill(2.0);
  v.mul(v);
  bool ok = v.dot(v) == 48.0;
  v.dealloc();

  // The orthonormal DCT-II of four ones is (2, 0, 0, 0).
  using namespace vectkit;
  Vect_d w;
  w.alloc(4);
  w.fill(1.0);
  ok = ok && w.dct() == 0 && std::fabs(w.vec[0] - 2.0) < 1e-12;
  for (std::uint32_t i = 1; i < w.num; i++) ok = ok && std::fabs(w.vec[i]) < 1e-12;
  w.dealloc();

  const ::String s = {matrix_store};
  ok = ok && s.length == 1;
#if defined(PACKAGE_VERSION)
  ok = ok && std::strcmp(vectkit::version_string(), PACKAGE_VERSION) == 0;
#endif
  return ok ? 0 : 1;
}
