#include "vectkit/diag/check_point.h"

#include <cstdio>

#include "platform/console.h"

namespace vectkit {

Check_Point::Check_Point() : enabled(1), count(0) {}

void Check_Point::Mark() {
  if (enabled == 0) return;
  std::printf("ChrckPoint[%d]\n", count);
  ++count;
}

void Check_Point::MarkWait() {
  if (enabled == 0) return;
  Mark();
  std::printf("Hit Return!\n");
  // Flushed so the prompt is on the screen before the wait.
  (void)std::fflush(stdout);  // a console prompt: no one to report a failure to
  vectkit::internal::key_wait();
}

}  // namespace vectkit
