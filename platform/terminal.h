// Whether a stream is a terminal, the stand-in for _isatty(_fileno(fp)): programs
// show progress only to a person watching, never into a file or a pipe. Safe from
// several threads.
#pragma once

#include <cstdio>

namespace vectkit::internal {

// True when `fp` has a descriptor and that descriptor is a terminal.
bool is_terminal(std::FILE* fp);

}  // namespace vectkit::internal
