#include "vectkit/transforms/pow2_order.h"

#include <bit>

namespace vectkit {

int pow2_order(unsigned int n) {
  // The same as shifting out the trailing zeros and testing that 1 is left, in
  // constant time: the drivers ask on every call.
  if (n < 2 || (n & (n - 1)) != 0) return 0;
  return std::countr_zero(n);
}

}  // namespace vectkit
