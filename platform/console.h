// The console of an interactive toolkit program: the key wait that follows every
// report, and the direct print that bypasses standard output. The latter writes to
// the controlling terminal when one can be opened, else to standard error; tests
// point it at a stream of their own.
//
// Narrow console and standard-output text on this platform is UTF-8: a narrow
// message that the toolkit's Windows build writes in the Japanese code page
// (Shift_JIS) is written as UTF-8 here, bytes of the same characters.
#pragma once

#include <cstdio>

namespace vectkit::internal {

// Reads one character of standard input and discards it. On a console this waits
// for Enter; at end of input it returns at once. Returns the character or EOF.
// With the waits turned off it reads nothing and returns EOF.
int key_wait();

// Turns every key wait of the process on or off. Until it is called, the first
// wait decides from the environment: VECTKIT_KEY_WAIT=0 turns them off, anything
// else (or nothing) leaves them on.
void set_key_waits(bool on);

// Formats wide text (wide strings are %ls) and writes it to the console, bypassing
// standard output.
void console_print_t(const wchar_t* format, ...);

// Narrow twin of console_print_t.
void console_print(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Sends the console prints to `stream` from now on (null: back to the terminal or
// standard error). Returns the stream used before.
std::FILE* set_console_stream(std::FILE* stream);

}  // namespace vectkit::internal
