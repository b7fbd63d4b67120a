// Windows_d: a bank of windows, one per width. It owns its array and, through each
// window, the weights; like every container it has no destructor.
#pragma once

#include <cstdint>

#include "vectkit/windows/window_d.h"

struct Windows_d {
  std::int32_t num = 0;        // number of windows
  Window_d* window = nullptr;  // the num windows, or null
};
