// The parameter echo: how a text file written by the toolkit records when it was
// made, by which program, and with which parameters. Both operations write wide
// text (the platform's wide output: one byte per unit on a byte stream, UTF-16LE on
// a wide binary stream) and read the table's wide copies and prog_name_t. The
// echo leaves out entries 0 and 1 ("list" and "test"): only what shapes a result is
// recorded. Write results are not checked.
#pragma once

#include <cstdio>

// The comment block at the top of a text file, every line starting with '#':
//   "#\t\t:<time> [<prog_name_t>]\n"
// then for each parameter from index 2 on "# -<name>\t <value>\n". The time is the
// local time as "Www Mmm dd hh:mm:ss yyyy".
void put_param_header(std::FILE* fp);

// The same on one line, without a line feed (the caller ends the line):
//   "[<time>]::\t" then "[<name>]\t<value>\t" for each parameter from index 2 on.
void put_param_line(std::FILE* fp);
