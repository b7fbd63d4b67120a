#include "platform/wide_stream.h"

#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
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
// stream in there. Threads open and close their files at once: the registry is
// changed and searched under its lock, and while it is empty (no wide binary
// stream open anywhere) a lookup takes no lock at all.

namespace {

struct BinaryCookie {
  std::FILE* inner;  // the file itself, unbuffered: the outer stream buffers
  std::FILE* outer;  // the stream the caller holds, as registered
};

struct Registry {
  std::mutex lock;                    // guards streams
  std::vector<std::FILE*> streams;    // the wide binary streams open now
  std::atomic<std::size_t> count{0};  // streams.size(), readable without the lock
};

Registry& registry() {
  static Registry r;
  return r;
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
  {
    Registry& r = registry();
    const std::lock_guard<std::mutex> hold(r.lock);
    r.streams.erase(std::remove(r.streams.begin(), r.streams.end(), c->outer), r.streams.end());
    r.count.store(r.streams.size(), std::memory_order_release);
  }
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
  {
    Registry& r = registry();
    const std::lock_guard<std::mutex> hold(r.lock);
    r.streams.push_back(outer);
    r.count.store(r.streams.size(), std::memory_order_release);
  }
  return outer;
}

bool wide_binary(std::FILE* stream) {
  Registry& r = registry();
  // A stream registered by another thread reached this one after its open
  // returned, so the count already shows it.
  if (r.count.load(std::memory_order_acquire) == 0) return false;
  const std::lock_guard<std::mutex> hold(r.lock);
  return std::find(r.streams.begin(), r.streams.end(), stream) != r.streams.end();
}

// ---- units -------------------------------------------------------------------

namespace {

// The low surrogate still owed for a code point above U+FFFF whose high one the
// last read of `stream` gave. The position after the sequence tells a later
// stream that happens to get the same address (or a stream moved since) from the
// one it was read from; a pipe has no position, and only the address counts there.
struct OwedUnit {
  std::FILE* stream = nullptr;
  off_t after = -1;
  wchar_t unit = 0;
};
thread_local OwedUnit owed;

// The next unit of a text stream, by the byte rule of platform/wide_text.h.
std::wint_t text_getc(std::FILE* stream, int lead) {
  unsigned char seq[4];
  seq[0] = static_cast<unsigned char>(lead);
  const std::size_t length = sequence_length(seq[0]);
  std::size_t got = 1;
  while (got < length) {
    const int c = std::getc(stream);
    if (c == EOF) break;
    seq[got++] = static_cast<unsigned char>(c);
  }
  wchar_t units[2];
  std::size_t count = 0;
  const std::size_t used = decode_sequence(seq, got, units, &count);
  // Bytes read past the sequence start the next one; they go back in reverse so
  // the first of them is read first.
  for (std::size_t i = got; i > used; --i) (void)std::ungetc(seq[i - 1], stream);
  if (count == 2) owed = OwedUnit{stream, ftello(stream), units[1]};
  return static_cast<std::wint_t>(units[0]);
}

}  // namespace

std::wint_t wide_getc(std::FILE* stream) {
  if (owed.stream == stream) {
    const OwedUnit due = owed;
    owed = OwedUnit{};
    if (due.after == ftello(stream)) return static_cast<std::wint_t>(due.unit);
  }
  int lo = std::getc(stream);
  if (lo == EOF) return WEOF;
  if (!wide_binary(stream)) return lo < 0x80 ? static_cast<std::wint_t>(lo) : text_getc(stream, lo);
  int hi = std::getc(stream);
  if (hi == EOF) return WEOF;
  return static_cast<std::wint_t>(lo | (hi << 8));
}

std::wint_t wide_putc(wchar_t c, std::FILE* stream) {
  return wide_write(stream, &c, 1) == 1 ? static_cast<std::wint_t>(c) : WEOF;
}

namespace {

// Text streams: the units' bytes, a chunk of units at a time, so that the count
// written stays in units. A chunk never ends between the halves of a pair.
std::size_t write_text(std::FILE* stream, const wchar_t* text, std::size_t n) {
  constexpr std::size_t kChunk = 256;
  std::string bytes;
  std::size_t done = 0;
  while (done < n) {
    std::size_t k = std::min(kChunk, n - done);
    const auto last = static_cast<std::uint32_t>(text[done + k - 1]);
    if (done + k < n && last >= 0xD800 && last <= 0xDBFF) ++k;
    bytes.clear();
    append_bytes_of_units(bytes, text + done, k);
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) break;
    done += k;
  }
  return done;
}

// Binary streams: two bytes per unit, low byte first.
std::size_t write_binary(std::FILE* stream, const wchar_t* text, std::size_t n) {
  char chunk[512];
  constexpr std::size_t per_chunk = sizeof chunk / 2;
  std::size_t done = 0;
  while (done < n) {
    std::size_t k = 0;
    for (; k < per_chunk && done + k < n; ++k) {
      auto u = static_cast<std::uint32_t>(text[done + k]);
      chunk[2 * k] = static_cast<char>(u & 0xFF);
      chunk[2 * k + 1] = static_cast<char>((u >> 8) & 0xFF);
    }
    // The loop above wrote the first 2 * k bytes of the chunk, all that is sent.
    // cppcheck-suppress uninitvar
    std::size_t put = std::fwrite(chunk, 1, k * 2, stream) / 2;
    done += put;
    if (put < k) break;
  }
  return done;
}

}  // namespace

std::size_t wide_write(std::FILE* stream, const wchar_t* text, std::size_t n) {
  return wide_binary(stream) ? write_binary(stream, text, n) : write_text(stream, text, n);
}

bool wide_vformat(std::wstring& out, const wchar_t* format, std::va_list args) {
  // A wide memory stream grows as the text needs, so no length is too long to
  // format; vfwprintf fails only on an argument it cannot convert, or on memory.
  out.clear();
  wchar_t* buf = nullptr;
  std::size_t size = 0;
  std::FILE* mem = open_wmemstream(&buf, &size);
  if (mem == nullptr) return false;
  std::va_list copy;
  va_copy(copy, args);
  const int n = std::vfwprintf(mem, format, copy);
  va_end(copy);
  const bool closed = std::fclose(mem) == 0;
  const bool ok = n >= 0 && closed;
  if (ok) out.assign(buf, size);
  std::free(buf);
  return ok;
}

void mark_stream_failed(std::FILE* stream) {
  // glibc keeps the error indicator in the stream's flags (bits/types/struct_FILE.h)
  // and offers no call that sets it.
  flockfile(stream);
  stream->_flags |= _IO_ERR_SEEN;
  funlockfile(stream);
}

int wide_vfprintf(std::FILE* stream, const wchar_t* format, std::va_list args) {
  std::wstring text;
  if (!wide_vformat(text, format, args)) {
    mark_stream_failed(stream);
    return -1;
  }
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
