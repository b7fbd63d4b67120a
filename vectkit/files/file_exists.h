// Whether a file can be read, by name in either width.
#pragma once

// 1 when `name` opens with mode "r" and is not a directory (the stream is closed
// again), else 0. Nothing is reported and no directory is created.
int file_exists(const char* name);

// The same for a wide name, named to the platform by the wide file-name rule.
int file_exists_t(const wchar_t* name);
