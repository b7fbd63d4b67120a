#include "vectkit/strings/path_parts.h"

#include <cstring>
#include <cwchar>

#include "vectkit/strings/str_dup.h"

namespace vectkit {

namespace {

template <typename Ch>
Ch* last_dot(Ch* s) {
  Ch* found = nullptr;
  for (; *s != 0; ++s) {
    if (*s == '.') found = s;
  }
  return found;
}

template <typename Ch>
Ch* after_last_separator(Ch* s) {
  Ch* name = s;
  for (; *s != 0; ++s) {
    if (*s == '\\' || *s == '/') name = s + 1;
  }
  return name;
}

}  // namespace

// ---- extension and name part -------------------------------------------------

const char* find_ext(const char* s) { return last_dot(s); }
char* find_ext(char* s) { return last_dot(s); }
const wchar_t* find_ext_t(const wchar_t* s) { return last_dot(s); }
wchar_t* find_ext_t(wchar_t* s) { return last_dot(s); }

const char* file_name_part(const char* s) { return after_last_separator(s); }
char* file_name_part(char* s) { return after_last_separator(s); }
const wchar_t* file_name_part_t(const wchar_t* s) { return after_last_separator(s); }
wchar_t* file_name_part_t(wchar_t* s) { return after_last_separator(s); }

// ---- split -------------------------------------------------------------------

namespace {

// What split_path and split_path_t need beyond the unit type: their list record,
// its initialiser and the heap copy.
struct Narrow {
  using Char = char;
  using List = str_list;
  static List* new_list() { return str_list_init(new str_list, 3); }
  static char* copy(const char* s) { return str_dup(s); }
};

struct Wide {
  using Char = wchar_t;
  using List = str_list_t;
  static List* new_list() { return str_list_init_t(new str_list_t, 3); }
  static wchar_t* copy(const wchar_t* s) { return str_dup_t(s); }
};

// Entry 0 starts as the whole path and is cut in front of the name part; entry 1
// is cut at its dot. Without a separator there is nothing to cut in entry 0, so it
// becomes empty instead of repeating the name.
template <typename W>
typename W::List* split(const typename W::Char* path) {
  using Char = typename W::Char;
  typename W::List* sv = W::new_list();
  sv->vec[0] = W::copy(path);
  Char* name = after_last_separator(sv->vec[0]);
  sv->vec[1] = W::copy(name);
  if (name != sv->vec[0]) {
    name[-1] = Char{0};
  } else {
    sv->vec[0][0] = Char{0};
  }
  Char* dot = last_dot(sv->vec[1]);
  const Char none[] = {Char{0}};
  sv->vec[2] = W::copy(dot != nullptr ? dot : none);
  if (dot != nullptr) *dot = Char{0};
  return sv;
}

}  // namespace

str_list* split_path(const char* path) { return split<Narrow>(path); }

str_list_t* split_path_t(const wchar_t* path) { return split<Wide>(path); }

// ---- command line --------------------------------------------------------------

char** drop_first_arg(int argc, const char* const* argv) {
  if (argc <= 0) return new char*[1]();
  char** arg = new char*[static_cast<unsigned>(argc)]();
  arg[0] = str_dup(argv[0]);
  for (int i = 2; i < argc; ++i) arg[i - 1] = str_dup(argv[i]);
  return arg;
}

}  // namespace vectkit
