// The test program's squaring steps, kept apart from its entry so tests can call them.
#pragma once

#include "vectkit/containers/vect_d.h"
#include "vectkit/containers/vects_d.h"

// Squares every row of m in place, through a by-value copy of each row.
void square_rows(vectkit::Vects_d m);

// v.mul(v): every element times itself. v is a copy, but it shares its elements
// with the matrix row it came from, so the row itself is squared.
void square_row(vectkit::Vect_d v);
