#include "vectkit/files/char_search.h"

#include <cstring>
#include <cwchar>

namespace vectkit {

char* find_char(char* s, int c) { return std::strchr(s, c); }
const char* find_char(const char* s, int c) { return std::strchr(s, c); }
// cppcheck 2.10 does not know the result type of std::wcschr and takes it for an
// int, hence the two suppressions.
// cppcheck-suppress CastIntegerToAddressAtReturn
wchar_t* find_char_t(wchar_t* s, wchar_t c) { return std::wcschr(s, c); }
// cppcheck-suppress CastIntegerToAddressAtReturn
const wchar_t* find_char_t(const wchar_t* s, wchar_t c) { return std::wcschr(s, c); }

}  // namespace vectkit
