// The recursive search for the files below a folder whose names carry an
// extension, in two passes: count_files counts the matches, the caller sizes a
// list by that count, and collect_files fills it.
//
//   str_list list;
//   str_list_init(&list, static_cast<std::uint32_t>(count_files("runs", ".dat")));
//   const std::uint32_t room = list.num;
//   list.num = 0;
//   collect_files(&list, "runs", ".dat", room);
//
// Rules of both passes, in both widths:
//   - a name matches when it has a '.' and the text from its last '.' begins with
//     the whole of `ext` (its dot included), case-sensitive: with ".dat", run.dat
//     and run.data match, RUN.DAT and dat do not;
//   - every directory below the folder is walked into, at any depth, also when its
//     own name matches; it is never counted itself. A symbolic link to a directory
//     is neither walked (it could lead round a cycle) nor counted, and neither is
//     a folder that became a link since it was listed;
//   - only "." and ".." are passed over; hidden names are names like any other;
//   - the order is the order in which the platform lists each folder, the matches
//     of a subdirectory standing where the subdirectory is listed;
//   - paths are the folder text as given, '/', and the name, at every depth
//     ("tree/" and a.dat give "tree//a.dat"), of any length. Every path listed
//     names the file it lists: a name that holds a backslash, which the file-name
//     rule reads as a separator, would name another path, so such a file (when
//     it matches) or folder is left out and reported through error_msg2 with
//     "has a backslash in its name, which names another path; left out.";
//   - the folder given that cannot be listed (missing, a file, no permission)
//     adds nothing and prints nothing. A folder below it that cannot be listed
//     is reported through error_msg2 with "can't be listed; the files below it
//     are left out.", and one moved away during the search, so that the walk
//     cannot find its way back into it, with "was moved during the search; the
//     files below it not yet reached are left out."; the rest is walked. Each
//     call reports what it leaves out, so count_files and collect_files over the
//     same tree report it twice;
//   - depth is bounded by memory alone: the walk holds one folder open at a time
//     and does not recurse.
// Safe from several threads, over the same tree too: the walk never changes the
// working directory.
#pragma once

#include <cstdint>

#include "vectkit/strings/str_list.h"

namespace vectkit {

// The number of files at any depth below `dir` whose names match `ext`.
int count_files(const char* dir, const char* ext);
int count_files_t(const wchar_t* dir, const wchar_t* ext);

// Appends a new heap copy (new[]) of the path of every match below `dir` to
// `list->vec` at index `list->num` onward, raising `num`; the list owns them.
// The item array must have room for `room` entries in all: the walk stops there,
// so a folder that gained files since it was counted cannot overrun the list
// (the default trusts the caller's count). Wide names are the listing's bytes by
// the inverse of the wide file-name rule, so every path opens with file_open_t.
void collect_files(str_list* list, const char* dir, const char* ext, std::uint32_t room = UINT32_MAX);
void collect_files_t(str_list_t* list, const wchar_t* dir, const wchar_t* ext, std::uint32_t room = UINT32_MAX);

// Attribute values of Find_Data::dwFileAttributes.
inline constexpr std::uint32_t kFileAttributeDirectory = 0x10;
inline constexpr std::uint32_t kFileAttributeNormal = 0x80;

// The stand-in of the platform's wide find record: the fields the toolkit reads.
struct Find_Data {
  std::uint32_t dwFileAttributes;  // kFileAttributeDirectory, or kFileAttributeNormal
  wchar_t cFileName[260];          // the entry's name, terminated
};

// Lists the entries that `pattern` names and leaves the last of them in `*data`.
// The pattern is a folder, '/' (or '\\'), and a name in which '*' stands for any run of
// characters and '?' for one ("runs/*.dat"; "*.*" is every name, as "*" is); a
// pattern without '/' looks in the working directory. Matching is case-sensitive.
// Returns 1 when an entry was found (the search closed), 0 when none was, and
// `*data` is then left alone. A name longer than 259 units is cut.
int find_last(const wchar_t* pattern, Find_Data* data);

}  // namespace vectkit
