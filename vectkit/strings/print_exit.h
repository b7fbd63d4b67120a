// Messages on standard output that end the program or wait for the user.
//
// Threads: safe from any thread; print_exit ends the whole process.
#pragma once

namespace vectkit {

// Prints `text` and a line feed on standard output and ends the process with
// exit status 1.
[[noreturn]] void print_exit(const char* text);

// Prints `text` and a line feed on standard output, then waits for one character
// of standard input (at end of input it returns at once).
void print_wait(const char* text);

}  // namespace vectkit
