// Whether a file can be read, by name in either width. Names reach the platform
// by the file-name rule (platform/file_names.h): a backslash separates components.
#pragma once

namespace vectkit {

// 1 when `name` opens with mode "r" and is not a directory (the stream is closed
// again), else 0. Nothing is reported and no directory is created.
int file_exists(const char* name);

// The same for a wide name.
int file_exists_t(const wchar_t* name);

}  // namespace vectkit
