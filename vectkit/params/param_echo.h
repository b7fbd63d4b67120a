// The parameter echo: how a text file written by the toolkit records when it was
// made, by which program, and with which parameters. Both operations write wide
// text (the platform's wide output: UTF-8 on a byte stream, UTF-16LE on a wide
// binary stream) and read the table's wide copies and prog_name_t. The
// echo leaves out entries 0 and 1 ("list" and "test"): only what shapes a result is
// recorded. A line end inside the program name, a parameter name or a value is
// written as a blank (see put_param_header), so each entry stays on its own line;
// the table is not changed. Write results are not checked here: the writer that
// owns the stream learns of a failure from its close (file_close).
//
// Threads: safe from several threads on distinct streams, while no thread
// changes the parameter table or the program name.
#pragma once

#include <cstdio>

namespace vectkit {

// The comment block at the top of a text file, every line starting with '#':
//   "#\t\t:<time> [<prog_name_t>]\n"
// then for each parameter from index 2 on "# -<name>\t <value>\n". The time is the
// local time as "Www Mmm dd hh:mm:ss yyyy": now, or the time SOURCE_DATE_EPOCH
// gives in whole seconds since 1970 when it is set to one, so that outputs made to
// be compared byte for byte can be. Every CR or LF (U+000D, U+000A, the only units
// that reach a file as line ends) of the program name, a name or a value is
// written as a blank: a value such as "run\n999" cannot end its comment line.
void put_param_header(std::FILE* fp);

// The same on one line, without a line feed (the caller ends the line):
//   "[<time>]::\t" then "[<name>]\t<value>\t" for each parameter from index 2 on.
// Line ends inside names and values are blanked as in put_param_header.
void put_param_line(std::FILE* fp);

}  // namespace vectkit
