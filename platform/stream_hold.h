// Byte reads under one hold of a stream's lock. The C library locks a stream for
// every getc; a reader that takes a whole term or line per call holds the lock
// once and reads each byte through the unlocked call, which costs a fraction of
// the locked one. The hold nests: a reader holding it may call another that
// takes it again.
#pragma once

#include <cstdio>

namespace vectkit::internal {

class StreamHold {
 public:
  explicit StreamHold(std::FILE* fp);
  ~StreamHold();
  StreamHold(const StreamHold&) = delete;
  StreamHold& operator=(const StreamHold&) = delete;

 private:
  std::FILE* fp_;
};

// The next byte of a stream held by a StreamHold, or EOF.
inline int held_getc(std::FILE* fp) { return getc_unlocked(fp); }

}  // namespace vectkit::internal
