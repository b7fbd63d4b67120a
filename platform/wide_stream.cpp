#include "platform/wide_stream.h"

#include <cwchar>
#include <memory>

#include "platform/wide_text.h"

namespace vectkit::platform {

std::size_t wide_write(std::FILE* stream, const wchar_t* text, std::size_t n) {
  char chunk[512];
  std::size_t done = 0;
  while (done < n) {
    std::size_t k = 0;
    while (k < sizeof chunk && done + k < n) {
      chunk[k] = narrow_char(text[done + k]);
      ++k;
    }
    std::size_t put = std::fwrite(chunk, 1, k, stream);
    done += put;
    if (put < k) break;
  }
  return done;
}

int wide_vfprintf(std::FILE* stream, const wchar_t* format, std::va_list args) {
  // vswprintf says only "did not fit or failed", never how much room it needs, so
  // the buffer doubles until the text fits. The cap stops the doubling when the
  // failure is not about room (a narrow %s argument the C locale cannot convert).
  constexpr std::size_t kFirst = 512;
  constexpr std::size_t kCap = std::size_t{1} << 24;
  wchar_t first[kFirst];
  std::unique_ptr<wchar_t[]> grown;
  wchar_t* buf = first;
  for (std::size_t cap = kFirst;; cap *= 2) {
    std::va_list copy;
    va_copy(copy, args);
    int n = std::vswprintf(buf, cap, format, copy);
    va_end(copy);
    if (n >= 0) return static_cast<int>(wide_write(stream, buf, static_cast<std::size_t>(n)));
    if (cap * 2 > kCap) return -1;
    grown.reset(new wchar_t[cap * 2]);
    buf = grown.get();
  }
}

int wide_fprintf(std::FILE* stream, const wchar_t* format, ...) {
  std::va_list args;
  va_start(args, format);
  int n = wide_vfprintf(stream, format, args);
  va_end(args);
  return n;
}

}  // namespace vectkit::platform
