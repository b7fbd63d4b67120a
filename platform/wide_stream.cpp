#include "platform/wide_stream.h"

#include <sys/types.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/file_system.h"
#include "platform/wide_text.h"

namespace vectkit::internal {

// ---- wide binary streams -------------------------------------------------------
//
// A wide binary stream is an fopencookie stream over an inner stream that does the
// real file work; the outer one is what the caller holds. Its address is kept in
// a registry so the wide calls can tell its mode. The close callback takes it out
// of the registry before glibc frees the FILE, so the address never outlives the
// stream in there.

namespace {

struct BinaryCookie {
  std::FILE* inner;  // the file itself, unbuffered: the outer stream buffers
  std::FILE* outer;  // the stream the caller holds, as registered
};

std::vector<std::FILE*>& registry() {
  static std::vector<std::FILE*> streams;
  return streams;
}

ssize_t cookie_read(void* cookie, char* buf, size_t n) {
  std::FILE* inner = static_cast<BinaryCookie*>(cookie)->inner;
  size_t got = std::fread(buf, 1, n, inner);
  if (got == 0 && std::ferror(inner)) return -1;
  return static_cast<ssize_t>(got);
}

ssize_t cookie_write(void* cookie, const char* buf, size_t n) {
  std::FILE* inner = static_cast<BinaryCookie*>(cookie)->inner;
  return static_cast<ssize_t>(std::fwrite(buf, 1, n, inner));
}

int cookie_seek(void* cookie, off64_t* pos, int whence) {
  std::FILE* inner = static_cast<BinaryCookie*>(cookie)->inner;
  if (fseeko(inner, static_cast<off_t>(*pos), whence) != 0) return -1;
  *pos = static_cast<off64_t>(ftello(inner));
  return 0;
}

int cookie_close(void* cookie) {
  auto* c = static_cast<BinaryCookie*>(cookie);
  auto& streams = registry();
  streams.erase(std::remove(streams.begin(), streams.end(), c->outer), streams.end());
  int result = std::fclose(c->inner);
  delete c;
  return result;
}

}  // namespace

std::FILE* open_wide_stream(const char* path, const char* mode) {
  if (std::strchr(mode, 'b') == nullptr) return open_file(path, mode);
  std::FILE* inner = open_file(path, mode);
  if (inner == nullptr) return nullptr;
  // The outer stream buffers; should the inner one stay buffered too, the bytes
  // are the same, only copied once more.
  (void)std::setvbuf(inner, nullptr, _IONBF, 0);
  auto* cookie = new BinaryCookie{inner, nullptr};
  cookie_io_functions_t io{cookie_read, cookie_write, cookie_seek, cookie_close};
  std::FILE* outer = fopencookie(cookie, mode, io);
  if (outer == nullptr) {
    (void)std::fclose(inner);  // nothing was read or written
    delete cookie;
    return nullptr;
  }
  cookie->outer = outer;
  registry().push_back(outer);
  return outer;
}

bool wide_binary(std::FILE* stream) {
  const auto& streams = registry();
  return std::find(streams.begin(), streams.end(), stream) != streams.end();
}

// ---- units -------------------------------------------------------------------

std::wint_t wide_getc(std::FILE* stream) {
  int lo = std::getc(stream);
  if (lo == EOF) return WEOF;
  if (!wide_binary(stream)) return static_cast<std::wint_t>(lo);
  int hi = std::getc(stream);
  if (hi == EOF) return WEOF;
  return static_cast<std::wint_t>(lo | (hi << 8));
}

std::wint_t wide_putc(wchar_t c, std::FILE* stream) {
  return wide_write(stream, &c, 1) == 1 ? static_cast<std::wint_t>(c) : WEOF;
}

std::size_t wide_write(std::FILE* stream, const wchar_t* text, std::size_t n) {
  // One unit is one byte, or two on a binary stream; units are staged in a chunk
  // so each fwrite moves whole units and the count written stays in units.
  const std::size_t width = wide_binary(stream) ? 2 : 1;
  char chunk[512];
  const std::size_t per_chunk = sizeof chunk / width;
  std::size_t done = 0;
  while (done < n) {
    std::size_t k = 0;
    for (; k < per_chunk && done + k < n; ++k) {
      auto u = static_cast<std::uint32_t>(text[done + k]);
      if (width == 1) {
        chunk[k] = narrow_char(text[done + k]);
      } else {
        chunk[2 * k] = static_cast<char>(u & 0xFF);
        chunk[2 * k + 1] = static_cast<char>((u >> 8) & 0xFF);
      }
    }
    // The loop above wrote the first k * width bytes of the chunk, all that is sent.
    // cppcheck-suppress uninitvar
    std::size_t put = std::fwrite(chunk, 1, k * width, stream) / width;
    done += put;
    if (put < k) break;
  }
  return done;
}

bool wide_vformat(std::wstring& out, const wchar_t* format, std::va_list args) {
  // vswprintf says only "did not fit or failed", never how much room it needs, so
  // the buffer doubles until the text fits. The cap stops the doubling when the
  // failure is not about room (a narrow %s argument the C locale cannot convert).
  constexpr std::size_t kFirst = 512;
  constexpr std::size_t kCap = std::size_t{1} << 24;
  wchar_t first[kFirst];
  std::unique_ptr<wchar_t[]> grown;
  wchar_t* buf = first;
  out.clear();
  for (std::size_t cap = kFirst;; cap *= 2) {
    std::va_list copy;
    va_copy(copy, args);
    int n = std::vswprintf(buf, cap, format, copy);
    va_end(copy);
    if (n >= 0) {
      out.assign(buf, static_cast<std::size_t>(n));
      return true;
    }
    if (cap * 2 > kCap) return false;
    grown.reset(new wchar_t[cap * 2]);
    buf = grown.get();
  }
}

int wide_vfprintf(std::FILE* stream, const wchar_t* format, std::va_list args) {
  std::wstring text;
  if (!wide_vformat(text, format, args)) return -1;
  return static_cast<int>(wide_write(stream, text.data(), text.size()));
}

int wide_fprintf(std::FILE* stream, const wchar_t* format, ...) {
  std::va_list args;
  va_start(args, format);
  int n = wide_vfprintf(stream, format, args);
  va_end(args);
  return n;
}

}  // namespace vectkit::internal
