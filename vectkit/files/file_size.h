// A file's size, by name in either width. Names reach the platform by the
// file-name rule (platform/file_names.h): a backslash separates components.
// Safe from several threads.
#pragma once

namespace vectkit {

// The size in bytes of `name`; 0 when its status cannot be had (a missing file
// reads the same as an empty one). The count is a signed 32-bit number, as the
// runtime's 32-bit status call gives it: a file of 2 GiB or more cannot be
// counted there, and gives 0 here too rather than a wrapped number.
int file_size(const char* name);

// The same for a wide name.
int file_size_t(const wchar_t* name);

}  // namespace vectkit
