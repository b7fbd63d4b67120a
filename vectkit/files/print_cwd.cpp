#include "vectkit/files/print_cwd.h"

#include <cstdio>

#include "platform/file_system.h"

namespace vectkit {

namespace vi = vectkit::internal;

void print_cwd() {
  char dir[4096];
  vi::current_dir(dir, sizeof dir);
  int drive = vi::current_drive();
  // Drive 1 is A; the runtime's own directory text repeats the drive, so where
  // drives exist the line reads "C:C:\data".
  if (drive > 0) {
    std::printf("%c:%s\n", drive + 64, dir);
  } else {
    std::printf("%s\n", dir);
  }
}

}  // namespace vectkit
