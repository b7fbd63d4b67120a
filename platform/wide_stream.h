// Wide output on this platform's streams. glibc fixes a stream's orientation at its
// first read or write and cannot mix byte and wide calls on one FILE*, while the
// toolkit writes wide lines to streams (standard error among them) that also carry
// narrow ones. So wide text is never handed to the C library's wide calls: it is
// formatted into a wide buffer here and written unit by unit through the toolkit's
// narrowing rule (the low byte of each unit).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>

namespace vectkit::platform {

// Writes `n` units of `text` to `stream`, one byte per unit (the low byte).
// Returns the number of units written.
std::size_t wide_write(std::FILE* stream, const wchar_t* text, std::size_t n);

// Formats like vswprintf (wide strings are %ls) and writes the result through
// wide_write. Returns the number of units written, or -1 when the format fails.
int wide_vfprintf(std::FILE* stream, const wchar_t* format, std::va_list args);
int wide_fprintf(std::FILE* stream, const wchar_t* format, ...);

}  // namespace vectkit::platform
