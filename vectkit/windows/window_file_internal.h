// Shared by the window writers: the open and the checked close in both name
// widths behind one call, so each file layout is written once as a template over
// the name type.
#pragma once

#include <cstdio>

#include "vectkit/files/file_close.h"
#include "vectkit/files/file_open.h"

namespace vectkit::internal {

// file_open / file_open_t with "w": null after the open's own report.
inline std::FILE* open_for_write(const char* name) { return file_open(name, "w"); }
inline std::FILE* open_for_write(const wchar_t* name) { return file_open_t(name, L"w"); }

// file_close / file_close_t: 0, or -1 after one "write failed" report.
inline int close_written(std::FILE* fp, const char* name) { return file_close(fp, name); }
inline int close_written(std::FILE* fp, const wchar_t* name) { return file_close_t(fp, name); }

}  // namespace vectkit::internal
