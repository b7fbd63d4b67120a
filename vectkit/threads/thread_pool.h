// How many threads the toolkit's large row loops may use. The power-vector
// records' row loops (window, DCT, power view, normalisation, logarithm), the
// row-wise transforms and copies of Vects_d, and the two-dimensional drivers
// dct2d and rfft2d split their rows over that many threads, in contiguous runs of
// rows. Every row's arithmetic is the same as on one thread, so the results are
// the same to the bit whatever the count; small jobs stay on the calling thread.
//
// Threads: set_threads is process-wide and thread-hostile: call it from one
// thread, before other threads use the toolkit (or while none does). get_threads
// and the row loops may be called from any thread; a loop that finds the threads
// busy with another loop runs on its own caller instead.
#pragma once

namespace vectkit {

// Sets the number of threads the row loops use, the caller's own thread included:
// 1 (the default) runs every loop on the calling thread; 0 takes one per core the
// system reports (1 when it reports none). The threads are started on the first
// loop that needs them and kept until the process ends; a smaller count later
// leaves the extra ones idle. After a loop its threads keep looking for the next
// one for about 0.2 ms, using their cores, before they sleep.
void set_threads(unsigned n);

// The count in force: what set_threads gave, with 0 already turned into the core
// count. Always at least 1.
unsigned get_threads();

}  // namespace vectkit
