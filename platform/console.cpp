#include "platform/console.h"

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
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

namespace {

// Unsettled until set_key_waits or the first wait settles it.
enum class Waits { kUnsettled, kOn, kOff };
std::atomic<Waits> waits{Waits::kUnsettled};

bool waits_on() {
  Waits w = waits.load(std::memory_order_relaxed);
  if (w == Waits::kUnsettled) {
    const char* env = std::getenv("VECTKIT_KEY_WAIT");
    const Waits from_env = env != nullptr && std::strcmp(env, "0") == 0 ? Waits::kOff : Waits::kOn;
    // A call of set_key_waits that came first keeps its word.
    waits.compare_exchange_strong(w, from_env, std::memory_order_relaxed);
    w = waits.load(std::memory_order_relaxed);
  }
  return w == Waits::kOn;
}

}  // namespace

int key_wait() { return waits_on() ? std::getchar() : EOF; }

void set_key_waits(bool on) { waits.store(on ? Waits::kOn : Waits::kOff, std::memory_order_relaxed); }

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
