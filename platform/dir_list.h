// Stand-in for the wide find functions (FindFirstFileW, FindNextFileW, FindClose)
// that list a directory: here opendir/readdir/closedir, behind the swappable
// SystemCalls table of file_system.h so that a test can make a listing fail.
//   - Entries come in readdir's order, "." and ".." included, as the find
//     functions list them.
//   - An entry's kind comes from the listing itself where the file system gives
//     it, else from a status query. A symbolic link is taken for what it points
//     to, except that a link to a directory is reported apart (kLinkedDirectory):
//     following those could walk a cycle for ever.
//   - A kind read from the listing may be out of date when the entry is opened:
//     a folder opened inside another listing is opened without following a link
//     and its kind is checked on what was opened, so a folder swapped for a link
//     meanwhile fails to open instead of leading elsewhere.
//   - A listing holds one descriptor until it is closed.
// Distinct listings may be used from distinct threads.
//   - Names are bytes here. wide_name_of turns one into the wide name that the
//     wide file-name rule (file_names.h) sends back to the very same bytes.
#pragma once

#include <cstdint>
#include <string>

namespace vectkit::internal {

enum class EntryKind {
  kFile,             // anything that is not a directory, a dangling link included
  kDirectory,        // a directory proper
  kLinkedDirectory,  // a symbolic link whose target is a directory
};

struct DirEntry {
  const char* name;  // the entry's name, valid until the next read or the close
  EntryKind kind;
};

// Which folder a listing lists: equal for two listings of the same folder, however
// each was reached.
struct DirId {
  std::uint64_t device;
  std::uint64_t inode;
  bool operator==(const DirId& o) const { return device == o.device && inode == o.inode; }
  bool operator!=(const DirId& o) const { return !(*this == o); }
};

// Starts listing `path`, taken inside the folder of the listing `parent` when
// that is not null (so a walk reaches folders at any depth, past the platform's
// longest path), else from the working directory. Inside a parent the last
// component of `path` is not followed when it is a link (".." is never one, and
// names the parent folder). Null when it cannot be listed (missing, not a
// directory, a link inside a parent, no permission, no descriptor left).
void* open_dir(const char* path, void* parent = nullptr);

// The folder that `dir` lists.
DirId dir_id(void* dir);

// The next entry of `dir`, or null at the end of the listing or on a read error.
const DirEntry* read_dir(void* dir);

// Ends the listing and releases `dir`. Returns 0, or -1 on failure.
int close_dir(void* dir);

// The kind of the entry `name` of the listing `dir`, from the type the listing gave
// for it (a DT_ value of <dirent.h>; DT_UNKNOWN where the file system gives none,
// which a status query of the entry then settles).
EntryKind entry_kind(void* dir, const char* name, unsigned char type);

// The real calls that SystemCalls holds by default.
void* posix_opendir(const char* path, void* parent);
const DirEntry* posix_readdir(void* dir);
int posix_closedir(void* dir);

// The wide name of the bytes `name`, by the rule of platform/wide_text.h that
// every boundary between bytes and units uses: a valid UTF-8 sequence becomes its
// unit or surrogate pair, every other byte 0xFF00 + byte (0xE9 becomes 0xFFE9).
// So path_of(wide_name_of(s)) == s for every s.
std::wstring wide_name_of(const char* name);

}  // namespace vectkit::internal
