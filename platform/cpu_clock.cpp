#include "platform/cpu_clock.h"

#include <ctime>

namespace vectkit::internal {
namespace {

ClockSource source = nullptr;

}  // namespace

std::int32_t cpu_clock() {
  long ticks = source != nullptr ? source() : static_cast<long>(std::clock());
  // 64-bit arithmetic, then the low 32 bits: a long run wraps like the timer's field.
  long long ms = static_cast<long long>(ticks) * 1000 / CLOCKS_PER_SEC;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

void set_clock_source(ClockSource s) { source = s; }

}  // namespace vectkit::internal
