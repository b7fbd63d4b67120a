#include "vectkit/files/current_time.h"

#include "platform/time_text.h"

namespace vectkit {

std::int64_t current_time() { return vectkit::internal::time_now(); }

int time_to_text(char* buf, std::size_t size, const std::int64_t* t) {
  // `t` is read here, so it must not be null.
  return vectkit::internal::time_text(buf, size, *t);
}

int time_to_text_t(wchar_t* buf, std::size_t size, const std::int64_t* t) {
  return vectkit::internal::time_text_t(buf, size, *t);
}

}  // namespace vectkit
