/*
 * Opens files by narrow or wide name, and when an open fails, walks the name's folders with
 * make_dir and tries once more. A failure that remains is reported, followed by a key wait, and
 * null goes back to the caller. The narrow version instead ends the process when a plain read
 * fails.
 */
#include "files/file_open.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "diag/error_msg.h"
#include "files/make_dir.h"
#include "platform/console.h"
#include "platform/file_names.h"
#include "platform/file_system.h"
#include "platform/wide_stream.h"
#include "platform/wide_text.h"

namespace vp = vectkit::platform;

namespace {

// The walk writes into its path, and the names it gets are meant to be shorter
// than this buffer.
constexpr std::size_t kWalkBuffer = 1024;
constexpr const char* kTooLong = "name too long for the directory walk, cut.";

// The modes are ASCII; a unit narrows to its low byte like any other.
std::string narrow_mode(const wchar_t* mode) {
  std::string out;
  for (const wchar_t* p = mode; *p != L'\0'; ++p) out += vp::narrow_char(*p);
  return out;
}

}  // namespace

std::FILE* file_open(const char* name, const char* mode) {
  std::FILE* fp = vp::open_file(name, mode);
  if (fp != nullptr) return fp;
  // Only these two exact modes exit here; one such as "r+" goes on to the walk and the second try.
  if (std::strcmp(mode, "r") == 0 || std::strcmp(mode, "rb") == 0) {
    error_msg(name);
    std::exit(-1);
  }
  char path[kWalkBuffer];
  std::size_t n = std::strlen(name);
  if (n >= kWalkBuffer) {
    error_msg2(name, kTooLong);
    // Leaves room for the terminator, so the walk sees 1023 characters, while the retry below
    // still uses the full name.
    n = kWalkBuffer - 1;
  }
  std::memcpy(path, name, n);
  path[n] = '\0';
  make_dir(path, '/', '\\');
  fp = vp::open_file(name, mode);
  if (fp == nullptr) {
    error_msg2(name, "can't open write.");
    vp::key_wait();
  }
  return fp;
}

std::FILE* file_open_t(const wchar_t* name, const wchar_t* mode) {
  const std::string path_name = vp::path_of(name);
  const std::string narrow = narrow_mode(mode);
  std::FILE* fp = vp::open_wide_stream(path_name.c_str(), narrow.c_str());
  if (fp != nullptr) return fp;
  wchar_t path[kWalkBuffer];
  std::size_t n = std::wcslen(name);
  if (n >= kWalkBuffer) {
    error_msg2_t(name, L"name too long for the directory walk, cut.");
    n = kWalkBuffer - 1;
  }
  // The walk gets a copy of the wide name as given; only the opens use the converted path_name.
  std::wmemcpy(path, name, n);
  path[n] = L'\0';
  make_dir_t(path, L'\\', L'/');
  fp = vp::open_wide_stream(path_name.c_str(), narrow.c_str());
  if (fp == nullptr) {
    vp::console_print_t(L"\tfile_open_t can't open [%ls]\n", name);
    vp::key_wait();
  }
  return fp;
}
