#include "platform/dir_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "platform/file_system.h"
#include "platform/wide_text.h"

namespace vectkit::internal {
namespace {

// A listing: the stream, the folder's identity and the entry handed out last.
struct Listing {
  DIR* dir;
  DirId id;
  DirEntry entry;
};

// Flag 0 makes fstatat follow links, so the status is the target's; is_link alone then separates a
// linked directory from a real one.
EntryKind kind_by_status(DIR* dir, const char* name, bool is_link) {
  struct stat st;
  if (::fstatat(::dirfd(dir), name, &st, 0) != 0) return EntryKind::kFile;  // dangling link
  if (!S_ISDIR(st.st_mode)) return EntryKind::kFile;
  if (is_link) return EntryKind::kLinkedDirectory;
  return EntryKind::kDirectory;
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

EntryKind entry_kind(void* dir, const char* name, unsigned char type) {
  DIR* d = static_cast<Listing*>(dir)->dir;
  switch (type) {
    case DT_DIR:
      return EntryKind::kDirectory;
    case DT_LNK:
      return kind_by_status(d, name, true);
    case DT_UNKNOWN: {
      // Some file systems leave the type out; the status of the entry itself
      // (links not followed) then tells whether it is a link.
      struct stat st;
      const bool link = ::fstatat(::dirfd(d), name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
      return kind_by_status(d, name, link);
    }
    default:
      return EntryKind::kFile;
  }
}

const DirEntry* posix_readdir(void* handle) {
  Listing* listing = static_cast<Listing*>(handle);
  const struct dirent* d = ::readdir(listing->dir);
  if (d == nullptr) return nullptr;
  listing->entry.name = d->d_name;
  listing->entry.kind = entry_kind(handle, d->d_name, d->d_type);
  return &listing->entry;
}

int posix_closedir(void* handle) {
  Listing* listing = static_cast<Listing*>(handle);
  const int result = ::closedir(listing->dir);
  // The handle is freed even when closedir reports failure, so it must not be closed a second
  // time.
  delete listing;
  return result == 0 ? 0 : -1;
}

std::wstring wide_name_of(const char* name) { return units_of_bytes(name, std::strlen(name)); }

}  // namespace vectkit::internal
