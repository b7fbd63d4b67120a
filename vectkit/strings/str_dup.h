// Heap copies of strings and the one string that grows in place. Copies come from
// new[] and go back with delete[]; they belong to the caller. None of these tests
// the allocation: a failed new[] propagates as the language's own failure.
//
// Threads: safe from several threads on distinct strings.
#pragma once

#include <cstddef>

namespace vectkit {

// A new heap copy of `s` (strlen(s) + 1 bytes).
char* str_dup(const char* s);

// A new heap copy of the wide string `s` (wcslen(s) + 1 units).
wchar_t* str_dup_t(const wchar_t* s);

// A new heap string of n + 1 bytes holding at most the first `n` characters of `s`,
// terminated. A shorter `s` is copied whole; the rest of the block is unused.
char* str_dup_n(std::size_t n, const char* s);

// `s` grown by `text`. The block is resized through safe_realloc to hold both and
// the terminator; a null `s` starts a new string holding `text`. Unlike the copies
// above, the result is a malloc block: pass only null or an earlier result of
// str_append, and give it back with std::free. When the heap refuses (reported by
// safe_realloc, which waits for a key) `s` is returned unchanged and still valid,
// so `s = str_append(s, t)` never loses the string.
char* str_append(char* s, const char* text);

}  // namespace vectkit
