// In-place scanning of narrow strings: the blank skip and the key=value cut the
// parameter code uses.
//
// Threads: safe from several threads on distinct strings.
#pragma once

namespace vectkit {

// The first character of `s` that is neither a space nor a tab (the terminator
// when there is none). Line ends are not skipped.
const char* skip_blanks(const char* s);
char* skip_blanks(char* s);

// Cuts `s` at the first `c`: that character is overwritten with NUL and the text
// after it is returned, so cut_at("key=value", '=') leaves "key" and returns
// "value". Without `c`, null is returned and `s` is unchanged.
char* cut_at(char* s, char c);

}  // namespace vectkit
