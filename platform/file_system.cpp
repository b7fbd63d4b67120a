#include "platform/file_system.h"

#include "platform/dir_list.h"
#include "platform/file_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vectkit::internal {
namespace {

static_assert(kWorkingDir == AT_FDCWD, "the working directory's handle is the platform's own");

int real_mkdirat(int dir, const char* path) { return ::mkdirat(dir, path, 0777); }

// O_PATH needs no read permission, as entering a directory needs none; search
// permission, which entering does need, is checked apart. AT_EACCESS: the
// effective ids decide, as they do for a change of directory.
int real_open_dir_at(int dir, const char* path) {
  const int fd = ::openat(dir, path, O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::faccessat(fd, "", X_OK, AT_EMPTY_PATH | AT_EACCESS) != 0 && errno != EINVAL && errno != ENOSYS) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int real_stat_size(const char* path, std::int64_t* size) {
  struct stat st;
  if (::stat(path, &st) != 0) return -1;
  *size = static_cast<std::int64_t>(st.st_size);
  return 0;
}

std::FILE* real_fopen(const char* path, const char* mode) { return std::fopen(path, mode); }

// O_NONBLOCK: the opening of a FIFO without a writer, or of a device waiting for
// a carrier, would otherwise wait for the other end. O_NOCTTY: a terminal probed
// must not become the process's controlling one.
int real_probe_read(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  const bool dir = ::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode);
  ::close(fd);
  return dir ? -1 : 0;
}

int real_stream_size(std::FILE* fp, std::int64_t* size) {
  struct stat st;
  const int fd = ::fileno(fp);
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  // procfs and sysfs files are regular but report 0 whatever they hold; an empty
  // file read without a size gives nothing just the same.
  if (st.st_size == 0) return -1;
  *size = static_cast<std::int64_t>(st.st_size);
  return 0;
}

}  // namespace

SystemCalls& system_calls() {
  static SystemCalls calls{real_mkdirat,     real_open_dir_at, real_stat_size, real_fopen,    real_probe_read,
                           real_stream_size, posix_opendir,    posix_readdir,  posix_closedir};
  return calls;
}

int current_drive() { return 0; }

int select_drive(int) { return 0; }

int open_dir_at(int dir, const char* path) { return system_calls().open_dir_at(dir, path); }

void release_dir(int dir) {
  if (dir >= 0) ::close(dir);
}

int make_directory_at(int dir, const char* path) { return system_calls().mkdirat(dir, path); }

int make_directory(const char* path) { return make_directory_at(kWorkingDir, path); }

bool current_dir(char* buf, std::size_t size) {
  if (size == 0) return false;
  if (::getcwd(buf, size) != nullptr) return true;
  buf[0] = '\0';
  return false;
}

int stat_size(const char* path, std::int64_t* size) { return system_calls().stat_size(path, size); }

// fopen here opens a directory for reading as if it were a file, and the first
// read fails; the toolkit's opens expect the refusal the file systems it was made
// for give, so a directory is closed again and reported as EISDIR.
std::FILE* open_file(const char* path, const char* mode) {
  std::FILE* fp = system_calls().fopen(path, mode);
  if (fp == nullptr) return nullptr;
  struct stat st;
  int fd = ::fileno(fp);
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    (void)std::fclose(fp);  // nothing was read or written
    errno = EISDIR;
    return nullptr;
  }
  return fp;
}

std::FILE* open_named(const char* name, const char* mode) { return open_file(path_of(name).c_str(), mode); }

bool can_read(const char* path) { return system_calls().probe_read(path) == 0; }

int regular_file_size(std::FILE* fp, std::int64_t* size) { return system_calls().stream_size(fp, size); }

}  // namespace vectkit::internal
