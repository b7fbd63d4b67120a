#include "vectkit/transforms/pow2_order.h"

int pow2_order(unsigned int n) {
  if (n == 0) return 0;
  int k = 0;
  while ((n & 1u) == 0) {
    n >>= 1;
    ++k;
  }
  return n == 1 ? k : 0;
}
