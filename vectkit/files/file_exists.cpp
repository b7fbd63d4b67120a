#include "vectkit/files/file_exists.h"

#include "platform/file_names.h"
#include "platform/file_system.h"

namespace vectkit {

namespace vi = vectkit::internal;

// The platform's probe opens without waiting and counts a directory out (Linux
// opens one for reading, where the runtime the toolkit was made for refuses).
int file_exists(const char* name) { return vi::can_read(vi::path_of(name).c_str()) ? 1 : 0; }

int file_exists_t(const wchar_t* name) { return vi::can_read(vi::path_of(name).c_str()) ? 1 : 0; }

}  // namespace vectkit
