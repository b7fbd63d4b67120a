// Helpers of the files tests: the folder a death test's child works in, the
// folders a walk left behind, and a root the walk may reach without harm.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "support/test_support.h"

namespace files_test {

using namespace vectkit;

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

// While it lives, the root of the directory calls is a fresh folder of its own:
// every absolute path given to the directory calls or to fopen is taken below
// it. A walk that reaches the root, rightly or wrongly, is seen there, and even a
// wrong one makes nothing outside the test's folders.
class ContainedRoot {
 public:
  ContainedRoot() : saved_(vectkit::internal::system_calls()) {
    std::string templ = (std::filesystem::temp_directory_path() / "vectkit-root-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) std::abort();
    root() = templ;
    real() = saved_;
    auto& calls = vectkit::internal::system_calls();
    calls.open_dir_at = [](int dir, const char* path) { return real().open_dir_at(dir, below_root(path).c_str()); };
    calls.mkdirat = [](int dir, const char* path) { return real().mkdirat(dir, below_root(path).c_str()); };
    calls.fopen = [](const char* path, const char* mode) { return real().fopen(below_root(path).c_str(), mode); };
  }
  ~ContainedRoot() {
    vectkit::internal::system_calls() = saved_;
    std::error_code ec;
    std::filesystem::remove_all(root(), ec);
  }
  ContainedRoot(const ContainedRoot&) = delete;
  ContainedRoot& operator=(const ContainedRoot&) = delete;

  // Every directory and file below the root, as dirs_here lists directories.
  static std::string contents() {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root())) {
      found.push_back(std::filesystem::relative(e.path(), root()).string());
    }
    std::sort(found.begin(), found.end());
    std::string out;
    for (const auto& f : found) out += (out.empty() ? "" : "|") + f;
    return out;
  }

 private:
  static std::string& root() {
    static std::string path;
    return path;
  }
  static vectkit::internal::SystemCalls& real() {  // the calls the swapped ones make
    static vectkit::internal::SystemCalls calls;
    return calls;
  }
  static std::string below_root(const char* path) { return path[0] == '/' ? root() + path : std::string(path); }

  vectkit::internal::SystemCalls saved_;  // the table to put back
};

}  // namespace files_test
