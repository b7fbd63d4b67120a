#include "platform/file_system.h"

#include "platform/dir_list.h"
#include "platform/file_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vectkit::internal {
namespace {

int real_chdir(const char* path) { return ::chdir(path); }

int real_mkdir(const char* path) { return ::mkdir(path, 0777); }

int real_stat_size(const char* path, std::int64_t* size) {
  struct stat st;
  if (::stat(path, &st) != 0) return -1;
  *size = static_cast<std::int64_t>(st.st_size);
  return 0;
}

std::FILE* real_fopen(const char* path, const char* mode) { return std::fopen(path, mode); }

// O_PATH needs no read permission on the directory, so a working directory the
// process may enter but not list can still be marked.
int real_mark_dir() { return ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC); }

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
  static SystemCalls calls{real_chdir,       real_mkdir,    real_stat_size, real_fopen,    real_mark_dir,
                           real_stream_size, posix_opendir, posix_readdir,  posix_closedir};
  return calls;
}

int current_drive() { return 0; }

int select_drive(int) { return 0; }

int change_dir(const char* path) { return system_calls().chdir(path); }

int make_directory(const char* path) { return system_calls().mkdir(path); }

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

int mark_dir() { return system_calls().mark_dir(); }

bool return_to_mark(int mark) {
  if (mark < 0) return false;
  bool back = ::fchdir(mark) == 0;
  ::close(mark);
  return back;
}

bool is_directory(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

int regular_file_size(std::FILE* fp, std::int64_t* size) { return system_calls().stream_size(fp, size); }

}  // namespace vectkit::internal
