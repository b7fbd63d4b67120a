// The guarded opens every file of the toolkit goes through. When an open fails,
// the directories of the file's path are created (make_dir) and the open is tried
// once more, so writers never prepare their folders. The caller owns the stream
// and closes it with fclose. Names of either width reach the platform by the
// file-name rule (platform/file_names.h): a backslash separates components like a
// slash, and a name that starts with either starts at the root.
// Safe from several threads: readers and writers of distinct files may open
// them at once, new folders included (the walk never changes the working
// directory). The failure reports are whole lines.
#pragma once

#include <cstdio>

namespace vectkit {

// Opens `name` with `mode` ("r", "rb", "w", "wb", "a", ...). When the open fails:
//   - for the modes "r" and "rb" exactly, `name` is reported through error_msg
//     (one key wait) and the process ends with status -1 (255); nothing is created;
//   - for any other mode the directories of `name` are created and the open is
//     tried again; when that fails too, error_msg2 reports `name` with
//     "can't open write.", one more key is awaited and null is returned.
// The walk works on a copy of at most 1023 characters: a longer name is reported
// through error_msg2 with "name too long for the directory walk, cut." and only
// the directories within its first 1023 characters are made; the open itself
// always uses the whole name.
std::FILE* file_open(const char* name, const char* mode);

// The wide twin, with no exception for the read modes: every failed open walks
// the path (make_dir_t, backslash first) and tries again; when that fails,
// "\tfile_open_t can't open [name]\n" goes to the console, one key is awaited and
// null is returned. So a missing file opened with L"r" leaves its directories
// behind. A mode with 'b' gives a wide binary stream, whose wide reads and writes
// move UTF-16LE units (platform/wide_stream.h). The walk's copy is limited to 1023
// units as above.
std::FILE* file_open_t(const wchar_t* name, const wchar_t* mode);

}  // namespace vectkit
