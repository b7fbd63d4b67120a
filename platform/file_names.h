// How a toolkit file name becomes a path of this platform. The names come from
// programs written for Windows, where the backslash and the slash both separate
// path components; Linux knows only the slash. So every name, in either width,
// reaches the file system through path_of, and nothing else converts on its own:
//   - a backslash becomes a slash, so "out\a\f.txt" is the file f.txt in out/a, and
//     a name that starts with either separator starts at the root;
//   - narrow names are otherwise used as they are (their bytes are the path);
//   - wide names become bytes first, by the rule of bytes_of below.
//
// Wide text becomes bytes (for paths and for the UTF-8 console alike) by one rule.
// The toolkit's wide text holds UTF-16 units of two kinds: real characters, and
// bytes of narrow text widened by the width rule (0x80..0xFF became 0xFF80..0xFFFF).
// bytes_of sends a widened text back to the very bytes it came from, so
// file_open_t(widened name) and file_open(narrow name) reach the same file, and
// writes every other unit as UTF-8:
//   - units below 0x80: the byte itself;
//   - units 0xFF80..0xFFFF: their low byte (so U+FF80..U+FFFF, halfwidth katakana
//     among them, cannot be named in UTF-8 through a wide name);
//   - a high surrogate followed by a low one: the UTF-8 of the pair's code point;
//   - every other unit, a lone surrogate included, the UTF-8 of its value (three
//     bytes at most, so nothing is dropped);
//   - values above 0xFFFF, which the toolkit never makes, the UTF-8 of the code
//     point up to U+10FFFF, else U+FFFD.
// No unit but 0x5C (the backslash itself) gives the byte 0x5C, and no unit but
// 0x2F the byte 0x2F, so the separator rule means the same in both widths.
#pragma once

#include <string>

namespace vectkit::internal {

// The bytes of the wide text `text`, by the rule above; backslashes are kept.
std::string bytes_of(const wchar_t* text);

// The path of this platform for the file name `name`: its bytes (bytes_of for a
// wide name) with every backslash made a slash.
std::string path_of(const char* name);
std::string path_of(const wchar_t* name);

}  // namespace vectkit::internal
