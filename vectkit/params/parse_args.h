// Command-line parsing: the first thing a toolkit program does. A parser records
// the program name for the reporters (element 0, cut to 1023 units), answers a
// request for help, sets parameters of the table from option pairs and gives the
// caller the other elements, the words.
//
//   - Help: element 1 exactly "?", "H", "h", "help" or "HELP" prints the usage text
//     and ends the process with status 0. The leading-options parsers also take an
//     element 1 that starts with '/' for help. No other element is looked at.
//   - Option: an element starting with '-'. The rest is the name of a parameter
//     already in the table; the next element, whatever it is ("-x" too), is its
//     value, stored in both widths (a value over 1023 units is cut, with the
//     table's report). An unknown name writes "Invalid parameter [-<name>] \n" to
//     standard error, waits for a key and ends the process with status 255.
//   - Word: any other element.
// With argc of 1 or less a parser returns null at once: no help, no list.
//
// Argument arrays are read up to argc - 1 and are never written; the
// leading-options parsers return a pointer into them, to element argv[argc] (the
// null a C runtime puts there) when options ran to the end.
//
// Programs here have a narrow main; widen_args makes the wide array for the wide
// parsers.
//
// Threads: process-wide and thread-hostile: a parser records the program name
// and sets the parameter table. Parse once, from one thread, before other
// threads start.
#pragma once

#include "vectkit/params/string_vect.h"
#include "vectkit/strings/str_list.h"

namespace vectkit {

// ---------------------------------------------------------------------------
// Whole-line parsers: options anywhere, the words in their order.
//
// An option that is the last element has no value: its parameter is set empty
// in both widths, "param[<element>] dose not have value!!!n" is written (no line
// feed; on standard output for parse_args, standard error for parse_args_list, the
// console for the wide parsers), one key is awaited and the scan ends.

// A new string_Vect of the words, or null when there were none. The caller owns
// it: v->dispose(); delete v;. Sets prog_name (parse_args_t: prog_name_t); the
// other width's name is left as it was.
string_Vect* parse_args(int argc, const char* const* argv);
string_Vect* parse_args_t(int argc, const wchar_t* const* argv);

// A new string list of heap copies of the words, or null when there were none.
// The caller owns it: str_list_free(l->vec, l->num); delete l; (the _t forms
// alike). parse_args_list sets prog_name and leaves prog_name_t; it prints the
// parameter list at the end, narrow then wide. parse_args_list_t sets both names
// (the narrow one narrowed by the width rule) and prints no list.
str_list* parse_args_list(int argc, const char* const* argv);
str_list_t* parse_args_list_t(int argc, const wchar_t* const* argv);

// ---------------------------------------------------------------------------
// Leading-options parsers: options only before the first word; the rest of the
// line, options included, is the caller's. A final option without a value is set
// empty silently.

// Pointer to the first element that is not part of the leading options (&argv[argc]
// when they ran to the end), or null for argc <= 1. Print the parameter list
// afterwards, narrow then wide.
const char* const* parse_opts(int argc, const char* const* argv);
const wchar_t* const* parse_opts_t(int argc, const wchar_t* const* argv);

// As parse_opts, and *argc is reduced by the index returned (to the number of
// elements from it on). parse_opts_argc prints the list narrow then wide,
// parse_opts_argc_t wide only.
const char* const* parse_opts_argc(int* argc, const char* const* argv);
const wchar_t* const* parse_opts_argc_t(int* argc, const wchar_t* const* argv);

// ---------------------------------------------------------------------------
// Setters beneath the parsers. The name is the element's text after its first
// character; an unknown name ends the process as above (the wide setters write the
// message as wide text).

// `arg` points at an option; arg[1] is its value, or null when there is none
// (argv arrays end with a null). Returns 2 when set from arg[1]; -1 when there was
// no value and the parameter was set empty.
int set_param_arg(const char* const* arg, char prefix);
int set_param_arg_t(const wchar_t* const* arg, wchar_t prefix);

// Element i of `argv` (null-terminated): -i when it does not start with `prefix`;
// i + 2 when it is an option and was set from element i + 1; -(i + 1) when it is an
// option with no element after it (set empty). Every call also records argv[0] as
// prog_name (set_param_argv_t: prog_name_t).
int set_param_argv(int i, const char* const* argv, char prefix);
int set_param_argv_t(int i, const wchar_t* const* argv, wchar_t prefix);

// ---------------------------------------------------------------------------
// Printers

// The usage text with `name` (element 0) for the program:
//   "  <name> -list 1       : List Parameters\n"
//   "  <name> -param value  : Set Parameters\n"
//   "    Parameters[Default Value]:\n"
// then "\t<name>\t[<value>]\n" for every parameter from index 1 on. Narrow on
// standard output; wide on the console. A null name prints as empty.
void print_usage(const char* name);
void print_usage_t(const wchar_t* name);

// When the integer value of "list" (wide getter) is above 0: "#", then
// "-<name>[<value>]\n" for every parameter from index 1 on, then "\n"; else
// nothing. Narrow on standard output; wide on the console.
void print_param_list();
void print_param_list_t();

// ---------------------------------------------------------------------------
// For a narrow main that calls the wide parsers

// A new array of argc + 1 entries: argv[0] .. argv[argc - 1] widened byte by byte
// (a byte widens as a signed char, 0xE9 to 0xFFE9), then a null. The caller owns
// it: str_list_free_t(args, argc).
wchar_t** widen_args(int argc, const char* const* argv);

}  // namespace vectkit
