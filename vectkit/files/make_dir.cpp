#include "vectkit/files/make_dir.h"

#include <cstdlib>
#include <string>

#include "platform/file_names.h"
#include "platform/file_system.h"
#include "vectkit/diag/error_msg.h"
#include "vectkit/files/char_search.h"

namespace vectkit {

namespace vi = vectkit::internal;

namespace {

// What differs between the narrow and the wide walk: how a component reaches the
// platform and the texts of the reports.
struct NarrowNames {
  static int enter(const char* dir) { return vi::change_dir(vi::path_of(dir).c_str()); }
  static int create(const char* dir) { return vi::make_directory(vi::path_of(dir).c_str()); }
  static char* find(char* s, char c) { return find_char(s, c); }
  static constexpr const char* kNoRoot = "mkdir:No root dir!!!";
  static constexpr const char* kMkdir = "mkdir";
};

struct WideNames {
  static int enter(const wchar_t* dir) { return vi::change_dir(vi::path_of(dir).c_str()); }
  static int create(const wchar_t* dir) { return vi::make_directory(vi::path_of(dir).c_str()); }
  static wchar_t* find(wchar_t* s, wchar_t c) { return find_char_t(s, c); }
  static constexpr const char* kNoRoot = "mkdir_t:No root dir!!!";
  static constexpr const char* kMkdir = "mkdir_t";
};

// Either platform separator, or one of the walk's own.
template <typename Ch>
bool is_separator(Ch c, Ch first, Ch second) {
  return c == '/' || c == '\\' || c == first || c == second;
}

// One level per component. A level does not climb back out of what it entered:
// the outermost call returns to the directory it marked, which also holds when a
// component was a link, the path was rooted, or a level stopped early.
template <typename Names, typename Ch>
void walk(Ch* path, Ch first, Ch second) {
  // A component that began with a separator would reach the platform as a rooted
  // path ("out\\/tmp\\f" cut at the backslashes gives "/tmp"): past the start,
  // separators are only the gaps between components, as in "x//y".
  while (is_separator(*path, first, second)) ++path;
  if (path[0] == '.' && path[1] == '.' && (path[2] == first || path[2] == second)) {
    if (vi::change_dir("..") != 0) {
      error_msg(Names::kNoRoot);
      std::exit(1);
    }
    walk<Names>(path + 3, first, second);
    return;
  }
  Ch* cut = Names::find(path, first);
  if (cut == nullptr) cut = Names::find(path, second);
  if (cut == nullptr) return;  // what is left is the file's name
  *cut = 0;
  if (*path != 0 && Names::enter(path) != 0) {
    if (Names::create(path) != 0) error_msg(Names::kMkdir);
    if (Names::enter(path) != 0) return;
  }
  walk<Names>(cut + 1, first, second);
}

template <typename Names, typename Ch>
void walk_from_here(Ch* path, Ch first, Ch second) {
  int mark = vi::mark_dir();
  if (mark < 0) {
    error_msg2(Names::kMkdir, "can't keep the working directory.");
    return;
  }
  // Only the path's own start can be the root (walk passes over the separators
  // at the start of every level after this one).
  if (*path == '/' || *path == '\\') {
    vi::change_dir("/");
    ++path;
  }
  walk<Names>(path, first, second);
  vi::return_to_mark(mark);
}

}  // namespace

void make_dir(char* path, char sep) { walk_from_here<NarrowNames>(path, sep, sep); }

void make_dir(char* path, char first, char second) { walk_from_here<NarrowNames>(path, first, second); }

void make_dir_t(wchar_t* path, wchar_t first, wchar_t second) { walk_from_here<WideNames>(path, first, second); }

}  // namespace vectkit
