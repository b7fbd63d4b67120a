#include "vectkit/version.h"

// The text is put together from the numbers of the header that the library was
// built with, so the two cannot disagree.
#define VECTKIT_TEXT(x) #x
#define VECTKIT_VERSION_TEXT(a, b, c) VECTKIT_TEXT(a) "." VECTKIT_TEXT(b) "." VECTKIT_TEXT(c)

namespace vectkit {

const char* version_string() {
  return VECTKIT_VERSION_TEXT(VECTKIT_VERSION_MAJOR, VECTKIT_VERSION_MINOR, VECTKIT_VERSION_PATCH);
}

}  // namespace vectkit
