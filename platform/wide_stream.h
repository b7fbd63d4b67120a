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
//     bytes by the rule of platform/wide_text.h. Reading decodes UTF-8 and gives
//     0xFF00 + byte for a byte that is not part of it (so a byte 0xFF is data, not
//     the end of input); writing sends each unit back the same way.
// End of input is this platform's WEOF (0xFFFFFFFF), which no 16-bit unit equals.
//
// Thread-hostile: the register of binary streams is process-wide and unlocked.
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
// binary stream a lone last byte (an odd length) is dropped and WEOF returned. On
// a text stream the bytes after the first that turn out not to belong to its
// sequence are pushed back (ungetc, which takes up to three here) and read again
// as the next unit; a code point above U+FFFF gives its high surrogate, and the
// next call on the same stream its low one.
std::wint_t wide_getc(std::FILE* stream);

// Writes the unit `c`. Returns `c`, or WEOF when the write fails.
std::wint_t wide_putc(wchar_t c, std::FILE* stream);

// Writes `n` units of `text` to `stream`. Returns the number of units written.
// On a text stream a surrogate pair becomes one UTF-8 sequence only when both
// halves are in the same call.
std::size_t wide_write(std::FILE* stream, const wchar_t* text, std::size_t n);

// Formats like vswprintf (wide strings are %ls) into `out`, however long the
// text; false when it cannot be formatted (a narrow %s argument the C locale
// cannot convert; memory): `out` then holds nothing.
bool wide_vformat(std::wstring& out, const wchar_t* format, std::va_list args);

// Formats like wide_vformat and writes the result through wide_write. Returns the
// number of units written, or -1 when the format fails; the stream's error flag
// is then set, so that the close of a file reports the text that was lost.
int wide_vfprintf(std::FILE* stream, const wchar_t* format, std::va_list args);
int wide_fprintf(std::FILE* stream, const wchar_t* format, ...);

// Sets the error flag of `stream`, as a failed write would: what ferror and the
// toolkit's closes then report.
void mark_stream_failed(std::FILE* stream);

}  // namespace vectkit::internal
