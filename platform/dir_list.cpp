#include "platform/dir_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include "platform/file_system.h"

namespace vectkit::internal {
namespace {

// A listing: the stream, the folder's identity and the entry handed out last.
struct Listing {
  DIR* dir;
  DirId id;
  DirEntry entry;
};

EntryKind kind_by_status(DIR* dir, const char* name, bool is_link) {
  struct stat st;
  if (::fstatat(::dirfd(dir), name, &st, 0) != 0) return EntryKind::kFile;  // dangling link
  if (!S_ISDIR(st.st_mode)) return EntryKind::kFile;
  if (is_link) return EntryKind::kLinkedDirectory;
  return EntryKind::kDirectory;
}

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence at `s` whose code point the wide file-name
// rule writes back as the same bytes, and the code point; 0 when there is none.
int utf8_sequence(const unsigned char* s, std::uint32_t* cp) {
  const unsigned char c = s[0];
  int n;
  std::uint32_t v;
  std::uint32_t least;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, v = c & 0x1Fu, least = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, v = c & 0x0Fu, least = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, v = c & 0x07u, least = 0x10000;
  } else {
    return 0;
  }
  for (int i = 1; i < n; ++i) {
    if (!is_continuation(s[i])) return 0;  // the NUL included
    v = (v << 6) | (s[i] & 0x3Fu);
  }
  if (v < least || v > 0x10FFFF) return 0;
  if (v >= 0xD800 && v <= 0xDFFF) return 0;
  if (v >= 0xFF80 && v <= 0xFFFF) return 0;
  *cp = v;
  return n;
}

}  // namespace

void* open_dir(const char* path, void* parent) { return system_calls().opendir(path, parent); }

const DirEntry* read_dir(void* dir) { return system_calls().readdir(dir); }

int close_dir(void* dir) { return system_calls().closedir(dir); }

DirId dir_id(void* dir) { return static_cast<Listing*>(dir)->id; }

// The caller names its own folder, through links if it likes; below it, the
// kind the parent's listing gave is only a hint, and the opened descriptor has
// the last word.
void* posix_opendir(const char* path, void* parent) {
  const int at = parent == nullptr ? AT_FDCWD : ::dirfd(static_cast<Listing*>(parent)->dir);
  const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (parent == nullptr ? 0 : O_NOFOLLOW);
  const int fd = ::openat(at, path, flags);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return nullptr;
  }
  const DirId id{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  return new Listing{dir, id, {nullptr, EntryKind::kFile}};
}

const DirEntry* posix_readdir(void* handle) {
  Listing* listing = static_cast<Listing*>(handle);
  const struct dirent* d = ::readdir(listing->dir);
  if (d == nullptr) return nullptr;
  listing->entry.name = d->d_name;
  switch (d->d_type) {
    case DT_DIR:
      listing->entry.kind = EntryKind::kDirectory;
      break;
    case DT_LNK:
      listing->entry.kind = kind_by_status(listing->dir, d->d_name, true);
      break;
    case DT_UNKNOWN: {
      // Some file systems leave the type out; the status of the entry itself
      // (links not followed) then tells whether it is a link.
      struct stat st;
      const bool link =
          ::fstatat(::dirfd(listing->dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
      listing->entry.kind = kind_by_status(listing->dir, d->d_name, link);
      break;
    }
    default:
      listing->entry.kind = EntryKind::kFile;
  }
  return &listing->entry;
}

int posix_closedir(void* handle) {
  Listing* listing = static_cast<Listing*>(handle);
  const int result = ::closedir(listing->dir);
  delete listing;
  return result == 0 ? 0 : -1;
}

std::wstring wide_name_of(const char* name) {
  std::wstring out;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(name);
  while (*s != 0) {
    std::uint32_t cp = 0;
    const int n = *s < 0x80 ? 0 : utf8_sequence(s, &cp);
    if (*s < 0x80) {
      out += static_cast<wchar_t>(*s++);
    } else if (n == 0) {
      out += static_cast<wchar_t>(0xFF00u | *s++);
    } else if (cp < 0x10000) {
      out += static_cast<wchar_t>(cp);
      s += n;
    } else {
      cp -= 0x10000;
      out += static_cast<wchar_t>(0xD800u + (cp >> 10));
      out += static_cast<wchar_t>(0xDC00u + (cp & 0x3FFu));
      s += n;
    }
  }
  return out;
}

}  // namespace vectkit::internal
