// Stand-ins for the Windows runtime's drive, directory and file-status calls
// (_getdrive, _chdrive, _chdir, _mkdir, _getcwd, _stat64i32) on Linux.
//   - There are no drives: current_drive() is 0 ("none") and select_drive() does
//     nothing, so code that prints a drive letter leaves it out here.
//   - Directories are created with mode 0777, narrowed by the process's umask.
//   - Where the runtime's walk changes into each directory, here a directory is
//     entered by taking a handle on it (open_dir_at), and what follows is named
//     relative to that handle. The working directory is never changed, so threads
//     that resolve relative names meanwhile are not moved.
// The calls whose failures the toolkit reports go through a table that tests may
// swap (see system_calls()). The paths taken here are this platform's: a toolkit
// file name becomes one through path_of (file_names.h), never by hand.
// Safe from several threads, but for swapping the table, which a test does while
// no other thread calls in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace vectkit::internal {

struct DirEntry;  // platform/dir_list.h

// The OS calls behind this file, each in the shape of its POSIX original but with
// no OS types in the signature. A test replaces a member to make it fail and puts
// the old one back; the default members are the real calls.
// `dir` arguments are handles from open_dir_at, or kWorkingDir; an absolute `path`
// ignores them.
struct SystemCalls {
  int (*mkdirat)(int dir, const char* path);                // 0 or -1; mode 0777
  int (*open_dir_at)(int dir, const char* path);            // handle, or -1; see open_dir_at
  int (*stat_size)(const char* path, std::int64_t* size);   // 0 or -1
  std::FILE* (*fopen)(const char* path, const char* mode);  // null on failure
  int (*probe_read)(const char* path);                      // 0 or -1; see can_read
  int (*stream_size)(std::FILE* fp, std::int64_t* size);    // 0 or -1; see regular_file_size
  void* (*opendir)(const char* path, void* parent);         // listing, or null
  const DirEntry* (*readdir)(void* dir);                    // next entry; null at the end
  int (*closedir)(void* dir);                               // 0 or -1
};
SystemCalls& system_calls();

// The directory handle that stands for the working directory itself.
inline constexpr int kWorkingDir = -100;

// The current drive number (1 is A); always 0 here, where there are no drives.
int current_drive();

// Selects drive `drive`; nothing to select here. Returns 0.
int select_drive(int drive);

// A handle on the directory `path`, taken inside the directory `dir`, that later
// calls name things relative to; -1 when `path` could not be made the working
// directory (missing, not a directory, no search permission). Links are followed
// and ".." is the physical parent, as for a change of directory. The caller
// releases it with release_dir.
int open_dir_at(int dir, const char* path);

// Releases a handle of open_dir_at; -1 and kWorkingDir are left alone.
void release_dir(int dir);

// Creates the directory `path` inside the directory `dir`. Returns 0, or -1 on
// failure (an existing entry of that name included).
int make_directory_at(int dir, const char* path);

// make_directory_at inside the working directory.
int make_directory(const char* path);

// Writes the working directory into `buf` (terminated) and returns true; false,
// with `buf` empty when `size` > 0, when it does not fit or cannot be found.
bool current_dir(char* buf, std::size_t size);

// The size in bytes of the file `path` into `*size`: 0 on success, -1 when the
// status cannot be had.
int stat_size(const char* path, std::int64_t* size);

// Opens `path` with the C library's `mode`; null on failure, and for a directory
// (errno EISDIR), which no mode opens as a file.
std::FILE* open_file(const char* path, const char* mode);

// open_file of the toolkit file name `name` made a path by path_of: the quiet
// open for readers that report nothing of their own.
std::FILE* open_named(const char* name, const char* mode);

// True when `path` opens for reading and is no directory. The probe never waits:
// a FIFO with no writer, or a device that would block its opening, answers at
// once (a FIFO is readable). Nothing is read.
bool can_read(const char* path);

// The size in bytes of the file open on `fp` into `*size` when it is a regular
// file of some bytes: 0 then, and -1 for anything whose size says nothing about
// what a read gives (a device such as /dev/zero, a pipe, a regular file that
// reports 0, as procfs files do whatever they hold) and
// for a stream with no descriptor of its own (the wide binary streams), whose
// readers then simply read until the end.
int regular_file_size(std::FILE* fp, std::int64_t* size);

}  // namespace vectkit::internal
