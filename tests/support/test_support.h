// Helpers shared by the test programs: scratch folders, standard input fed from
// text, captured streams and console prints, whole-file reads. Each CTest case runs in its own process, so changing the
// working directory or standard input here touches no other test.
#pragma once

#include <cstdio>
#include <string>

namespace vectkit_test {

// A fresh folder under the system's temporary directory, made the working
// directory for the life of the object; removed with its contents afterwards.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;  // absolute path of the scratch folder
  std::string old_;   // working directory before the object was made
};

// A temporary file for a stream under test to write to; closed with the object.
class CapturedStream {
 public:
  CapturedStream();
  ~CapturedStream();
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;
  std::FILE* get() const { return file_; }
  // Everything written so far; writing may go on afterwards.
  std::string text() const;

 private:
  std::FILE* file_;
};

// The toolkit's console prints (platform/console.h) caught for the object's life;
// afterwards they go where they went before.
class ConsoleCapture {
 public:
  ConsoleCapture();
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;
  std::string text() const { return stream_.text(); }

 private:
  CapturedStream stream_;
  std::FILE* before_;  // the console stream to put back
};

// Makes standard input read `text` and then end of input. A death test's child runs
// the test body again from its start; there the call does nothing, so the child
// reads the standard input its parent fed (and moves the parent's offset).
void feed_stdin(const std::string& text);

// Set by the shared main when this process is a death test's child.
extern bool in_death_test_child;

// Number of bytes left unread on standard input (what the key waits did not take).
long stdin_unread();

// Byte offset of standard input's file: how far a child process that shared it has
// read. Meaningful after feed_stdin.
long stdin_offset();

// The whole content of a file, or "<missing>" when it cannot be opened.
std::string read_file(const std::string& path);

// Writes `content` to `path` as raw bytes.
void write_file(const std::string& path, const std::string& content);

// True when `text` has the shape `shape`, unit for unit: in the shape 'A' stands
// for an upper-case letter, 'a' for a lower-case one, '9' for a digit, and every
// other character for itself. (std::regex trips GCC 12's false -Wmaybe-uninitialized
// in optimised sanitizer builds, so the tests match fixed shapes with this.)
bool has_shape(const std::string& text, const std::string& shape);

bool path_exists(const std::string& path);
bool is_directory(const std::string& path);
std::string current_dir();

// A wide text as a string to compare, "<null>" for null.
std::wstring wide(const wchar_t* s);

// The time as the parameter echo and the log write it now: the 24-character text
// without its line feed.
std::string time_now_text();

}  // namespace vectkit_test
