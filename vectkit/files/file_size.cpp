#include "vectkit/files/file_size.h"

#include <cstdint>
#include <string>

#include "platform/file_names.h"
#include "platform/file_system.h"

namespace vectkit {

namespace vi = vectkit::internal;

namespace {

int size_of(const char* path) {
  std::int64_t size = 0;
  if (vi::stat_size(path, &size) != 0) return 0;
  // INT32_MAX bytes is still reported; one byte more gives 0.
  if (size < 0 || size > INT32_MAX) return 0;
  return static_cast<int>(size);
}

}  // namespace

int file_size(const char* name) { return size_of(vi::path_of(name).c_str()); }

int file_size_t(const wchar_t* name) { return size_of(vi::path_of(name).c_str()); }

}  // namespace vectkit
