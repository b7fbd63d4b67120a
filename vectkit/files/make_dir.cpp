#include "vectkit/files/make_dir.h"

#include <cstdlib>
#include <string>

#include "platform/file_names.h"
#include "platform/file_system.h"
#include "vectkit/diag/error_msg.h"
#include "vectkit/files/file_query.h"

namespace vectkit {

namespace vi = vectkit::internal;

namespace {

// What differs between the narrow and the wide walk: how a component reaches the
// platform and the texts of the reports. `at` is the directory the walk stands in.
struct NarrowNames {
  static int enter(int at, const char* dir) { return vi::open_dir_at(at, vi::path_of(dir).c_str()); }
  static int create(int at, const char* dir) { return vi::make_directory_at(at, vi::path_of(dir).c_str()); }
  static char* find(char* s, char c) { return find_char(s, c); }
  static constexpr const char* kNoRoot = "mkdir:No root dir!!!";
  static constexpr const char* kMkdir = "mkdir";
};

struct WideNames {
  static int enter(int at, const wchar_t* dir) { return vi::open_dir_at(at, vi::path_of(dir).c_str()); }
  static int create(int at, const wchar_t* dir) { return vi::make_directory_at(at, vi::path_of(dir).c_str()); }
  static wchar_t* find(wchar_t* s, wchar_t c) { return find_char_t(s, c); }
  static constexpr const char* kNoRoot = "mkdir_t:No root dir!!!";
  static constexpr const char* kMkdir = "mkdir_t";
};

// Either platform separator, or one of the walk's own.
template <typename Ch>
bool is_separator(Ch c, Ch first, Ch second) {
  return c == '/' || c == '\\' || c == first || c == second;
}

// One step per component, each taken from a handle on the directory the steps
// before reached (the working directory at first), so the process's working
// directory is never changed and no step can be moved by another thread's. A
// step up is the physical parent of where the walk stands, as a change of
// directory to ".." would be: out of a linked component it lands beside the
// link's target.
template <typename Names, typename Ch>
void walk(Ch* path, Ch first, Ch second) {
  int at = vi::kWorkingDir;
  // Only the path's own start can be the root: past it, separators are only the
  // gaps between components, as in "x//y", and a component that began with one
  // ("out\\/tmp\\f" cut at the backslashes gives "/tmp") would reach the root.
  if (*path == '/' || *path == '\\') {
    at = vi::open_dir_at(vi::kWorkingDir, "/");
    if (at < 0) {
      error_msg(Names::kMkdir);
      return;
    }
    ++path;
  }
  for (;;) {
    while (is_separator(*path, first, second)) ++path;
    if (path[0] == '.' && path[1] == '.' && (path[2] == first || path[2] == second)) {
      const int up = vi::open_dir_at(at, "..");
      if (up < 0) {
        error_msg(Names::kNoRoot);
        std::exit(1);
      }
      vi::release_dir(at);
      at = up;
      path += 3;
      continue;
    }
    Ch* cut = Names::find(path, first);
    if (cut == nullptr) cut = Names::find(path, second);
    if (cut == nullptr) break;  // what is left is the file's name
    *cut = 0;
    if (*path != 0) {
      int next = Names::enter(at, path);
      if (next < 0) {
        // A creation that fails because another walk has just made the folder is
        // no failure: only a folder that is still not there to enter is reported.
        const bool made = Names::create(at, path) == 0;
        next = Names::enter(at, path);
        if (next < 0 && !made) error_msg(Names::kMkdir);
        if (next < 0) break;  // the rest cannot be built in its place
      }
      vi::release_dir(at);
      at = next;
    }
    path = cut + 1;
  }
  vi::release_dir(at);
}

}  // namespace

void make_dir(char* path, char sep) { walk<NarrowNames>(path, sep, sep); }

void make_dir(char* path, char first, char second) { walk<NarrowNames>(path, first, second); }

void make_dir_t(wchar_t* path, wchar_t first, wchar_t second) { walk<WideNames>(path, first, second); }

}  // namespace vectkit
