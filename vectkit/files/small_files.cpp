#include "vectkit/files/small_files.h"

#include <cstring>
#include <cwchar>
#include <string>

#include "platform/file_system.h"
#include "platform/wide_stream.h"
#include "vectkit/files/file_close.h"

namespace vectkit {

namespace vi = vectkit::internal;

namespace {

bool is_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The next word of `fp` into `word` (at most kValueText - 1 characters, the rest
// of a longer word read and dropped); false at the end of the file.
bool next_word(std::FILE* fp, char* word) {
  int c;
  do {
    c = std::getc(fp);
  } while (c != EOF && is_space(c));
  if (c == EOF) return false;
  std::size_t n = 0;
  for (; c != EOF && !is_space(c); c = std::getc(fp)) {
    if (n < kValueText - 1) word[n++] = static_cast<char>(c);
  }
  word[n] = '\0';
  return true;
}

}  // namespace

void read_value(const char* path, char* comment, char* value) {
  std::memcpy(value, "0", 2);
  std::FILE* fp = vi::open_named(path, "r");
  if (fp == nullptr) return;
  char word[kValueText];
  while (next_word(fp, word)) {
    if (word[0] != '#') {
      std::memcpy(value, word, std::strlen(word) + 1);  // a word is shorter than kValueText
      break;
    }
    // Cut on purpose so that the line end fits; the result is the would-be length.
    (void)std::snprintf(comment, kValueText, "%.*s\n", static_cast<int>(kValueText - 2), word);
  }
  file_close_read(fp);
}

char* temp_name(const char* base, unsigned long number, const char* ext) {
  const int n = std::snprintf(nullptr, 0, "%s_%lu.%s", base, number, ext);
  const std::size_t size = n < 0 ? 1 : static_cast<std::size_t>(n) + 1;
  char* name = new char[size];
  if (n < 0 || std::snprintf(name, size, "%s_%lu.%s", base, number, ext) < 0) name[0] = '\0';
  return name;
}

// One pass into a growing buffer: the file cannot change between a count and the
// read, and a byte 0xFF is a byte like any other.
char* load_text(const char* path, std::size_t* size) {
  if (size != nullptr) *size = 0;
  std::FILE* fp = vi::open_named(path, "r");
  if (fp == nullptr) return nullptr;
  std::string bytes;
  char chunk[65536];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, fp)) > 0;) bytes.append(chunk, got);
  file_close_read(fp);
  char* text = new char[bytes.size() + 1];
  std::memcpy(text, bytes.data(), bytes.size());
  text[bytes.size()] = '\0';
  if (size != nullptr) *size = bytes.size();
  return text;
}

int put_line_t(std::FILE* fp, const wchar_t* text) {
  const std::size_t n = std::wcslen(text);
  const bool ok = vi::wide_write(fp, text, n) == n && vi::wide_putc(L'\n', fp) != WEOF;
  return ok ? 0 : -1;
}

}  // namespace vectkit
