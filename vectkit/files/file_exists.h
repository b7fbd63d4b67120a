// Whether a file can be read, by name in either width. Names reach the platform
// by the file-name rule (platform/file_names.h): a backslash separates components.
// Safe from several threads.
#pragma once

namespace vectkit {

// 1 when `name` could be opened with mode "r" and is not a directory, else 0.
// The query never waits: a FIFO nobody writes to answers 1 at once (reading it
// afterwards waits for its writer, as any reader of a FIFO does). Nothing is
// read or reported and no directory is created.
int file_exists(const char* name);

// The same for a wide name.
int file_exists_t(const wchar_t* name);

}  // namespace vectkit
