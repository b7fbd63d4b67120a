// Numbers to text in a caller's buffer. Each writes at most `size` - 1 characters
// and always terminates (nothing at all when `size` is 0); a text that does not fit
// is cut, never written past the buffer. Each returns the number of characters
// left in the buffer, the terminator not counted.
//
// Threads: safe from several threads on distinct buffers.
#pragma once

#include <cstddef>

namespace vectkit {

// "%d".
int int_to_text(char* buf, std::size_t size, int value);

// "%d" into a wide buffer.
int int_to_text_t(wchar_t* buf, std::size_t size, int value);

// "%f": six decimals, no exponent (1e300 takes 307 characters).
int double_to_text(char* buf, std::size_t size, double value);

// "%p" as this C library prints it: 0x and hex digits, "(nil)" for null.
int pointer_to_text(char* buf, std::size_t size, const void* value);

}  // namespace vectkit
