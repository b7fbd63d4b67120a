// The C library's character search under the toolkit's own names, narrow and
// wide. They add nothing: the first `c` in `s`, or null; a NUL `c` finds the
// terminator.
// Safe from any thread.
#pragma once

namespace vectkit {

// The first `c` in `s`, or null; each with the constness of its `s`.
char* find_char(char* s, int c);
const char* find_char(const char* s, int c);
wchar_t* find_char_t(wchar_t* s, wchar_t c);
const wchar_t* find_char_t(const wchar_t* s, wchar_t c);

}  // namespace vectkit
