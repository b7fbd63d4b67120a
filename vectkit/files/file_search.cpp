#include "vectkit/files/file_search.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "platform/dir_list.h"
#include "platform/file_names.h"
#include "vectkit/diag/error_msg.h"
#include "vectkit/strings/path_parts.h"
#include "vectkit/strings/str_dup.h"

namespace vectkit {

namespace vi = vectkit::internal;

namespace {

// What differs between the widths: the path text, the list and the reports. The
// platform opens each folder by its name inside its parent, so the wide walk
// converts each name it lists once and never a whole path; the narrow one
// converts nothing.
struct Narrow {
  using Char = char;
  using List = str_list;
  static const char* name_of(const char* bytes) { return bytes; }
  static std::size_t length(const char* s) { return std::strlen(s); }
  static bool has_prefix(const char* s, const char* ext, std::size_t n) { return std::strncmp(s, ext, n) == 0; }
  static const char* last_dot(const char* s) { return find_ext(s); }
  static char* copy(const char* s) { return str_dup(s); }
  static void report_unlisted(const char* path) {
    error_msg2(path, "can't be listed; the files below it are left out.");
  }
  static void report_moved(const char* path) {
    error_msg2(path, "was moved during the search; the files below it not yet reached are left out.");
  }
  static void report_backslash(const char* path) {
    error_msg2(path, "has a backslash in its name, which names another path; left out.");
  }
};

struct Wide {
  using Char = wchar_t;
  using List = str_list_t;
  static std::wstring name_of(const char* bytes) { return vi::wide_name_of(bytes); }
  static std::size_t length(const wchar_t* s) { return std::wcslen(s); }
  static bool has_prefix(const wchar_t* s, const wchar_t* ext, std::size_t n) { return std::wcsncmp(s, ext, n) == 0; }
  static const wchar_t* last_dot(const wchar_t* s) { return find_ext_t(s); }
  static wchar_t* copy(const wchar_t* s) { return str_dup_t(s); }
  static void report_unlisted(const wchar_t* path) {
    error_msg2_t(path, L"can't be listed; the files below it are left out.");
  }
  static void report_moved(const wchar_t* path) {
    error_msg2_t(path, L"was moved during the search; the files below it not yet reached are left out.");
  }
  static void report_backslash(const wchar_t* path) {
    error_msg2_t(path, L"has a backslash in its name, which names another path; left out.");
  }
};

bool is_dot_entry(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// One walk for both passes. With a null `list` it only counts.
//
// The walk keeps no recursion and holds one folder open at a time, so depth is
// bounded by memory alone: a folder's entries are read whole before any of its
// subfolders is entered, each subfolder is opened by its name inside its parent
// (no path ever needs to fit the platform's longest one), and the walk climbs
// back through "..". A folder moved meanwhile is noticed by its identity; the
// walk then reopens the folders it stands in from the top, by their names.
template <typename W>
class Walk {
 public:
  using Char = typename W::Char;
  using Text = std::basic_string<Char>;

  Walk(const Char* dir, const Char* ext, typename W::List* list, std::uint32_t room)
      : ext_(ext), ext_n_(W::length(ext)), list_(list), room_(room), path_(dir), where_(vi::path_of(dir)) {}

  int run() {
    // The caller's own folder adds nothing and says nothing when it cannot be
    // listed: a word that names no folder is no fault.
    void* here = vi::open_dir(where_.c_str());
    if (here == nullptr) return 0;
    enter(here, where_);
    while (here != nullptr && !full()) {
      Level& level = levels_.back();
      if (level.next == level.entries.size()) {
        here = climb(here);
        continue;
      }
      const Entry& e = level.entries[level.next++];
      const std::size_t parent_n = path_.size();
      path_.append(1, Char('/')).append(e.listed);
      if (e.kind == Kind::kBackslash) {
        W::report_backslash(path_.c_str());
      } else if (e.kind == Kind::kMatch) {
        ++count_;
        if (list_ != nullptr) list_->vec[list_->num++] = W::copy(path_.c_str());
      } else if (void* sub = vi::open_dir(e.bytes.c_str(), here)) {
        vi::close_dir(here);
        here = sub;
        enter(here, e.bytes);
        continue;  // the path now names the subfolder
      } else {
        W::report_unlisted(path_.c_str());
      }
      path_.resize(parent_n);
    }
    if (here != nullptr) vi::close_dir(here);
    return count_;
  }

 private:
  enum class Kind { kFolder, kMatch, kBackslash };
  struct Entry {
    Kind kind;
    Text listed;        // the name in the caller's width (empty for an uncollected match)
    std::string bytes;  // a folder's name in the listing, to open it by
  };
  struct Level {
    std::vector<Entry> entries;  // the folders and the matches, in listing order
    std::size_t next = 0;        // the entry to take up next
    std::size_t path_n = 0;      // the length of path_ that names this folder
    std::string bytes;           // the folder's name inside its parent (the top: where_)
    vi::DirId id;                // to tell, climbing back, that it is still the folder
  };

  bool matches(const Char* name) const {
    const Char* dot = W::last_dot(name);
    return dot != nullptr && W::has_prefix(dot, ext_, ext_n_);
  }

  bool full() const { return list_ != nullptr && list_->num >= room_; }

  // Reads the whole listing of `dir`, which path_ now names, into a new level.
  // What is passed over is left out here: "." and "..", links to folders (they
  // could lead round a cycle) and files that do not match. A name holding a
  // backslash would reopen another path by the file-name rule, for which a
  // backslash separates; it is kept only to be reported in its place.
  void enter(void* dir, const std::string& bytes) {
    Level level;
    level.path_n = path_.size();
    level.bytes = bytes;
    level.id = vi::dir_id(dir);
    while (const vi::DirEntry* e = vi::read_dir(dir)) {
      if (is_dot_entry(e->name) || e->kind == vi::EntryKind::kLinkedDirectory) continue;
      const auto listed = W::name_of(e->name);
      const Char* name = text_of(listed);
      const bool folder = e->kind == vi::EntryKind::kDirectory;
      if (!folder && !matches(name)) continue;
      if (std::strchr(e->name, '\\') != nullptr) {
        level.entries.push_back({Kind::kBackslash, name, {}});
      } else if (folder) {
        level.entries.push_back({Kind::kFolder, name, e->name});
      } else {
        level.entries.push_back({Kind::kMatch, list_ != nullptr ? Text(name) : Text(), {}});
      }
    }
    levels_.push_back(std::move(level));
  }

  // Leaves the finished folder `dir` for its parent and returns the parent's
  // listing, or null when the walk is over. The parent is reached through ".."
  // and must be the folder listed before; when it is not (the folder was moved,
  // or cannot be climbed out of), the levels are reopened from the top.
  void* climb(void* dir) {
    levels_.pop_back();
    if (levels_.empty()) {
      vi::close_dir(dir);
      return nullptr;
    }
    path_.resize(levels_.back().path_n);
    void* up = vi::open_dir("..", dir);
    vi::close_dir(dir);
    if (up != nullptr && vi::dir_id(up) == levels_.back().id) return up;
    if (up != nullptr) vi::close_dir(up);
    return reopen();
  }

  // Opens the folders of the levels again from the top by their names, checking
  // each is the folder listed before. The first that is not (or does not open)
  // is reported, and it and the levels below it are given up; the walk goes on
  // in the level above.
  void* reopen() {
    void* dir = vi::open_dir(where_.c_str());
    if (dir != nullptr && vi::dir_id(dir) != levels_[0].id) {
      vi::close_dir(dir);
      dir = nullptr;
    }
    std::size_t reached = dir != nullptr ? 1 : 0;
    while (dir != nullptr && reached < levels_.size()) {
      void* sub = vi::open_dir(levels_[reached].bytes.c_str(), dir);
      if (sub == nullptr || vi::dir_id(sub) != levels_[reached].id) {
        if (sub != nullptr) vi::close_dir(sub);
        break;
      }
      vi::close_dir(dir);
      dir = sub;
      ++reached;
    }
    if (reached < levels_.size()) {
      W::report_moved(path_.substr(0, levels_[reached].path_n).c_str());
      levels_.resize(reached);
      if (reached > 0) path_.resize(levels_.back().path_n);
    }
    return dir;
  }

  static const char* text_of(const char* s) { return s; }
  static const wchar_t* text_of(const std::wstring& s) { return s.c_str(); }

  const Char* ext_;
  std::size_t ext_n_;
  typename W::List* list_;  // null when counting
  std::uint32_t room_;
  int count_ = 0;
  Text path_;                  // the folder the walk stands in, in the caller's text, or an entry's path
  std::string where_;          // the caller's folder as a path of the platform
  std::vector<Level> levels_;  // from the caller's folder down to the one the walk stands in
};

template <typename W>
int search(const typename W::Char* dir, const typename W::Char* ext, typename W::List* list, std::uint32_t room) {
  return Walk<W>(dir, ext, list, room).run();
}

// '*' any run, '?' one unit; the rest compares exactly.
bool wildcard_match(const wchar_t* pat, const wchar_t* name) {
  const wchar_t* star = nullptr;
  const wchar_t* resume = nullptr;
  while (*name != L'\0') {
    if (*pat == L'?' || (*pat != L'*' && *pat == *name)) {
      ++pat, ++name;
    } else if (*pat == L'*') {
      star = pat++;
      resume = name;
    } else if (star != nullptr) {
      pat = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pat == L'*') ++pat;
  return *pat == L'\0';
}

}  // namespace

int count_files(const char* dir, const char* ext) { return search<Narrow>(dir, ext, nullptr, 0); }
int count_files_t(const wchar_t* dir, const wchar_t* ext) { return search<Wide>(dir, ext, nullptr, 0); }

void collect_files(str_list* list, const char* dir, const char* ext, std::uint32_t room) {
  search<Narrow>(dir, ext, list, room);
}
void collect_files_t(str_list_t* list, const wchar_t* dir, const wchar_t* ext, std::uint32_t room) {
  search<Wide>(dir, ext, list, room);
}

int find_last(const wchar_t* pattern, Find_Data* data) {
  // The last separator of either kind splits the folder from the name, as every
  // other name that becomes a path here.
  const wchar_t* slash = nullptr;
  for (const wchar_t* p = pattern; *p != L'\0'; ++p) {
    if (*p == L'/' || *p == L'\\') slash = p;
  }
  std::wstring folder = slash == nullptr ? L"." : std::wstring(pattern, slash);
  if (slash == pattern) folder = L"/";
  std::wstring name_pattern(slash == nullptr ? pattern : slash + 1);
  if (name_pattern == L"*.*") name_pattern = L"*";  // every name, dotted or not, as the find functions take it

  void* dir = vi::open_dir(vi::path_of(folder.c_str()).c_str());
  if (dir == nullptr) return 0;
  bool found = false;
  while (const vi::DirEntry* e = vi::read_dir(dir)) {
    const std::wstring name = vi::wide_name_of(e->name);
    if (!wildcard_match(name_pattern.c_str(), name.c_str())) continue;
    found = true;
    const std::size_t cap = sizeof data->cFileName / sizeof data->cFileName[0];
    const std::size_t n = name.size() < cap ? name.size() : cap - 1;
    std::wmemcpy(data->cFileName, name.c_str(), n);
    data->cFileName[n] = L'\0';
    data->dwFileAttributes = e->kind == vi::EntryKind::kFile ? kFileAttributeNormal : kFileAttributeDirectory;
  }
  const bool closed = vi::close_dir(dir) == 0;
  return found && closed ? 1 : 0;
}

}  // namespace vectkit
