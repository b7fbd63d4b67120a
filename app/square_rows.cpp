/*
 * Squares a matrix by multiplying each row by itself.
 */
#include "square_rows.h"

using namespace vectkit;

void square_rows(Vects_d m) {
  for (std::uint32_t i = 0; i < m.get_rows(); i++) square_row(m.row[i]);
}

// Operand and target share elements: 2.0 becomes 4.0.
void square_row(Vect_d v) { v.mul(v); }
