// Wide input and output on this platform's streams. glibc fixes a stream's
// orientation at its first read or write and cannot mix byte and wide calls on one
// FILE*, while the toolkit writes wide lines to streams (standard error among them)
// that also carry narrow ones. So wide text never goes through the C library's
// wide calls (fwprintf, fputwc, fgetwc); it goes through the functions here, which
// use byte calls only and so leave byte reads and writes on the same stream raw.
//
// What one wide unit is on a stream depends on how the stream was opened:
//   - a binary stream opened by open_wide_stream (the wide-name open with a mode
//     holding 'b', "rb" or "wb"): one UTF-16LE unit, two bytes, low byte first;
//   - every other stream (text modes, stdin, stdout, stderr, anything fopen'd):
//     one byte per unit. Writing keeps the unit's low byte; reading gives the
//     byte's value 0..255, so a byte 0xFF is data, not the end of input.
// End of input is this platform's WEOF (0xFFFFFFFF), which no 16-bit unit equals.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cwchar>
#include <string>

namespace vectkit::internal {

// Opens `path` with the C library's `mode`. With a 'b' in the mode the stream is
// a wide binary stream (see above); otherwise it is a plain fopen stream. Null on
// failure. Close it with plain fclose: a binary stream is forgotten as it closes,
// so a later stream that happens to get the same address is not taken for it.
std::FILE* open_wide_stream(const char* path, const char* mode);

// True when `stream` is an open wide binary stream.
bool wide_binary(std::FILE* stream);

// The next unit of `stream`, or WEOF at end of input or on a read error. On a
// binary stream a lone last byte (an odd length) is dropped and WEOF returned.
std::wint_t wide_getc(std::FILE* stream);

// Writes the unit `c`. Returns `c`, or WEOF when the write fails.
std::wint_t wide_putc(wchar_t c, std::FILE* stream);

// Writes `n` units of `text` to `stream`. Returns the number of units written.
std::size_t wide_write(std::FILE* stream, const wchar_t* text, std::size_t n);

// Formats like vswprintf (wide strings are %ls) into `out`, however long the
// text; false when it cannot be formatted (`out` then holds nothing).
bool wide_vformat(std::wstring& out, const wchar_t* format, std::va_list args);

// Formats like wide_vformat and writes the result through wide_write. Returns the
// number of units written, or -1 when the format fails.
int wide_vfprintf(std::FILE* stream, const wchar_t* format, std::va_list args);
int wide_fprintf(std::FILE* stream, const wchar_t* format, ...);

}  // namespace vectkit::internal
