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
//
// Threads: safe from several threads on distinct files, while no thread changes
// the parameter table. An append that creates its file also appends to the
// configuration file, which is process-wide: appends to new files are for one
// thread at a time.
#pragma once

#include "vectkit/strings/str_list.h"

namespace vectkit {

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

// Appended records. Each call appends one record to `path`: "s1", "s1\ts2" or
// "s1\ts2\ts3", with no line end added (callers end their last text with one).
// When the file does not exist yet it is created with its directories, and
// put_config_param_t is called with an empty name, which reports
// "Unknown int parameter [] cannot put\n" on standard error. Whether the file
// exists is probed silently for a narrow path; for a wide path the probe is
// file_open_t with L"r", which for a missing file creates its directories, prints
// its can't-open line and waits for a key. Returns the result of file_close /
// file_close_t (0, or -1 after its report of a failed write), or -1 when the file
// could not be opened (reported by file_open / file_open_t).
int append_str(const char* path, const char* s1);
int append_str2(const char* path, const char* s1, const char* s2);
int append_str3(const char* path, const char* s1, const char* s2, const char* s3);

// The same for a wide path, with 8-bit texts.
int append_str_t(const wchar_t* path, const char* s1);
int append_str2_t(const wchar_t* path, const char* s1, const char* s2);
int append_str3_t(const wchar_t* path, const char* s1, const char* s2, const char* s3);

// The same for a wide path, with wide texts, written on the file's text stream
// as UTF-8 (a unit 0xFF80..0xFFFF as its low byte; README, "Wide text and bytes").
int append_wcs_t(const wchar_t* path, const wchar_t* s1);
int append_wcs2_t(const wchar_t* path, const wchar_t* s1, const wchar_t* s2);
int append_wcs3_t(const wchar_t* path, const wchar_t* s1, const wchar_t* s2, const wchar_t* s3);

// A new heap wide string (new[]) "<name>[<value>]\t" with the parameter's current
// wide value, of any length. A name not in the table has its report printed by
// get_param_str_t and an empty value: "<name>[]\t".
wchar_t* param_label_t(const wchar_t* name);

// Appends one line to `path` through append_wcs2_t: "<label>\t", then
// param_label_t of each name in `names` (terms separated by blanks, tabs, commas
// and line ends, any number of them), then "\t\n". With the label run and the
// names alpha (value 1) and beta (value x) the line is
// "run\talpha[1]\tbeta[x]\t\t\n". Returns what append_wcs2_t returns.
int append_params_t(const wchar_t* path, const wchar_t* label, const wchar_t* names);

}  // namespace vectkit
