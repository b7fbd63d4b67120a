// The directory walk behind the guarded opens: every directory named on a path
// is entered, and created when missing, so that a file can then be opened there.
// The last component is taken for the file's name and never created; a path that
// ends in a separator is all directories.
//
// How the walk reads a path:
//   - components are cut at the first separator, else at the second, so with '/'
//     first "out\a/b.txt" has the one component "out\a". Each component reaches
//     the platform by the file-name rule (platform/file_names.h), to which a
//     backslash separates like a slash: such a component is entered as the nested
//     path out/a, and made only when out is already there;
//   - a leading "..", followed by either separator, steps up to the parent; when
//     the parent cannot be entered, "mkdir:No root dir!!!" ("mkdir_t:..." for the
//     wide walk) is reported and the process ends with status 1;
//   - a '/' or a '\' at the start of the path starts at the root. Only the start
//     of the whole path can: the separators at the start of every later component
//     are passed over, so "a//b" and "out\/tmp\f" stay inside the path's own
//     start (out/tmp). There are no drives here, so a ':' is part of a name like
//     any other character;
//   - a component that can neither be entered nor created is reported as "mkdir"
//     ("mkdir_t") through error_msg, which waits for a key, and the walk stops
//     there: the rest of the path cannot be built in its place.
// The walk never changes the working directory: each component is taken relative
// to the one before, so relative names that other threads resolve meanwhile are
// not moved. When the root itself cannot be reached, "mkdir" ("mkdir_t") is
// reported and nothing is made.
//
// The walk writes NUL at the separators of `path`, so callers pass a copy.
// Safe from several threads; two walks that make the same folder at once both
// find it made.
#pragma once

namespace vectkit {

// The walk with one separator.
void make_dir(char* path, char sep);

// The walk with two separators; the guarded narrow open passes '/' then '\\'.
void make_dir(char* path, char first, char second);

// The walk over a wide path; the guarded wide open passes L'\\' then L'/'.
void make_dir_t(wchar_t* path, wchar_t first, wchar_t second);

}  // namespace vectkit
