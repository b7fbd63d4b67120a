// Shared pieces of the fuzz targets: a stream over the fuzz input, a check that
// crashes (so libFuzzer keeps the input), a quiet standard input and a scratch
// folder.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// Declared here so that the directive below holds whichever header comes first.
namespace vectkit {}

namespace vectkit_fuzz {

// Aborts with a note when a property fails; libFuzzer then saves the input.
#define FUZZ_CHECK(cond)                                                            \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)

// A read-only stream over a private copy of the input (fmemopen wants a writable
// buffer and at least one byte). Null for empty input.
class MemStream {
 public:
  MemStream(const unsigned char* data, std::size_t size) : bytes_(data, data + size) {
    if (size > 0) fp_ = fmemopen(bytes_.data(), bytes_.size(), "r");
  }
  ~MemStream() {
    if (fp_ != nullptr) std::fclose(fp_);
  }
  MemStream(const MemStream&) = delete;
  MemStream& operator=(const MemStream&) = delete;
  std::FILE* get() const { return fp_; }

 private:
  std::vector<unsigned char> bytes_;
  std::FILE* fp_ = nullptr;
};

// The readers' reports wait for a key; with standard input at end of input the
// wait returns at once, also when the fuzzer is started from a terminal.
inline void quiet_stdin() {
  if (std::freopen("/dev/null", "r", stdin) == nullptr) std::abort();
}

// Makes a folder of its own under the temp directory, named `stem` and a unique
// suffix, for the files of this run; it is removed with what it holds when the
// program exits. Once per program. Returns its path.
inline std::string scratch_dir(const char* stem) {
  static std::string made;
  made = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
  if (mkdtemp(made.data()) == nullptr) std::abort();
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(made, ec);
  });
  return made;
}

}  // namespace vectkit_fuzz
