// How a toolkit file name becomes a path of this platform. The names come from
// programs written for Windows, where the backslash and the slash both separate
// path components; Linux knows only the slash. So every name, in either width,
// reaches the file system through path_of, and nothing else converts on its own:
//   - a backslash becomes a slash, so "out\a\f.txt" is the file f.txt in out/a, and
//     a name that starts with either separator starts at the root;
//   - narrow names are otherwise used as they are (their bytes are the path);
//   - wide names become bytes first, by the rule below.
//
// Wide names become bytes by the rule of platform/wide_text.h that every boundary
// between units and bytes uses: a name widened from narrow text goes back to the
// very bytes it came from, so file_open_t(widened name) and file_open(narrow name)
// reach the same file, and real characters become their UTF-8. No unit but 0x5C
// (the backslash itself) gives the byte 0x5C, and no unit but 0x2F the byte 0x2F,
// so the separator rule means the same in both widths.
//
// Thread-compatible: nothing here keeps state.
#pragma once

#include <string>

namespace vectkit::internal {

// The bytes of the wide text `text` (append_bytes_of_units); backslashes are kept.
std::string bytes_of(const wchar_t* text);

// The path of this platform for the file name `name`: its bytes (bytes_of for a
// wide name) with every backslash made a slash.
std::string path_of(const char* name);
std::string path_of(const wchar_t* name);

}  // namespace vectkit::internal
