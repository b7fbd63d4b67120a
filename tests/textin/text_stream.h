// Test streams holding a given text, read from the start.
#pragma once

#include <cstdio>
#include <string>

namespace textin_test {

using namespace vectkit;

// A temporary file holding `text` (raw bytes), rewound; closed with the object.
class TextStream {
 public:
  explicit TextStream(const std::string& text) : fp_(std::tmpfile()) {
    std::fwrite(text.data(), 1, text.size(), fp_);
    std::rewind(fp_);
  }
  ~TextStream() { std::fclose(fp_); }
  TextStream(const TextStream&) = delete;
  TextStream& operator=(const TextStream&) = delete;
  std::FILE* get() const { return fp_; }

 private:
  std::FILE* fp_;
};

// `units` as UTF-16LE bytes: what a wide file holds on disk.
inline std::string utf16le(const std::u16string& units) {
  std::string out;
  for (char16_t u : units) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  }
  return out;
}

}  // namespace textin_test
