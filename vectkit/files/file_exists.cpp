#include "vectkit/files/file_exists.h"

#include <cstdio>
#include <string>

#include "platform/file_names.h"
#include "platform/file_system.h"
#include "vectkit/files/file_close.h"

namespace vectkit {

namespace vi = vectkit::internal;

namespace {

// Linux opens a directory for reading without complaint, where the runtime the
// toolkit was made for refuses; a directory is no file to read, so it counts 0.
int readable(const char* path) {
  std::FILE* fp = vi::open_file(path, "r");
  if (fp == nullptr) return 0;
  file_close_read(fp);
  return vi::is_directory(path) ? 0 : 1;
}

}  // namespace

int file_exists(const char* name) { return readable(vi::path_of(name).c_str()); }

int file_exists_t(const wchar_t* name) { return readable(vi::path_of(name).c_str()); }

}  // namespace vectkit
