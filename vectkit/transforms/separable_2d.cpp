#include "vectkit/transforms/separable_2d_internal.h"

#include "vectkit/transforms/thread_state_internal.h"

namespace vectkit::internal {

namespace {

// Apart from the one-dimensional drivers' scratch: the line is held across their
// calls.
constinit VK_THREAD_LOCAL ThreadScratch line_scratch = {nullptr, 0};

}  // namespace

double* separable_line(std::size_t doubles) { return scratch_of(line_scratch, doubles); }

}  // namespace vectkit::internal
