#include "vectkit/strings/print_exit.h"

#include <cstdio>
#include <cstdlib>

#include "platform/console.h"

namespace vectkit {

void print_exit(const char* text) {
  std::printf("%s\n", text);
  std::exit(1);
}

void print_wait(const char* text) {
  std::printf("%s\n", text);
  // Standard output may be a pipe with a full buffer behind it: the user must see
  // the text before the program sits waiting for the key.
  (void)std::fflush(stdout);  // a console prompt: no one to report a failure to
  vectkit::internal::key_wait();
}

}  // namespace vectkit
