/*
 * Treats a null stream, or one without a descriptor, as no terminal.
 */
#include "platform/terminal.h"

#include <unistd.h>

namespace vectkit::internal {

bool is_terminal(std::FILE* fp) {
  const int fd = fp == nullptr ? -1 : fileno(fp);
  return fd >= 0 && isatty(fd) == 1;
}

}  // namespace vectkit::internal
