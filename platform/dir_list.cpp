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

std::wstring wide_name_of(const char* name) { return units_of_bytes(name, std::strlen(name)); }

}  // namespace vectkit::internal
