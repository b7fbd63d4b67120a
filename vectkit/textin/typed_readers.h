// Numbers read one at a time from a free-form text stream, in two families.
//
// The term readers take the next term (get_term) and convert it with the standard
// conversion: signs, exponents, anything it accepts. They never fail: a term that is
// not a number, and end of input, read as 0.
//
// The digit readers parse from the comment-aware characters (get_char) themselves
// and are strict: anything but the number they expect, end of input included, ends
// the process with status 1 after this line on standard output:
//   "get_int : File corrupted. [<code> : <char>] Cann't read as int.!!\n\n"
// (get_int_t prints the code in both places; its end of input shows 65535, the
// wide end value as a 16-bit unit).
//
// Threads: safe from several threads on distinct streams. A strict reader's
// exit ends the whole process.
#pragma once

#include <cstdint>
#include <cstdio>

namespace vectkit {

// The next term as an int / a 32-bit long / a double. Integers beyond the range
// give its nearest bound; no term left gives 0.
int read_int(std::FILE* fp);
std::int32_t read_long(std::FILE* fp);
double read_double(std::FILE* fp);

// The first number of the file `name`, as read_int. read_int_file opens through
// file_open with "r": a missing file is reported there and ends the process.
// read_int_file_t opens through file_open_t, which reports a file it cannot open,
// waits for a key and gives no stream; then 0 is returned.
int read_int_file(const char* name);
int read_int_file_t(const wchar_t* name);

// Skips blanks, tabs, commas, line ends and comments, then reads an optional '-'
// and decimal digits; the character after the digits is consumed. The value wraps
// modulo 2^32 as 32-bit arithmetic does: nothing checks for overflow.
int get_int(std::FILE* fp);
int get_int_t(std::FILE* fp);

// As get_int without the sign: a '-' is a corrupted file.
int get_uint(std::FILE* fp);

// As get_int, with a decimal point allowed before or among the digits ("12.34",
// "1234", ".5", "5."). A point followed by no digit adds nothing, so "." and "-."
// read as 0. A further point restarts the fraction: "1.2.3" reads as 12.3. Digits
// add up in single precision. The character after the number is consumed; an
// exponent is not part of the number.
float get_float(std::FILE* fp);

}  // namespace vectkit
