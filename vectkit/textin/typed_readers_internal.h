// For the container text readers: the term readers of typed_readers.h for a loop
// over one stream. A file of a million numbers would otherwise take the stream's
// lock and look up the locale once per number.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/stream_hold.h"

namespace vectkit {

namespace internal {

// Holds the stream from construction to destruction; meanwhile nothing else may
// read it. The locale and the rounding mode are those at construction.
class NumberReader {
 public:
  explicit NumberReader(std::FILE* fp);

  // The next number as read_double / read_int read it.
  double next_double();
  std::int32_t next_int();

  // The same into *out; false, with *out untouched, at the end of the input.
  bool next(double* out);
  bool next(std::int32_t* out);

 private:
  StreamHold hold_;
  std::FILE* fp_;
  bool fast_;  // from_chars rounds as strtod does under the locale and rounding mode
};

}  // namespace internal

}  // namespace vectkit
