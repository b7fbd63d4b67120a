// The inputs of vectkit-features: the words of its command line turned into one
// sorted list of recordings. Reads the file system only; not for use while
// another thread changes the working directory.
#pragma once

#include <string>
#include <vector>

namespace vectkit::features {

// The extensions searched for in folders, each with its dot. Matching is the
// toolkit's (files/file_search.h): the text from a name's last '.' begins with the
// extension, case-sensitive, so ".aif" also takes .aiff and .aifc files.
extern const char* const kAudioExtensions[];
extern const std::size_t kAudioExtensionCount;

// True when `path` names a folder that can be listed (links followed).
bool is_folder(const std::string& path);

// True when `name` matches one of kAudioExtensions.
bool is_audio_name(const std::string& name);

// Every word stands for inputs:
//   - a folder: every file below it, at any depth, matching an audio extension;
//   - a file whose name matches an audio extension, or a word that names nothing
//     (its read then fails and is reported with the others): itself;
//   - any other file: a list file, one input per line (read with get_line:
//     comment and empty lines skipped), each line a recording or a folder as
//     above, relative to the working directory.
// The result is sorted by byte value and holds each name once, so that every run
// and every shard sees the same list whatever the order of the words or of a
// folder's listing.
std::vector<std::string> gather_inputs(const std::vector<std::string>& words);

}  // namespace vectkit::features
