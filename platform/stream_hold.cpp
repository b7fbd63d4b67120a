#include "platform/stream_hold.h"

namespace vectkit::platform {

StreamHold::StreamHold(std::FILE* fp) : fp_(fp) { flockfile(fp_); }

StreamHold::~StreamHold() { funlockfile(fp_); }

}  // namespace vectkit::platform
