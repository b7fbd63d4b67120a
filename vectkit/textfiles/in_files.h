// Input-file lists: the words of a command line turned into one flat list of
// input files, each word standing for a file, or for every file below a folder
// whose name has the wanted extension (files/file_search.h), and list files of
// names. A name matches the extension `ext` (its dot included) when the text
// from its last '.' begins with the whole of `ext`, case-sensitive.
//
// Lists are returned new (new, of new[] strings) and belong to the caller:
// str_list_free(l->vec, l->num); delete l; (the _t forms alike).
//
// Threads: safe from several threads on distinct lists and list files.
#pragma once

#include "vectkit/strings/str_list.h"

namespace vectkit {

// Parses the command line with parse_args_list (which sets the parameters given
// as options) and expands each word in turn (expand_in_file) into one list, in
// the order of the words and, within a folder, of the search. Null when the
// command line has no words; otherwise the list, which may be empty.
str_list* get_in_files(int argc, const char* const* argv, const char* ext);

// The wide twin through parse_args_list_t; null also when no file was found.
str_list_t* get_in_files_t(int argc, const wchar_t* const* argv, const wchar_t* ext);

// The files `word` stands for. A word that opens for reading as a file gives a
// list of that one name, whatever its extension. Any other word is taken for a
// folder and gives the path of every match below it; a word that names neither
// gives an empty list. Words of any length are taken whole.
str_list* expand_in_file(const char* word, const char* ext);

// The wide twin, except that a file whose name does not match `ext` gives an
// empty list.
str_list_t* expand_in_file_t(const wchar_t* word, const wchar_t* ext);

// Appends copies of every name of `b` to `a` (b is left as it was). Returns `a`.
str_list* append_files(str_list* a, const str_list* b);
str_list_t* append_files_t(str_list_t* a, const str_list_t* b);

// The names of the list file `list_file` (one per line, read with get_line:
// comment and empty lines skipped) that match `ext`, each cut at its last '.'
// so its extension is gone. The file is read once. A missing narrow name ends
// the process inside file_open (status -1); a wide one that cannot be opened
// gives an empty list after file_open_t's report. The list file is read as text,
// as UTF-8 in the wide form (a byte outside it as the unit 0xFF00 + byte), so a
// name read opens the file it names.
str_list* read_in_list(const char* ext, const char* list_file);
str_list_t* read_in_list_t(const wchar_t* ext, const wchar_t* list_file);

// Writes every name of `list` and "\n" to `file`, as UTF-8 (a unit 0xFF80..0xFFFF
// as its low byte), names of any length. Returns the result of file_close_t (-1
// when a write failed), or -1 when the file could not be created (reported by
// file_open_t).
int write_in_list_t(const wchar_t* file, const str_list_t* list);

}  // namespace vectkit
