// Numbered checkpoints on standard output, optionally stopping until Return.
//
// Threads: safe from several threads on distinct records; one record is for one
// thread at a time. The lines and the key wait are the process's standard
// streams.
#pragma once

#include <cstdint>

namespace vectkit {

struct Check_Point {
  std::int32_t enabled;  // non-zero: checkpoints print
  std::int32_t count;    // number of the next checkpoint

  Check_Point();
  // Prints "ChrckPoint[%d]\n" with count, then counts on. Does nothing, not even
  // count, while disabled.
  void Mark();
  // As Mark, then "Hit Return!\n" and one character of standard input.
  void MarkWait();
};

}  // namespace vectkit
