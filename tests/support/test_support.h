// Helpers shared by the test programs: owners for the toolkit's records, scratch
// folders, standard input fed from text, captured streams and console prints,
// whole-file reads. Each CTest case runs in its own process, so changing the
// working directory or standard input here touches no other test.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace vectkit_test {

// ---- Owned records ----

// The exposed elements of a vector record, vec[0 .. num - 1].
template <class V>
auto values_of(const V& v) {
  using Element = std::remove_cv_t<std::remove_pointer_t<decltype(v.vec)>>;
  return std::vector<Element>(v.vec, v.vec + v.num);
}

// Elements in a record's storage as it stands: rows x cols for a grid, num for a
// vector, 0 for a record of records (a window bank).
template <class R>
std::size_t elements_held(const R& r) {
  if constexpr (requires {
                  r.rows;
                  r.cols;
                  r.row;
                }) {
    return static_cast<std::size_t>(r.rows) * r.cols;
  } else if constexpr (requires {
                         r.num;
                         r.vec;
                       }) {
    return r.num;
  } else {
    return 0;
  }
}

// Takes over a filled record and gives its storage back (dealloc) at scope end:
// the records have no destructor. A record is a plain handle, so
// `Owned<Vect_d> v(some_vect_d())` takes the storage the copy points to. The owner
// is the record: reach the members directly and pass it where the record is
// expected; copies of it share the storage and must not outlive it.
template <class R>
struct Owned : R {
  // Elements in the storage taken over, fixed then: a reshape or a moved row view
  // leaves it, so buffer() still shows the whole block.
  std::size_t total;

  explicit Owned(const R& record) : R(record), total(elements_held(record)) {}
  ~Owned() { this->dealloc(); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;

  // A vector's exposed elements.
  auto values() const { return values_of(*this); }
  // A grid's whole buffer, row after row as it was sized, whatever the views show.
  auto buffer() const {
    using Element = std::remove_cv_t<std::remove_pointer_t<decltype(this->row[0].vec)>>;
    return std::vector<Element>(this->row[0].vec, this->row[0].vec + total);
  }
};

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
