#include "platform/console.h"

#include <cstdarg>

#include "platform/wide_stream.h"

namespace vectkit::platform {
namespace {

std::FILE* redirected = nullptr;

// Opened once and kept for the life of the process, like the console itself.
std::FILE* terminal() {
  static std::FILE* tty = std::fopen("/dev/tty", "w");
  return tty;
}

std::FILE* console_stream() {
  if (redirected != nullptr) return redirected;
  std::FILE* tty = terminal();
  return tty != nullptr ? tty : stderr;
}

}  // namespace

int key_wait() { return std::getchar(); }

void console_print_t(const wchar_t* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::FILE* out = console_stream();
  wide_vfprintf(out, format, args);
  va_end(args);
  std::fflush(out);
}

void console_print(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::FILE* out = console_stream();
  std::vfprintf(out, format, args);
  va_end(args);
  std::fflush(out);
}

std::FILE* set_console_stream(std::FILE* stream) {
  std::FILE* before = redirected;
  redirected = stream;
  return before;
}

}  // namespace vectkit::platform
