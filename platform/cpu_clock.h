// The processor clock in the toolkit's unit: 1000 ticks per second. The C
// library's clock() counts CLOCKS_PER_SEC (a million here), so it is scaled.
#pragma once

#include <cstdint>

namespace vectkit::internal {

// Processor time used so far, in milliseconds, cut to 32 bits as the timer keeps it.
std::int32_t cpu_clock();

// Tests replace the source of raw clock() readings; null restores clock().
using ClockSource = long (*)();
void set_clock_source(ClockSource source);

}  // namespace vectkit::internal
