#include "vectkit/files/file_open.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/file_names.h"
#include "platform/file_system.h"
#include "platform/wide_stream.h"
#include "platform/wide_text.h"
#include "vectkit/diag/error_msg.h"
#include "vectkit/files/make_dir.h"

namespace vectkit {

namespace vi = vectkit::internal;

namespace {

// The walk writes into its path, and the names it gets are meant to be shorter
// than this buffer.
constexpr std::size_t kWalkBuffer = 1024;

// What differs between the two opens: the stream they give, the narrow one's stop
// on a missing input file, the walk's separators and the texts of the reports.
struct Narrow {
  using Char = char;
  static std::string mode_of(const char* mode) { return mode; }
  static std::FILE* open(const char* path, const char* mode) { return vi::open_file(path, mode); }
  // Only the read modes spelt exactly "r" and "rb" stop the program.
  static void stop_on_missing_input(const char* name, const std::string& mode) {
    if (mode == "r" || mode == "rb") {
      error_msg(name);
      std::exit(-1);
    }
  }
  static void walk(char* path) { make_dir(path, '/', '\\'); }
  static void report_cut(const char* name) { error_msg2(name, "name too long for the directory walk, cut."); }
  static void report_failed(const char* name) { error_msg2(name, "can't open write."); }
};

struct Wide {
  using Char = wchar_t;
  // The modes are ASCII; a unit narrows to its low byte like any other.
  static std::string mode_of(const wchar_t* mode) {
    std::string out;
    for (const wchar_t* p = mode; *p != L'\0'; ++p) out += vi::narrow_char(*p);
    return out;
  }
  static std::FILE* open(const char* path, const char* mode) { return vi::open_wide_stream(path, mode); }
  static void stop_on_missing_input(const wchar_t*, const std::string&) {}
  static void walk(wchar_t* path) { make_dir_t(path, L'\\', L'/'); }
  static void report_cut(const wchar_t* name) { error_msg2_t(name, L"name too long for the directory walk, cut."); }
  static void report_failed(const wchar_t* name) { vi::console_print_t(L"\tfile_open_t can't open [%ls]\n", name); }
};

template <typename W>
std::FILE* open_guarded(const typename W::Char* name, const typename W::Char* mode) {
  using Char = typename W::Char;
  const std::string path = vi::path_of(name);
  const std::string how = W::mode_of(mode);
  std::FILE* fp = W::open(path.c_str(), how.c_str());
  if (fp != nullptr) return fp;
  W::stop_on_missing_input(name, how);

  Char copy[kWalkBuffer];
  std::size_t n = std::char_traits<Char>::length(name);
  if (n >= kWalkBuffer) {
    W::report_cut(name);
    n = kWalkBuffer - 1;
  }
  std::copy_n(name, n, copy);
  copy[n] = Char{0};
  W::walk(copy);

  fp = W::open(path.c_str(), how.c_str());
  if (fp == nullptr) {
    W::report_failed(name);
    vi::key_wait();
  }
  return fp;
}

}  // namespace

std::FILE* file_open(const char* name, const char* mode) { return open_guarded<Narrow>(name, mode); }

std::FILE* file_open_t(const wchar_t* name, const wchar_t* mode) { return open_guarded<Wide>(name, mode); }

}  // namespace vectkit
