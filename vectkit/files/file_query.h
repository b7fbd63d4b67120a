// Small queries the toolkit names for itself, each a thin stand-in over the
// platform or the C library: whether a file can be read and its size (by name in
// either width; names reach the platform by the file-name rule of
// platform/file_names.h, where a backslash separates components), the working
// directory, the calendar clock and its text (the stand-ins of _time64 and
// _ctime64_s / _wctime64_s), and the C library's character search. Safe from any
// thread (the local time is taken with localtime_r).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vectkit {

// ---------------------------------------------------------------------------
// Files

// 1 when `name` opens with mode "r" and is not a directory, else 0. The probe
// never waits (a FIFO without a writer answers at once) and opens nothing that
// stays open. Nothing is reported and no directory is created.
int file_exists(const char* name);

// The same for a wide name.
int file_exists_t(const wchar_t* name);

// The size in bytes of `name`; 0 when its status cannot be had (a missing file
// reads the same as an empty one). The count is a signed 32-bit number, as the
// runtime's 32-bit status call gives it: a file of 2 GiB or more cannot be
// counted there, and gives 0 here too rather than a wrapped number.
int file_size(const char* name);

// The same for a wide name.
int file_size_t(const wchar_t* name);

// ---------------------------------------------------------------------------
// The working directory

// Prints one line on standard output: the drive letter and a colon where the
// platform has drives, then the working directory. There are no drives here, so
// the line is the working directory alone ("/home/run\n"); an empty line when the
// working directory cannot be found.
void print_cwd();

// ---------------------------------------------------------------------------
// The calendar clock

// Seconds since 1970-01-01 00:00:00 UTC.
std::int64_t current_time();

// "Www Mmm dd hh:mm:ss yyyy\n" for `*t` in local time, into `buf` of `size`
// characters (26 are needed). Returns 0, or an error code with `buf` empty.
int time_to_text(char* buf, std::size_t size, const std::int64_t* t);
int time_to_text_t(wchar_t* buf, std::size_t size, const std::int64_t* t);

// ---------------------------------------------------------------------------
// Character search

// The first `c` in `s`, or null; a NUL `c` finds the terminator. Each keeps the
// constness of its `s`; they add nothing to strchr and wcschr.
char* find_char(char* s, int c);
const char* find_char(const char* s, int c);
wchar_t* find_char_t(wchar_t* s, wchar_t c);
const wchar_t* find_char_t(const wchar_t* s, wchar_t c);

}  // namespace vectkit
