/*
 * Turns narrow and wide file names into byte paths; the wide overload converts through bytes_of
 * first, so both finish with the same in-place separator pass.
 */
#include "platform/file_names.h"

#include <cwchar>

#include "platform/wide_text.h"

namespace vectkit::internal {
namespace {

void slashes_for_backslashes(std::string& path) {
  // Going byte by byte cannot split a UTF-8 character, since its multibyte sequences hold only
  // bytes of 0x80 and above.
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
}

}  // namespace

std::string bytes_of(const wchar_t* text) {
  std::string out;
  append_bytes_of_units(out, text, std::wcslen(text));
  return out;
}

std::string path_of(const char* name) {
  // Needs a non-null, terminated name.
  std::string path = name;
  slashes_for_backslashes(path);
  return path;
}

std::string path_of(const wchar_t* name) {
  std::string path = bytes_of(name);
  slashes_for_backslashes(path);
  return path;
}

}  // namespace vectkit::internal
