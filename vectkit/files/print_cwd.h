// The current drive and directory on standard output.
// Safe from any thread.
#pragma once

namespace vectkit {

// Prints one line on standard output: the drive letter and a colon where the
// platform has drives, then the working directory. There are no drives here, so
// the line is the working directory alone ("/home/run\n"); an empty line when the
// working directory cannot be found.
void print_cwd();

}  // namespace vectkit
