// Copies between the toolkit's two text widths, and the one wide-to-number
// conversion that goes through a narrow copy. The width rule is the platform's
// (platform/wide_text.h): bytes widen as signed chars, units narrow to their low
// byte; no code page is involved.
//
// Threads: safe from several threads on distinct buffers.
#pragma once

#include <cstddef>

namespace vectkit {

// Copies `src` into `dst`, each unit reduced to its low byte, and terminates it.
// `dst` must hold wcslen(src) + 1 bytes. Returns `dst`.
char* copy_to_narrow(char* dst, const wchar_t* src);

// Copies `src` into `dst`, each byte widened as a signed char (0xE9 becomes
// 0xFFE9), and terminates it. `dst` must hold strlen(src) + 1 units. Returns the
// number of characters copied, the terminator not counted.
std::size_t copy_to_wide(wchar_t* dst, const char* src);

// The number `text` spells, read by atof after narrowing the text into a buffer of
// 1024 bytes. A text of 1024 units or more is cut to its first 1023, and the cut
// is reported through error_msg2 (which waits for a key) before converting.
double wcs_to_double(const wchar_t* text);

}  // namespace vectkit
