/*
 * Locks a stream until scope exit; it must stay open until then.
 */
#include "platform/stream_hold.h"

namespace vectkit::internal {

StreamHold::StreamHold(std::FILE* fp) : fp_(fp) { flockfile(fp_); }

StreamHold::~StreamHold() { funlockfile(fp_); }

}  // namespace vectkit::internal
