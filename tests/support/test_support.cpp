#include "support/test_support.h"

#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/console.h"
#include "platform/time_text.h"

using namespace vectkit;

namespace vectkit_test {

namespace {

// A death test's child re-runs the test body, so it makes a scratch folder of its
// own, and then leaves by exit() inside the statement under test: no destructor of
// the body runs. Its folders are removed at that exit instead (static objects are
// destroyed by exit()).
struct ChildFolders {
  std::vector<std::string> paths;
  ~ChildFolders() {
    std::error_code ec;
    for (const auto& p : paths) std::filesystem::remove_all(p, ec);
  }
};

void remove_at_exit(const std::string& path) {
  static ChildFolders folders;
  folders.paths.push_back(path);
}

}  // namespace

ScratchDir::ScratchDir() {
  old_ = current_dir();
  std::string templ = (std::filesystem::temp_directory_path() / "vectkit-XXXXXX").string();
  if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
  if (in_death_test_child) remove_at_exit(path_);
  if (chdir(path_.c_str()) != 0) throw std::runtime_error("chdir failed");
}

ScratchDir::~ScratchDir() {
  if (chdir(old_.c_str()) != 0) {
    // Nothing sensible to do in a destructor; the folder is removed anyway.
  }
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

CapturedStream::CapturedStream() : file_(std::tmpfile()) {
  if (file_ == nullptr) throw std::runtime_error("tmpfile failed");
}

CapturedStream::~CapturedStream() { std::fclose(file_); }

std::string CapturedStream::text() const {
  std::fflush(file_);
  std::rewind(file_);
  std::string out;
  for (int c; (c = std::fgetc(file_)) != EOF;) out += static_cast<char>(c);
  // A write may not follow a read without a seek in between.
  std::fseek(file_, 0, SEEK_END);
  return out;
}

ConsoleCapture::ConsoleCapture() : before_(vectkit::internal::set_console_stream(stream_.get())) {}

ConsoleCapture::~ConsoleCapture() { vectkit::internal::set_console_stream(before_); }

bool in_death_test_child = false;

void feed_stdin(const std::string& text) {
  if (in_death_test_child) return;
  FILE* f = std::tmpfile();
  if (f == nullptr) throw std::runtime_error("tmpfile failed");
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  if (dup2(fileno(f), STDIN_FILENO) < 0) throw std::runtime_error("dup2 failed");
  std::fclose(f);
  // What stdin buffered of the text fed before is dropped, and no seek follows:
  // the descriptor is at the start of the new text already, and glibc's seek
  // goes by its own idea of the old file's position (inside the old buffer it
  // only moves there, and the old text is read again).
  __fpurge(stdin);
  std::clearerr(stdin);
}

long stdin_unread() {
  long n = 0;
  int c;
  while ((c = std::getchar()) != EOF) ++n;
  return n;
}

long stdin_offset() { return static_cast<long>(lseek(STDIN_FILENO, 0, SEEK_CUR)); }

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void write_file(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

bool has_shape(const std::string& text, const std::string& shape) {
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    bool ok = false;
    switch (shape[i]) {
      case 'A':
        ok = c >= 'A' && c <= 'Z';
        break;
      case 'a':
        ok = c >= 'a' && c <= 'z';
        break;
      case '9':
        ok = c >= '0' && c <= '9';
        break;
      default:
        ok = c == shape[i];
    }
    if (!ok) return false;
  }
  return true;
}

bool path_exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

bool is_directory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string current_dir() { return std::filesystem::current_path().string(); }

std::wstring wide(const wchar_t* s) { return s == nullptr ? L"<null>" : std::wstring(s); }

std::string time_now_text() {
  char buf[vectkit::internal::kTimeTextSize];
  vectkit::internal::time_text(buf, sizeof buf, vectkit::internal::time_now());
  buf[std::strlen(buf) - 1] = '\0';
  return buf;
}

}  // namespace vectkit_test
