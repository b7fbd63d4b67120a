// The configuration file: parameter settings kept between runs, as option pairs in
// the shape of the command line ("-name value"), read with the term reader
// (get_term), so blanks, tabs, commas and line ends separate fields, a value in
// double quotes may hold them, and '#' starts a comment. Its name is the value of
// the parameter "config" (default "config.dat"), relative to the working directory.
//
// How the writers write a value: a value that is empty or holds a blank, tab or
// comma is written in double quotes, so it reads back as one term; the wide writers
// quote every value unless it holds a '"' (which cannot stand inside quotes) and
// none of those separators. Every other value is written as it is. A value holding
// '#', a line end, or both a '"' and a separator, and a value that starts with '"'
// (read back as a quoted text, without it), cannot be written so that it reads
// back the same.
//
// Threads: process-wide and thread-hostile: loading sets the parameter table,
// and every writer reads it and writes the one configuration file. Call these
// from one thread, before other threads start (or while no other thread uses
// the table).
#pragma once

namespace vectkit {

// ---------------------------------------------------------------------------
// Readers

// Reads the file `name` into the parameter table, if it exists (else nothing
// happens, nothing is printed). Terms are taken in pairs, option then value; a name
// not yet in the table is appended (both widths, as set_param does; past 256
// entries the table refuses it with its own report, one key wait each, and the
// reader goes on). Any number of terms is read. A malformed file ends the process
// with status 1, the pairs before the fault already applied, after one line on
// standard error:
//   "Bad config file, parameter name[<term>].\n"       a pair not led by an option
//   "Bad config file, parameter data [<name>:].\n"     the last option has no value
// The wide reader opens through file_open_t ("r": UTF-8, a byte outside it as the
// unit 0xFF00 + byte), whose report
// for a file that exists but cannot be opened is its own; then nothing is read. It
// always returns 0.
void read_config(const char* name);
int read_config_t(const wchar_t* name);

// As the readers, but a missing file is fatal: the two lines
//   "\t\t[<name>] がありません．\n"
//   "\t\t[<program>] と同じフォルダに[<name>] を置いてください．\n"
// (program: prog_name / prog_name_t) go to standard output (narrow, UTF-8 on this
// platform) or the console (wide); one key is awaited and the process ends with
// status 255.
void require_config(const char* name);
void require_config_t(const wchar_t* name);

// read_config_t of the file named by the wide value of "config" (its first 1023
// units).
void load_config();

// ---------------------------------------------------------------------------
// Writers. Each opens through file_open / file_open_t (which creates missing
// directories and reports a file it cannot open), closes through file_close /
// file_close_t (which reports a failed write once, with a key wait), and returns
// 0, or -1 when the file could not be opened or written. A line end (CR or LF) in
// a comment, a name or a value is written as a blank, so that every setting stays
// on a line of its own and reads back as the pair it was.

// Writes the whole table to `name`, created or truncated:
//   "# <name>\n", "# <comment>\n", "#\t\t: <time>\n",
// then "-<name>\t <value>\n" for every parameter from index 2 on ("list" and
// "test" are never written). The time is "Www Mmm dd hh:mm:ss yyyy", local.
int write_config(const char* name, const char* comment);

// Writes the whole wide table to the file named by the wide value of "config":
//   "# <comment1>\n", "#\t\t<comment2>\n", "#\t\t: <time>\n",
// then "-<name>\t \"<value>\"\n" for every parameter from index 2 on.
int write_config_t(const wchar_t* comment1, const wchar_t* comment2);

// Appends "-<name>\t<value>\n" (wide: "-<name>\t\"<value>\"\n") with the
// parameter's current value to the file named by "config". A name not in the table
// writes "Unknown int parameter [<name>] cannot put\n" to standard error, writes
// nothing to the file and returns 0.
int put_config_param(const char* name);
int put_config_param_t(const wchar_t* name);

}  // namespace vectkit
