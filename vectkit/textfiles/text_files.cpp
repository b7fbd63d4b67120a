#include "vectkit/textfiles/text_files.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/wide_stream.h"
#include "vectkit/files/file_close.h"
#include "vectkit/files/file_open.h"
#include "vectkit/files/file_query.h"
#include "vectkit/files/small_files.h"
#include "vectkit/params/config_file.h"
#include "vectkit/params/param_table.h"
#include "vectkit/strings/str_dup.h"
#include "vectkit/textin/tokenizer.h"

namespace vectkit {

namespace vi = vectkit::internal;

namespace {

// What differs between the name lists of the two widths.
struct Narrow {
  using Char = char;
  using List = str_list;
  static char* line(std::FILE* fp) { return get_line(fp); }
  static long number(const char* s) { return std::strtol(s, nullptr, 10); }
  static constexpr bool kSkipsEmpty = false;
};

struct Wide {
  using Char = wchar_t;
  using List = str_list_t;
  static wchar_t* line(std::FILE* fp) { return get_line_t(fp); }
  static long number(const wchar_t* s) { return std::wcstol(s, nullptr, 10); }
  // A line that begins with a NUL unit comes back empty; the wide list passes
  // over such lines.
  static constexpr bool kSkipsEmpty = true;
};

// The count comes first; the names are then taken one by one, so a count larger
// than the file (or absurdly large) allocates only for the names that are there.
template <typename W>
void read_names(std::FILE* fp, typename W::List* list) {
  using Char = typename W::Char;
  std::vector<Char*> names;
  Char* first = W::line(fp);
  long count = first == nullptr ? 0 : W::number(first);
  delete[] first;
  if (count > INT_MAX) count = INT_MAX;  // as atoi would clamp
  while (static_cast<long>(names.size()) < count) {
    Char* name = W::line(fp);
    if (name == nullptr) break;
    if (W::kSkipsEmpty && name[0] == 0) {
      delete[] name;
    } else {
      names.push_back(name);
    }
  }
  list->num = static_cast<std::uint32_t>(names.size());
  list->vec = new Char*[names.size()];
  std::copy(names.begin(), names.end(), list->vec);
}

}  // namespace

// ---------------------------------------------------------------------------
// Name lists

int read_name_list(const char* path, str_list* list) {
  std::FILE* fp = file_open(path, "r");
  read_names<Narrow>(fp, list);
  return std::fclose(fp);
}

int read_name_list_t(const wchar_t* path, str_list_t* list) {
  if (!file_exists_t(path)) {
    list->num = 0;
    list->vec = nullptr;
    vi::console_print_t(L"\t\tProblem in %ls. Thank You.", path);
    vi::key_wait();
    return -1;
  }
  std::FILE* fp = file_open_t(path, L"rb");
  if (fp == nullptr) {  // vanished since the check; file_open_t has reported it
    list->num = 0;
    list->vec = nullptr;
    return -1;
  }
  // The byte-order mark is passed over by get_line_t, which skips U+FEFF before
  // a line; a file without one loses nothing.
  read_names<Wide>(fp, list);
  return std::fclose(fp);
}

int write_name_list(const char* path, const str_list* list) {
  std::FILE* fp = file_open(path, "w");
  if (fp == nullptr) {
    std::printf("\t\t[%s] cannot open.\n", path);
    return -1;
  }
  std::fprintf(fp, "%lu\n", static_cast<unsigned long>(list->num));
  char stamp[256];
  const std::int64_t now = current_time();
  time_to_text(stamp, sizeof stamp, &now);
  std::fprintf(fp, "# %s", stamp);
  for (std::uint32_t i = 0; i < list->num && std::ferror(fp) == 0; ++i) std::fprintf(fp, "%s\n", list->vec[i]);
  return file_close(fp, path);
}

int write_name_list_t(const wchar_t* path, const str_list_t* list) {
  std::FILE* fp = file_open_t(path, L"wb");
  if (fp == nullptr) {
    vi::console_print_t(L"\t\t[%ls] cannot open.\n", path);
    std::exit(-1);
  }
  vi::wide_putc(L'\xFEFF', fp);
  vi::wide_fprintf(fp, L"%lu\n", static_cast<unsigned long>(list->num));
  wchar_t stamp[1024];
  const std::int64_t now = current_time();
  time_to_text_t(stamp, sizeof stamp / sizeof stamp[0], &now);
  vi::wide_fprintf(fp, L"#%ls", stamp);
  for (std::uint32_t i = 0; i < list->num && std::ferror(fp) == 0; ++i) put_line_t(fp, list->vec[i]);
  return file_close_t(fp, path);
}

// ---------------------------------------------------------------------------
// One-line files

int write_str(const char* path, const char* text) {
  std::FILE* fp = file_open(path, "w");
  if (fp == nullptr) return -1;
  std::fputs(text, fp);
  return file_close(fp, path);
}

int write_str_t(const wchar_t* path, const char* text) {
  std::FILE* fp = file_open_t(path, L"w");
  if (fp == nullptr) return -1;
  std::fputs(text, fp);
  return file_close_t(fp, path);
}

namespace {

char* first_line(std::FILE* fp) {
  if (fp == nullptr) return str_dup("");
  char* line = get_line(fp);
  file_close_read(fp);
  return line != nullptr ? line : str_dup("");
}

}  // namespace

char* read_str(const char* path) { return first_line(file_open(path, "r")); }

char* read_str_t(const wchar_t* path) { return first_line(file_open_t(path, L"r")); }

// ---------------------------------------------------------------------------
// Appended records

namespace {

// Opens `path` for one more record, creating it when it does not exist; null
// when it cannot be opened (reported by the guarded open).
std::FILE* open_record(const char* path) {
  if (file_exists(path)) return file_open(path, "a");
  std::FILE* fp = file_open(path, "w");
  if (fp != nullptr) put_config_param_t(L"");
  return fp;
}

std::FILE* open_record(const wchar_t* path) {
  std::FILE* probe = file_open_t(path, L"r");
  if (probe != nullptr) {
    file_close_read(probe);
    return file_open_t(path, L"a");
  }
  std::FILE* fp = file_open_t(path, L"w");
  if (fp != nullptr) put_config_param_t(L"");
  return fp;
}

int close_record(std::FILE* fp, const char* path) { return file_close(fp, path); }
int close_record(std::FILE* fp, const wchar_t* path) { return file_close_t(fp, path); }

void put_field(std::FILE* fp, const char* s) { std::fputs(s, fp); }
void put_field(std::FILE* fp, const wchar_t* s) { vi::wide_write(fp, s, std::wcslen(s)); }

// The record's fields joined by tabs, in the width each text has.
template <typename Path, typename Text, typename... More>
int append_record(const Path* path, const Text* first, const More*... more) {
  std::FILE* fp = open_record(path);
  if (fp == nullptr) return -1;
  put_field(fp, first);
  ((std::fputc('\t', fp), put_field(fp, more)), ...);
  return close_record(fp, path);
}

}  // namespace

int append_str(const char* path, const char* s1) { return append_record(path, s1); }
int append_str2(const char* path, const char* s1, const char* s2) { return append_record(path, s1, s2); }
int append_str3(const char* path, const char* s1, const char* s2, const char* s3) {
  return append_record(path, s1, s2, s3);
}

int append_str_t(const wchar_t* path, const char* s1) { return append_record(path, s1); }
int append_str2_t(const wchar_t* path, const char* s1, const char* s2) { return append_record(path, s1, s2); }
int append_str3_t(const wchar_t* path, const char* s1, const char* s2, const char* s3) {
  return append_record(path, s1, s2, s3);
}

int append_wcs_t(const wchar_t* path, const wchar_t* s1) { return append_record(path, s1); }
int append_wcs2_t(const wchar_t* path, const wchar_t* s1, const wchar_t* s2) { return append_record(path, s1, s2); }
int append_wcs3_t(const wchar_t* path, const wchar_t* s1, const wchar_t* s2, const wchar_t* s3) {
  return append_record(path, s1, s2, s3);
}

// ---------------------------------------------------------------------------
// Parameter lines

wchar_t* param_label_t(const wchar_t* name) {
  const wchar_t* value = get_param_str_t(name);
  std::wstring label = name;
  label += L'[';
  if (value != nullptr) label += value;
  label += L"]\t";
  return str_dup_t(label.c_str());
}

// Names are taken until none is left, so separators before, after or between
// them in any number cannot make the loop ask for a name that is not there.
int append_params_t(const wchar_t* path, const wchar_t* label, const wchar_t* names) {
  std::wstring line = label;
  line += L'\t';
  const wchar_t* cursor = names;
  while (wchar_t* name = next_term_t(&cursor)) {
    wchar_t* part = param_label_t(name);
    line += part;
    delete[] part;
    delete[] name;
  }
  return append_wcs2_t(path, line.c_str(), L"\n");
}

}  // namespace vectkit
