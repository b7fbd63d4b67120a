#include "platform/console.h"

#include <cstdarg>
#include <string>

#include "platform/file_names.h"
#include "platform/wide_stream.h"

namespace vectkit::internal {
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

// The console is a UTF-8 terminal: wide text reaches it by the rule that makes
// wide names into bytes, so a name prints as the bytes it was given (backslashes
// and all) and real characters arrive as characters, not as their low bytes.
void console_print_t(const wchar_t* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::wstring text;
  bool formatted = wide_vformat(text, format, args);
  va_end(args);
  if (!formatted) return;
  std::FILE* out = console_stream();
  const std::string bytes = bytes_of(text.c_str());
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  (void)std::fflush(out);  // the console is where failures would be shown
}

void console_print(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::FILE* out = console_stream();
  std::vfprintf(out, format, args);
  va_end(args);
  (void)std::fflush(out);  // the console is where failures would be shown
}

std::FILE* set_console_stream(std::FILE* stream) {
  std::FILE* before = redirected;
  redirected = stream;
  return before;
}

}  // namespace vectkit::internal
