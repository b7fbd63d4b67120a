// The toolkit's small text files that read through the tokenizer or name
// parameters: name lists with a count line and a time stamp, records of one, two
// or three tab-separated texts appended to a file, parameter lines, and files
// holding one line. (One-value files, generated names, whole-file loads and the
// wide line writer are in files/small_files.h.)
//
// Name lists: the narrow file is "<count>\n", "# <time stamp>" (the stamp ends
// with a line feed) and one name per line. The wide file is UTF-16LE: the
// byte-order mark, "<count>\n", "#<time stamp>", then one name per line, line
// feeds only.
#pragma once

#include "vectkit/strings/str_list.h"

// Fills `list` (whatever it held is not released) from the name list `path`: the
// first line that is not a comment gives the count, the lines after it the
// names. A file with fewer names than its count gives the names it has; a
// negative count gives none. A missing file ends the process inside file_open
// (status -1). Returns the close status of the file.
int read_name_list(const char* path, str_list* list);

// The wide twin, reading a UTF-16 name list. When the file does not exist the
// list gets num 0 and vec null, "\t\tProblem in <path>. Thank You." goes to the
// console, one key is awaited and -1 is returned.
int read_name_list_t(const wchar_t* path, str_list_t* list);

// Writes `list` as a name list to `path`. When the file cannot be created
// (reported by file_open), "\t\t[<path>] cannot open.\n" goes to standard output
// and -1 is returned; otherwise the result of file_close (0, or -1 after its
// report of a failed write).
int write_name_list(const char* path, const str_list* list);

// The wide twin. When the file cannot be created, "\t\t[<path>] cannot open.\n"
// goes to the console and the process ends with status -1 (255).
int write_name_list_t(const wchar_t* path, const str_list_t* list);

// The file `path` holds exactly `text`. Returns the result of file_close, or -1
// when the file could not be created (reported by file_open / file_open_t).
int write_str(const char* path, const char* text);
int write_str_t(const wchar_t* path, const char* text);

// The first line of `path` (get_line: comment and empty lines skipped) as a new
// heap string (new[]); an empty string when the file holds no line. A missing
// narrow name ends the process inside file_open; a wide name that cannot be
// opened gives the empty string after file_open_t's report.
char* read_str(const char* path);
char* read_str_t(const wchar_t* path);
