#include "vectkit/textfiles/terms.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

#include "vectkit/strings/str_dup.h"

namespace vectkit {

namespace {

struct Narrow {
  using Char = char;
  using List = str_list;
  static std::size_t length(const char* s) { return std::strlen(s); }
  static char* copy(const char* s) { return str_dup(s); }
};

struct Wide {
  using Char = wchar_t;
  using List = str_list_t;
  static std::size_t length(const wchar_t* s) { return std::wcslen(s); }
  static wchar_t* copy(const wchar_t* s) { return str_dup_t(s); }
};

template <typename Char>
bool is_separator(Char c) {
  return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// The entries are copies, not pointers into `s`, so the list frees like every
// other list of the toolkit and outlives the caller's string.
template <typename W>
typename W::List* split(typename W::Char* s) {
  using Char = typename W::Char;
  const std::size_t n = W::length(s);
  std::vector<Char*> found;
  std::size_t i = 0;
  while (i < n) {
    while (i < n && is_separator(s[i])) ++i;
    if (i == n) break;
    Char* term = s + i;
    while (i < n && !is_separator(s[i])) ++i;
    if (i < n) s[i++] = Char{0};
    found.push_back(W::copy(term));
  }
  if (found.empty()) return nullptr;
  auto* list = new typename W::List;
  list->num = static_cast<std::uint32_t>(found.size());
  list->vec = new Char*[found.size()];
  std::copy(found.begin(), found.end(), list->vec);
  return list;
}

template <typename W>
int copy_out(typename W::Char* s, typename W::Char*** terms) {
  typename W::List* list = split<W>(s);
  if (list == nullptr) return 0;
  // The list's item array is already a new[] array of new[] copies.
  *terms = list->vec;
  const int n = static_cast<int>(list->num);
  delete list;
  return n;
}

}  // namespace

str_list* make_terms(char* s) { return split<Narrow>(s); }
str_list_t* make_terms_t(wchar_t* s) { return split<Wide>(s); }

int get_terms(char* s, char*** terms) { return copy_out<Narrow>(s, terms); }
int get_terms_t(wchar_t* s, wchar_t*** terms) { return copy_out<Wide>(s, terms); }

}  // namespace vectkit
