#include "vectkit/files/file_query.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/file_names.h"
#include "platform/file_system.h"
#include "platform/time_text.h"

namespace vectkit {

namespace vi = vectkit::internal;

namespace {

int size_of(const char* path) {
  std::int64_t size = 0;
  if (vi::stat_size(path, &size) != 0) return 0;
  if (size < 0 || size > INT32_MAX) return 0;
  return static_cast<int>(size);
}

}  // namespace

// ---------------------------------------------------------------------------
// Files

// The platform's probe opens without waiting and counts a directory out (Linux
// opens one for reading, where the runtime the toolkit was made for refuses).
int file_exists(const char* name) { return vi::can_read(vi::path_of(name).c_str()) ? 1 : 0; }

int file_exists_t(const wchar_t* name) { return vi::can_read(vi::path_of(name).c_str()) ? 1 : 0; }

int file_size(const char* name) { return size_of(vi::path_of(name).c_str()); }

int file_size_t(const wchar_t* name) { return size_of(vi::path_of(name).c_str()); }

// ---------------------------------------------------------------------------
// The working directory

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

// ---------------------------------------------------------------------------
// The calendar clock

std::int64_t current_time() { return vi::time_now(); }

int time_to_text(char* buf, std::size_t size, const std::int64_t* t) { return vi::time_text(buf, size, *t); }

int time_to_text_t(wchar_t* buf, std::size_t size, const std::int64_t* t) { return vi::time_text_t(buf, size, *t); }

// ---------------------------------------------------------------------------
// Character search

char* find_char(char* s, int c) { return std::strchr(s, c); }
const char* find_char(const char* s, int c) { return std::strchr(s, c); }
// cppcheck 2.10 does not know the result type of std::wcschr and takes it for an
// int, hence the two suppressions.
// cppcheck-suppress CastIntegerToAddressAtReturn
wchar_t* find_char_t(wchar_t* s, wchar_t c) { return std::wcschr(s, c); }
// cppcheck-suppress CastIntegerToAddressAtReturn
const wchar_t* find_char_t(const wchar_t* s, wchar_t c) { return std::wcschr(s, c); }

}  // namespace vectkit
