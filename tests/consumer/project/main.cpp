// A program outside the tree: the umbrella header and a single header both resolve
// through the installed package alone.
#include <vectkit/containers/vect_d.h>
#include <vectkit/vectkit.h>

int main() {
  Vect_d v;
  v.alloc(3);
  v.fill(2.0);
  v.mul(v);
  const int ok = v.dot(v) == 48.0 ? 0 : 1;
  v.dealloc();
  return ok;
}
