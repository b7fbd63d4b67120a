#include "vectkit/strings/path_parts.h"

#include <cstring>
#include <cwchar>

#include "vectkit/strings/str_dup.h"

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

// Entry 0 starts as the whole path and is cut in front of the name part; entry 1
// is cut at its dot. Without a separator there is nothing to cut in entry 0, so it
// becomes empty instead of repeating the name.
str_list* split_path(const char* path) {
  str_list* sv = str_list_init(new str_list, 3);
  sv->vec[0] = str_dup(path);
  char* name = file_name_part(sv->vec[0]);
  sv->vec[1] = str_dup(name);
  if (name != sv->vec[0]) {
    name[-1] = '\0';
  } else {
    sv->vec[0][0] = '\0';
  }
  char* dot = find_ext(sv->vec[1]);
  sv->vec[2] = str_dup(dot != nullptr ? dot : "");
  if (dot != nullptr) *dot = '\0';
  return sv;
}

str_list_t* split_path_t(const wchar_t* path) {
  str_list_t* sv = str_list_init_t(new str_list_t, 3);
  sv->vec[0] = str_dup_t(path);
  wchar_t* name = file_name_part_t(sv->vec[0]);
  sv->vec[1] = str_dup_t(name);
  if (name != sv->vec[0]) {
    name[-1] = L'\0';
  } else {
    sv->vec[0][0] = L'\0';
  }
  wchar_t* dot = find_ext_t(sv->vec[1]);
  sv->vec[2] = str_dup_t(dot != nullptr ? dot : L"");
  if (dot != nullptr) *dot = L'\0';
  return sv;
}

// ---- command line --------------------------------------------------------------

char** drop_first_arg(int argc, const char* const* argv) {
  if (argc <= 0) return new char*[1]();
  char** arg = new char*[static_cast<unsigned>(argc)]();
  arg[0] = str_dup(argv[0]);
  for (int i = 2; i < argc; ++i) arg[i - 1] = str_dup(argv[i]);
  return arg;
}
