// Pieces of file names and of command lines. Both the backslash and the slash
// separate path components here, whatever the platform, because the toolkit's
// names come from files and command lines written on either kind of system.
//
// Threads: safe from several threads on distinct strings and lists.
#pragma once

#include "vectkit/strings/str_list.h"

namespace vectkit {

// The last '.' of `s`, or null when it has none. The dot may lie in a directory
// part ("a.d/b" gives ".d/b"); callers that need the name's own extension apply it
// to file_name_part first.
const char* find_ext(const char* s);
char* find_ext(char* s);
const wchar_t* find_ext_t(const wchar_t* s);
wchar_t* find_ext_t(wchar_t* s);

// The text after the last backslash or slash of `s`; `s` itself without one.
const char* file_name_part(const char* s);
char* file_name_part(char* s);
const wchar_t* file_name_part_t(const wchar_t* s);
wchar_t* file_name_part_t(wchar_t* s);

// A new list (new, with three new[] strings) of the directory part without its
// trailing separator, the base name and the extension with its dot:
// "C:\data\run.dat" gives "C:\data", "run", ".dat". Without a separator the
// directory part is empty; without a dot in the name the extension is empty and
// the base name is the whole name. Free with str_list_free(sv->vec, sv->num) and
// delete sv.
str_list* split_path(const char* path);
str_list_t* split_path_t(const wchar_t* path);

// A new vector (new[] of `argc` entries) of fresh copies: argv[0], then argv[2] to
// argv[argc - 1], so the first argument after the program name is dropped. Its
// last entry is null (argc - 1 are used); with argc below 2 only the program name
// is copied. Free each used entry and the vector with delete[].
char** drop_first_arg(int argc, const char* const* argv);

}  // namespace vectkit
