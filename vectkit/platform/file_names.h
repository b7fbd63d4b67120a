// How a wide file name becomes a path of this platform. Linux paths are bytes,
// and the toolkit's wide names are UTF-16 units of two kinds: real characters, and
// bytes of a narrow name widened by the width rule (0x80..0xFF became
// 0xFF80..0xFFFF). The rule below sends a widened name back to the very bytes it
// came from, so file_open_t(widened name) and file_open(narrow name) reach the same
// file, and writes every other unit as UTF-8:
//   - units below 0x80: the byte itself;
//   - units 0xFF80..0xFFFF: their low byte (so U+FF80..U+FFFF, halfwidth katakana
//     among them, cannot be named in UTF-8 through a wide name);
//   - a high surrogate followed by a low one: the UTF-8 of the pair's code point;
//   - every other unit, a lone surrogate included, the UTF-8 of its value (three
//     bytes at most, so nothing is dropped);
//   - values above 0xFFFF, which the toolkit never makes, the UTF-8 of the code
//     point up to U+10FFFF, else U+FFFD.
// Narrow names are used as they are; a backslash is an ordinary byte to this
// platform's file calls, in both widths.
#pragma once

#include <string>

namespace vectkit::internal {

// The path of this platform for the wide name `name`, by the rule above.
std::string path_of(const wchar_t* name);

}  // namespace vectkit::internal
