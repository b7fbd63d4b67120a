#include "vectkit/files/file_open.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "vectkit/diag/error_msg.h"
#include "vectkit/files/make_dir.h"
#include "vectkit/platform/console.h"
#include "vectkit/platform/file_names.h"
#include "vectkit/platform/file_system.h"
#include "vectkit/platform/wide_stream.h"
#include "vectkit/platform/wide_text.h"

namespace vi = vectkit::internal;

namespace {

// The walk writes into its path, and the names it gets are meant to be shorter
// than this buffer.
constexpr std::size_t kWalkBuffer = 1024;
constexpr const char* kTooLong = "name too long for the directory walk, cut.";

// The modes are ASCII; a unit narrows to its low byte like any other.
std::string narrow_mode(const wchar_t* mode) {
  std::string out;
  for (const wchar_t* p = mode; *p != L'\0'; ++p) out += vi::narrow_char(*p);
  return out;
}

}  // namespace

std::FILE* file_open(const char* name, const char* mode) {
  std::FILE* fp = vi::open_file(name, mode);
  if (fp != nullptr) return fp;
  if (std::strcmp(mode, "r") == 0 || std::strcmp(mode, "rb") == 0) {
    error_msg(name);
    std::exit(-1);
  }
  char path[kWalkBuffer];
  std::size_t n = std::strlen(name);
  if (n >= kWalkBuffer) {
    error_msg2(name, kTooLong);
    n = kWalkBuffer - 1;
  }
  std::memcpy(path, name, n);
  path[n] = '\0';
  make_dir(path, '/', '\\');
  fp = vi::open_file(name, mode);
  if (fp == nullptr) {
    error_msg2(name, "can't open write.");
    vi::key_wait();
  }
  return fp;
}

std::FILE* file_open_t(const wchar_t* name, const wchar_t* mode) {
  const std::string path_name = vi::path_of(name);
  const std::string narrow = narrow_mode(mode);
  std::FILE* fp = vi::open_wide_stream(path_name.c_str(), narrow.c_str());
  if (fp != nullptr) return fp;
  wchar_t path[kWalkBuffer];
  std::size_t n = std::wcslen(name);
  if (n >= kWalkBuffer) {
    error_msg2_t(name, L"name too long for the directory walk, cut.");
    n = kWalkBuffer - 1;
  }
  std::wmemcpy(path, name, n);
  path[n] = L'\0';
  make_dir_t(path, L'\\', L'/');
  fp = vi::open_wide_stream(path_name.c_str(), narrow.c_str());
  if (fp == nullptr) {
    vi::console_print_t(L"\tfile_open_t can't open [%ls]\n", name);
    vi::key_wait();
  }
  return fp;
}
