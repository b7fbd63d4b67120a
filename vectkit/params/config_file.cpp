#include "vectkit/params/config_file.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/time_text.h"
#include "platform/wide_stream.h"
#include "vectkit/diag/error_msg.h"
#include "vectkit/files/file_close.h"
#include "vectkit/files/file_open.h"
#include "vectkit/files/file_query.h"
#include "vectkit/params/param_table.h"
#include "vectkit/textin/tokenizer.h"

namespace vectkit {

namespace vi = vectkit::internal;

namespace {

// A malformed file ends the process with this status: it is a failure, which the
// status 0 of a successful run would hide from the caller's script.
constexpr int kBadFileStatus = 1;

// The two readers differ in the width of their terms, their table and their
// messages.
struct Narrow {
  using Char = char;
  static bool exists(const char* name) { return file_exists(name) != 0; }
  static std::FILE* open(const char* name) { return file_open(name, "r"); }
  static char* term(std::FILE* fp) { return get_term(fp); }
  static void set(const char* name, const char* value) { set_param(name, value); }
  static void bad_name(const char* term) { std::fprintf(stderr, "Bad config file, parameter name[%s].\n", term); }
  // The missing value prints as empty: the reader has no term to show.
  static void bad_data(const char* name) {
    std::fprintf(stderr, "Bad config file, parameter data [%s:%s].\n", name, "");
  }
};

struct Wide {
  using Char = wchar_t;
  static bool exists(const wchar_t* name) { return file_exists_t(name) != 0; }
  static std::FILE* open(const wchar_t* name) { return file_open_t(name, L"r"); }
  static wchar_t* term(std::FILE* fp) { return get_term_t(fp); }
  static void set(const wchar_t* name, const wchar_t* value) { set_param_t(name, value); }
  static void bad_name(const wchar_t* term) {
    vi::wide_fprintf(stderr, L"Bad config file, parameter name[%ls].\n", term);
  }
  static void bad_data(const wchar_t* name) {
    vi::wide_fprintf(stderr, L"Bad config file, parameter data [%ls:%ls].\n", name, L"");
  }
};

// ---------------------------------------------------------------------------
// Reading

// The terms are taken a pair at a time and each pair applied as it is read, so the
// memory a file needs is that of its longest pair (holding every term first took
// some 20 times the file's size). A bad pair ends the process there, with the
// pairs before it applied, as always.
template <typename W>
void read_pairs(const typename W::Char* name) {
  using Char = typename W::Char;
  if (!W::exists(name)) return;
  std::FILE* fp = W::open(name);
  if (fp == nullptr) return;
  while (Char* option = W::term(fp)) {
    const std::unique_ptr<Char[]> held_option(option);
    if (option[0] != '-') {
      W::bad_name(option);
      file_close_read(fp);
      std::exit(kBadFileStatus);
    }
    const std::unique_ptr<Char[]> value(W::term(fp));
    if (value == nullptr) {
      W::bad_data(option + 1);
      file_close_read(fp);
      std::exit(kBadFileStatus);
    }
    W::set(option + 1, value.get());
  }
  file_close_read(fp);
}

// ---------------------------------------------------------------------------
// Writing

template <typename Char>
bool holds_separator(const Char* v) {
  for (; *v != 0; ++v) {
    if (*v == ' ' || *v == '\t' || *v == ',') return true;
  }
  return false;
}

template <typename Char>
bool holds_quote(const Char* v) {
  for (; *v != 0; ++v) {
    if (*v == '"') return true;
  }
  return false;
}

// A text as one line of the file: a line end inside a comment would start a line
// the reader takes for settings, and one inside a name or value would end its
// term early, so line ends are written as blanks, as the parameter echo does.
template <typename Char>
std::basic_string<Char> one_line(const Char* text) {
  std::basic_string<Char> out(text);
  for (Char& c : out) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return out;
}

// Narrow writers: quotes only where the value would not read back as one term.
bool narrow_quotes(const char* v) { return v[0] == '\0' || holds_separator(v); }

// Wide writers: quotes always, as their files have always had them, except round
// a value holding a '"' that needs none: inside quotes that '"' would end the term.
bool wide_quotes(const wchar_t* v) { return !holds_quote(v) || holds_separator(v); }

// The local time in its 24-character form, without the line feed; empty when it
// cannot be had.
template <typename Char>
struct TimeText {
  Char text[vi::kTimeTextSize];
  TimeText() {
    text[0] = 0;
    if constexpr (sizeof(Char) == 1) {
      vi::time_text(text, vi::kTimeTextSize, vi::time_now());
    } else {
      vi::time_text_t(text, vi::kTimeTextSize, vi::time_now());
    }
    for (Char& c : text) {
      if (c == '\n') c = 0;
    }
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// Readers

void read_config(const char* name) { read_pairs<Narrow>(name); }

int read_config_t(const wchar_t* name) {
  read_pairs<Wide>(name);
  return 0;
}

void require_config(const char* name) {
  if (file_exists(name) == 0) {
    std::printf("\t\t[%s] がありません．\n", name);
    std::printf("\t\t[%s] と同じフォルダに[%s] を置いてください．\n", prog_name, name);
    (void)std::fflush(stdout);  // a console prompt: no one to report a failure to
    vi::key_wait();
    std::exit(255);
  }
  read_config(name);
}

void require_config_t(const wchar_t* name) {
  if (file_exists_t(name) == 0) {
    vi::console_print_t(L"\t\t[%ls] がありません．\n", name);
    vi::console_print_t(L"\t\t[%ls] と同じフォルダに[%ls] を置いてください．\n", prog_name_t, name);
    vi::key_wait();
    std::exit(255);
  }
  read_config_t(name);
}

void load_config() {
  const wchar_t* config = get_param_str_t(L"config");
  if (config == nullptr) return;
  wchar_t name[kParamText];
  std::size_t n = 0;
  for (; n + 1 < kParamText && config[n] != L'\0'; ++n) name[n] = config[n];
  name[n] = L'\0';
  read_config_t(name);
}

// ---------------------------------------------------------------------------
// Writers

int write_config(const char* name, const char* comment) {
  std::FILE* fp = file_open(name, "w");
  if (fp == nullptr) return -1;
  TimeText<char> when;
  std::fprintf(fp, "# %s\n", one_line(name).c_str());
  std::fprintf(fp, "# %s\n", one_line(comment).c_str());
  std::fprintf(fp, "#\t\t: %s\n", when.text);
  for (int i = 2; i < param_count; ++i) {
    const std::string v = one_line(param_value[i]);
    std::fprintf(fp, narrow_quotes(v.c_str()) ? "-%s\t \"%s\"\n" : "-%s\t %s\n", one_line(param_name[i]).c_str(),
                 v.c_str());
  }
  return file_close(fp, name);
}

int write_config_t(const wchar_t* comment1, const wchar_t* comment2) {
  const wchar_t* name = get_param_str_t(L"config");
  if (name == nullptr) return -1;
  std::FILE* fp = file_open_t(name, L"w");
  if (fp == nullptr) return -1;
  TimeText<wchar_t> when;
  vi::wide_fprintf(fp, L"# %ls\n", one_line(comment1).c_str());
  vi::wide_fprintf(fp, L"#\t\t%ls\n", one_line(comment2).c_str());
  vi::wide_fprintf(fp, L"#\t\t: %ls\n", when.text);
  for (int i = 2; i < param_count; ++i) {
    const std::wstring v = one_line(param_value_t[i]);
    vi::wide_fprintf(fp, wide_quotes(v.c_str()) ? L"-%ls\t \"%ls\"\n" : L"-%ls\t %ls\n",
                     one_line(param_name_t[i]).c_str(), v.c_str());
  }
  return file_close_t(fp, name);
}

int put_config_param(const char* name) {
  const int i = get_param_index(name);
  if (i < 0) {
    std::fprintf(stderr, "Unknown int parameter [%s] cannot put\n", name);
    return 0;
  }
  const char* file = get_param_str("config");
  if (file == nullptr) return -1;
  std::FILE* fp = file_open(file, "a");
  if (fp == nullptr) return -1;
  const std::string v = one_line(param_value[i]);
  std::fprintf(fp, narrow_quotes(v.c_str()) ? "-%s\t\"%s\"\n" : "-%s\t%s\n", one_line(param_name[i]).c_str(),
               v.c_str());
  return file_close(fp, file);
}

int put_config_param_t(const wchar_t* name) {
  const int i = get_param_index_t(name);
  if (i < 0) {
    vi::wide_fprintf(stderr, L"Unknown int parameter [%ls] cannot put\n", name);
    return 0;
  }
  const wchar_t* file = get_param_str_t(L"config");
  if (file == nullptr) return -1;
  std::FILE* fp = file_open_t(file, L"a");
  if (fp == nullptr) return -1;
  const std::wstring v = one_line(param_value_t[i]);
  vi::wide_fprintf(fp, wide_quotes(v.c_str()) ? L"-%ls\t\"%ls\"\n" : L"-%ls\t%ls\n", one_line(param_name_t[i]).c_str(),
                   v.c_str());
  return file_close_t(fp, file);
}

}  // namespace vectkit
