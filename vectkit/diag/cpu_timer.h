// A hand-placed stopwatch on the processor clock (1000 ticks per second).
//
// Threads: safe from several threads on distinct timers. The processor clock is
// the process's: a timer counts the time of every thread together.
#pragma once

#include <cstdint>

namespace vectkit {

struct Cpu_Timer {
  std::int32_t start = 0;  // clock at the start mark
  std::int32_t stop = 0;   // clock at the stop mark
  double seconds = 0.0;    // last interval printed

  // Marks the start or the stop with the processor clock; returns the timer, so
  // that marks and Print chain.
  Cpu_Timer& Start();
  Cpu_Timer& Stop();
  // seconds = (stop - start) / 1000, printed on standard output as
  // "\t\t\tCPU:[%fSEC]\n" and returned. Marks are kept: printing again without new
  // marks prints the same interval.
  double Print();

  // Sets one mark back to 0; returns the timer.
  Cpu_Timer& ClearStart();
  Cpu_Timer& ClearStop();
};

}  // namespace vectkit
