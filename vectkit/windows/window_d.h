// Window_d: a vector of window weights multiplied into signals before a transform.
// It is a Vect_d with the width the window was sized or shaped for; passed where a
// Vect_d is expected, it is its Vect_d part.
#pragma once

#include <cstdint>

#include "vectkit/containers/vect_d.h"

struct Window_d : Vect_d {
  std::int32_t width = 0;  // the width the window was sized or shaped for
};
