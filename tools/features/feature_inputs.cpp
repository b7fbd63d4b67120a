#include "feature_inputs.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>

#include "platform/file_system.h"
#include "vectkit/files/file_close.h"
#include "vectkit/files/file_open.h"
#include "vectkit/files/file_query.h"
#include "vectkit/files/file_search.h"
#include "vectkit/strings/str_list.h"
#include "vectkit/textin/tokenizer.h"

namespace vectkit::features {

const char* const kAudioExtensions[] = {".wav", ".flac", ".ogg", ".oga", ".opus", ".aif", ".au", ".caf", ".w64"};
const std::size_t kAudioExtensionCount = sizeof kAudioExtensions / sizeof kAudioExtensions[0];

namespace {

// The files below `dir` whose names match an audio extension. The search walks
// twice (a count, then the names), so it is asked once for every name with an
// extension (".", which all of them begin with) and the audio names are kept
// here: two walks of the tree instead of two for each of the nine extensions.
void add_folder(const std::string& dir, std::vector<std::string>& out) {
  const int count = count_files(dir.c_str(), ".");
  if (count <= 0) return;
  str_list list;
  const auto room = static_cast<std::uint32_t>(count);
  str_list_init(&list, room);
  list.num = 0;
  collect_files(&list, dir.c_str(), ".", room);
  for (std::uint32_t i = 0; i < list.num; i++) {
    if (is_audio_name(list.vec[i])) out.emplace_back(list.vec[i]);
  }
  str_list_free(list.vec, list.num);
}

}  // namespace

bool is_folder(const std::string& path) {
  const int dir = internal::open_dir_at(internal::kWorkingDir, path.c_str());
  if (dir < 0) return false;
  internal::release_dir(dir);
  return true;
}

namespace {

// A recording, a folder, or (when `lists` is true) a list file. `walked` holds
// the folders already searched: a folder named twice (a list's line repeated, a
// list beside the folder it lists) is walked once.
void add_word(const std::string& word, bool lists, std::set<std::string>& walked, std::vector<std::string>& out) {
  if (is_folder(word)) {
    if (walked.insert(word).second) add_folder(word, out);
  } else if (!lists || is_audio_name(word) || file_exists(word.c_str()) == 0) {
    out.push_back(word);
  } else {
    std::FILE* fp = file_open(word.c_str(), "r");
    if (fp == nullptr) return;
    // The lines of a list are not lists themselves: a list cannot lead round a cycle.
    while (char* line = get_line(fp)) {
      add_word(line, false, walked, out);
      delete[] line;
    }
    file_close_read(fp);
  }
}

}  // namespace

bool is_audio_name(const std::string& name) {
  // The extension of the file's own name, not of a folder on its path.
  const std::size_t cut = name.find_last_of("/\\");
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || (cut != std::string::npos && dot < cut)) return false;
  for (std::size_t e = 0; e < kAudioExtensionCount; e++) {
    if (name.compare(dot, std::strlen(kAudioExtensions[e]), kAudioExtensions[e]) == 0) return true;
  }
  return false;
}

std::vector<std::string> gather_inputs(const std::vector<std::string>& words) {
  std::vector<std::string> out;
  std::set<std::string> walked;
  for (const std::string& w : words) add_word(w, true, walked, out);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace vectkit::features
