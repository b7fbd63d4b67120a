// Texts of the four kinds that meet at every boundary between wide units and the
// bytes of a file, a path or the console: ASCII, UTF-8, bytes that are not UTF-8
// (Latin-1 é), and a character above U+FFFF, held as a surrogate pair. Each is a
// file name with the extension .txt, given as its units and as its bytes.
#pragma once

#include <string>
#include <vector>

namespace vectkit_test {

struct TextSample {
  const char* kind;    // what the sample stands for, for the trace
  std::wstring units;  // the text as the wide routines hold it
  std::string bytes;   // the text as it stands in a file or a path
};

inline const std::vector<TextSample>& text_samples() {
  static const std::vector<TextSample> samples = {
      {"ascii", L"run.txt", "run.txt"},
      {"utf-8", L"\u00E9t\u00E9.txt", "\xC3\xA9t\xC3\xA9.txt"},
      {"latin-1", {wchar_t(0xFFE9), L't', wchar_t(0xFFE9), L'.', L't', L'x', L't'}, "\xE9t\xE9.txt"},
      {"above U+FFFF", {wchar_t(0xD83D), wchar_t(0xDE00), L'.', L't', L'x', L't'}, "\xF0\x9F\x98\x80.txt"},
  };
  return samples;
}

// The text without its last four units or bytes (".txt").
inline std::wstring stem_of(const std::wstring& s) { return s.substr(0, s.size() - 4); }
inline std::string stem_of(const std::string& s) { return s.substr(0, s.size() - 4); }

}  // namespace vectkit_test
