#include "vectkit/files/file_search.h"

#include <cstring>
#include <cwchar>
#include <string>

#include "platform/dir_list.h"
#include "platform/file_names.h"
#include "vectkit/strings/path_parts.h"
#include "vectkit/strings/str_dup.h"

namespace vectkit {

namespace vi = vectkit::internal;

namespace {

// What differs between the widths: the path text and the list. The platform
// opens each folder by its name inside its parent, so the wide walk converts
// each name it lists once and never a whole path; the narrow one converts nothing.
struct Narrow {
  using Char = char;
  using List = str_list;
  static const char* name_of(const char* bytes) { return bytes; }
  static std::size_t length(const char* s) { return std::strlen(s); }
  static bool has_prefix(const char* s, const char* ext, std::size_t n) { return std::strncmp(s, ext, n) == 0; }
  static const char* last_dot(const char* s) { return find_ext(s); }
  static char* copy(const char* s) { return str_dup(s); }
};

struct Wide {
  using Char = wchar_t;
  using List = str_list_t;
  static std::wstring name_of(const char* bytes) { return vi::wide_name_of(bytes); }
  static std::size_t length(const wchar_t* s) { return std::wcslen(s); }
  static bool has_prefix(const wchar_t* s, const wchar_t* ext, std::size_t n) { return std::wcsncmp(s, ext, n) == 0; }
  static const wchar_t* last_dot(const wchar_t* s) { return find_ext_t(s); }
  static wchar_t* copy(const wchar_t* s) { return str_dup_t(s); }
};

const char* text_of(const char* s) { return s; }
const wchar_t* text_of(const std::wstring& s) { return s.c_str(); }

bool is_dot_entry(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// One walk for both passes. With a null `list` it only counts.
template <typename W>
struct Walk {
  using Char = typename W::Char;
  const Char* ext;
  std::size_t ext_n;
  typename W::List* list;  // null when counting
  std::uint32_t room;
  int count = 0;

  bool matches(const Char* name) const {
    const Char* dot = W::last_dot(name);
    return dot != nullptr && W::has_prefix(dot, ext, ext_n);
  }

  bool full() const { return list != nullptr && list->num >= room; }

  // `path` names the folder in the caller's width and is restored to it before
  // returning, so every level shares one buffer that grows as deep as the tree
  // does. The platform opens each subfolder by its name inside its parent's
  // listing, so no path ever needs to fit the platform's longest path.
  void level(std::basic_string<Char>& path, const char* where, void* parent) {
    void* dir = vi::open_dir(where, parent);
    if (dir == nullptr) return;
    const std::size_t path_n = path.size();
    while (const vi::DirEntry* e = vi::read_dir(dir)) {
      if (full()) break;
      if (is_dot_entry(e->name) || e->kind == vi::EntryKind::kLinkedDirectory) continue;
      const auto listed = W::name_of(e->name);
      const Char* name = text_of(listed);
      if (e->kind == vi::EntryKind::kDirectory) {
        path.append(1, Char('/')).append(name);
        level(path, e->name, dir);
        path.resize(path_n);
      } else if (matches(name)) {
        ++count;
        if (list != nullptr) {
          path.append(1, Char('/')).append(name);
          list->vec[list->num++] = W::copy(path.c_str());
          path.resize(path_n);
        }
      }
    }
    vi::close_dir(dir);
  }
};

std::string where_of(const char* dir) { return vi::path_of(dir); }
std::string where_of(const wchar_t* dir) { return vi::path_of(dir); }

template <typename W>
int search(const typename W::Char* dir, const typename W::Char* ext, typename W::List* list, std::uint32_t room) {
  Walk<W> walk{ext, W::length(ext), list, room};
  std::basic_string<typename W::Char> path(dir);
  const std::string where = where_of(dir);
  walk.level(path, where.c_str(), nullptr);
  return walk.count;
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
