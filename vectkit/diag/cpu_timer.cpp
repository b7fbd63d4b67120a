#include "vectkit/diag/cpu_timer.h"

#include <cstdio>

#include "platform/cpu_clock.h"

namespace vectkit {

Cpu_Timer& Cpu_Timer::Start() {
  start = vectkit::internal::cpu_clock();
  return *this;
}

Cpu_Timer& Cpu_Timer::Stop() {
  stop = vectkit::internal::cpu_clock();
  return *this;
}

double Cpu_Timer::Print() {
  // The difference is taken in 32 bits, wrapping like the clock field itself, so a
  // mark on either side of the wrap still gives the short interval between them.
  auto ticks = static_cast<std::int32_t>(static_cast<std::uint32_t>(stop) - static_cast<std::uint32_t>(start));
  seconds = static_cast<double>(ticks) / 1000.0;
  std::printf("\t\t\tCPU:[%fSEC]\n", seconds);
  return seconds;
}

Cpu_Timer& Cpu_Timer::ClearStart() {
  start = 0;
  return *this;
}

Cpu_Timer& Cpu_Timer::ClearStop() {
  stop = 0;
  return *this;
}

}  // namespace vectkit
