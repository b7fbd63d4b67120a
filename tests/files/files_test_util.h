// Helpers of the files tests: the folder a death test's child works in, the
// console captured, and the folders a walk left behind.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "vectkit/platform/console.h"

namespace files_test {

// A death test's statement runs in a new process that re-runs the test body and so
// makes a scratch folder of its own; the parent's folder is handed over through the
// environment, so that the parent can look at what the child left there. The child
// inherits the parent's setting and must not replace it with its own folder.
inline void share_dir(const vectkit_test::ScratchDir& dir) {
  if (vectkit_test::in_death_test_child) return;
  setenv("VECTKIT_FILES_TEST_DIR", dir.path().c_str(), 1);
}
inline void enter_shared_dir() {
  if (chdir(std::getenv("VECTKIT_FILES_TEST_DIR")) != 0) _exit(3);
}

// Every directory under the working directory, relative and sorted, joined by
// '|': the whole result of a walk in one string.
inline std::string dirs_here() {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::recursive_directory_iterator(".")) {
    if (e.is_directory() && !e.is_symlink()) {
      found.push_back(std::filesystem::relative(e.path(), ".").string());
    }
  }
  std::sort(found.begin(), found.end());
  std::string out;
  for (const auto& f : found) out += (out.empty() ? "" : "|") + f;
  return out;
}

// The console prints, sent to a temporary file for the object's life.
class ConsoleCapture {
 public:
  ConsoleCapture() : file_(std::tmpfile()) { vectkit::internal::set_console_stream(file_); }
  ~ConsoleCapture() {
    vectkit::internal::set_console_stream(nullptr);
    std::fclose(file_);
  }
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;
  std::string text() {
    std::fflush(file_);
    std::rewind(file_);
    std::string out;
    for (int c; (c = std::fgetc(file_)) != EOF;) out += static_cast<char>(c);
    return out;
  }

 private:
  std::FILE* file_;
};

}  // namespace files_test
