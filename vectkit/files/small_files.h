// Small text files of the toolkit's own that need nothing above the file layer:
// one-value files, generated names, a whole file as text, and the wide line.
// (The name lists, the appended records and the one-line text files, which read
// through the tokenizer or name parameters, are in textfiles/text_files.h.)
// Safe from several threads on distinct files and streams.
#pragma once

#include <cstddef>
#include <cstdio>

namespace vectkit {

// Capacity of read_value's buffers, terminator included.
inline constexpr std::size_t kValueText = 1024;

// Reads the words of `path` (separated by white space, each cut to 1023
// characters) up to the first that does not begin with '#', which goes into
// `value`. A word beginning with '#' goes into `comment` followed by "\n" (the
// last such word before the value stays; cut to 1022 characters so the line end
// fits). A file that cannot be opened, or holds no such word, gives the value "0".
// Both buffers hold kValueText characters; `comment` is left alone when the file
// has no comment word. Nothing is reported.
void read_value(const char* path, char* comment, char* value);

// A new heap string (new[]) "<base>_<number>.<ext>": temp_name("out", 3, "txt")
// is "out_3.txt". Any length; the number prints whole.
char* temp_name(const char* base, unsigned long number, const char* ext);

// The bytes of the file `path` in a new heap buffer (new[]) with a NUL after
// them, and their number in `*size` when `size` is not null. The bytes are as the
// file holds them (this platform's text mode changes nothing); a NUL inside the
// file is kept, so `*size` tells the length. Null (and *size 0) when the file
// cannot be opened; nothing is reported.
char* load_text(const char* path, std::size_t* size = nullptr);

// Writes `text` unit by unit and one line feed unit to `fp`: two bytes per unit,
// low byte first, on a binary stream from file_open_t (L"wb"), one byte (the low
// one) per unit on every other stream. Returns 0, or -1 when a write failed.
int put_line_t(std::FILE* fp, const wchar_t* text);

}  // namespace vectkit
