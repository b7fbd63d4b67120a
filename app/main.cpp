// The toolkit's console test program: sizes a power-vector record to 3 rows of 5
// values, fills its matrix with 2.0, prints it, squares every row in place through
// by-value copies that share the matrix's storage, prints it again (every value
// now 4.0), gives the storage back and exits with status 0. It takes no input.
#include "square_rows.h"
#include "vectkit/powervects/dct_power_vects.h"

using namespace vectkit;

int main(int, char**) {
  DCTPowerVects p;
  p.set_size(5, 3);
  p.vects.fill(2.0);
  p.vects.print();
  square_rows(p.vects);
  p.vects.print();
  p.dealloc();
  return 0;
}
