// Stand-ins for the Windows runtime's drive, directory and file-status calls
// (_getdrive, _chdrive, _chdir, _mkdir, _getcwd, _stat64i32) on Linux.
//   - There are no drives: current_drive() is 0 ("none") and select_drive() does
//     nothing, so code that prints a drive letter leaves it out here.
//   - Directories are created with mode 0777, narrowed by the process's umask.
//   - A directory mark stands in for the working-directory text the walk saves to
//     come back to: it holds the directory itself, so it still works when the
//     path is long, was renamed, or was reached through a symbolic link.
// The calls whose failures the toolkit reports go through a table that tests may
// swap (see system_calls()). The paths taken here are this platform's: a toolkit
// file name becomes one through path_of (file_names.h), never by hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace vectkit::internal {

struct DirEntry;  // platform/dir_list.h

// The OS calls behind this file, each in the shape of its POSIX original but with
// no OS types in the signature. A test replaces a member to make it fail and puts
// the old one back; the default members are the real calls.
struct SystemCalls {
  int (*chdir)(const char* path);                           // 0 or -1
  int (*mkdir)(const char* path);                           // 0 or -1; mode 0777
  int (*stat_size)(const char* path, std::int64_t* size);   // 0 or -1
  std::FILE* (*fopen)(const char* path, const char* mode);  // null on failure
  int (*mark_dir)();                                        // handle, or -1
  int (*stream_size)(std::FILE* fp, std::int64_t* size);    // 0 or -1; see regular_file_size
  void* (*opendir)(const char* path, void* parent);         // listing, or null
  const DirEntry* (*readdir)(void* dir);                    // next entry; null at the end
  int (*closedir)(void* dir);                               // 0 or -1
};
SystemCalls& system_calls();

// The current drive number (1 is A); always 0 here, where there are no drives.
int current_drive();

// Selects drive `drive`; nothing to select here. Returns 0.
int select_drive(int drive);

// Changes the working directory to `path`. Returns 0, or -1 on failure.
int change_dir(const char* path);

// Creates the directory `path`. Returns 0, or -1 on failure (an existing entry
// of that name included).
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

// A handle on the working directory, to come back to it later. Invalid (-1) when
// it could not be taken; return_to_mark then does nothing and returns false.
int mark_dir();

// Makes the marked directory the working directory again and releases the mark.
// Returns true when the working directory is the marked one afterwards.
bool return_to_mark(int mark);

// True when `path` names a directory (links followed).
bool is_directory(const char* path);

// The size in bytes of the file open on `fp` into `*size` when it is a regular
// file of some bytes: 0 then, and -1 for anything whose size says nothing about
// what a read gives (a device such as /dev/zero, a pipe, a regular file that
// reports 0, as procfs files do whatever they hold) and
// for a stream with no descriptor of its own (the wide binary streams), whose
// readers then simply read until the end.
int regular_file_size(std::FILE* fp, std::int64_t* size);

}  // namespace vectkit::internal
