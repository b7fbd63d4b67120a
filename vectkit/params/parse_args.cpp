#include "vectkit/params/parse_args.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

#include "platform/console.h"
#include "platform/wide_stream.h"
#include "platform/wide_text.h"
#include "vectkit/diag/error_msg.h"
#include "vectkit/params/param_table.h"
#include "vectkit/strings/str_convert.h"
#include "vectkit/strings/str_dup.h"

namespace vectkit {

namespace vi = vectkit::internal;

namespace {

// The two widths run the same steps; what differs is the table's columns and
// setters, the program-name buffer and where the texts go.
struct Narrow {
  using Char = char;
  static constexpr const char* kEmpty = "";
  static Char* name_buffer() { return prog_name; }
  static int index(const char* name) { return get_param_index(name); }
  static void set(const char* name, const char* value) { set_param(name, value); }
  static void invalid(char prefix, const char* name) {
    std::fprintf(stderr, "Invalid parameter [%c%s] \n", prefix, name);
  }
  static void usage(const char* name) { print_usage(name); }
};

struct Wide {
  using Char = wchar_t;
  static constexpr const wchar_t* kEmpty = L"";
  static Char* name_buffer() { return prog_name_t; }
  static int index(const wchar_t* name) { return get_param_index_t(name); }
  static void set(const wchar_t* name, const wchar_t* value) { set_param_t(name, value); }
  static void invalid(wchar_t prefix, const wchar_t* name) {
    // %lc takes a wint_t, hence the cast of the prefix.
    vi::wide_fprintf(stderr, L"Invalid parameter [%lc%ls] \n", static_cast<wint_t>(prefix), name);
  }
  static void usage(const wchar_t* name) { print_usage_t(name); }
};

// sizeof counts units here only because prog_name holds chars; taken from prog_name_t it would
// count bytes and let copy_name run past the end.
constexpr std::size_t kNameCap = sizeof prog_name;  // the buffers' 1024 units

// ---------------------------------------------------------------------------
// Program name and help

// A bounded copy into the program-name buffer: a longer name keeps its first
// 1023 units and the program goes on.
template <typename Char>
void copy_name(Char* dst, const Char* src) {
  std::size_t n = 0;
  for (; n + 1 < kNameCap && src[n] != 0; ++n) dst[n] = src[n];
  dst[n] = 0;
}

template <typename W>
void store_name(int argc, const typename W::Char* const* argv) {
  // With no usable argv[0] the buffer keeps its earlier text.
  if (argc >= 1 && argv[0] != nullptr) copy_name(W::name_buffer(), argv[0]);
}

// Compares a text of either width with one of the help words, unit by unit.
template <typename Char>
bool same(const Char* text, const char* word) {
  // A text shorter than the word fails here on its own terminator, so nothing past it is read; the
  // test after the loop rejects a longer one, such as "helper" against "help".
  for (; *word != '\0'; ++text, ++word) {
    if (*text != static_cast<Char>(*word)) return false;
  }
  return *text == 0;
}

// Only argv[1] is tested, so callers must first make sure that argc is at least 2. It runs before
// the scan, which is why the usage text still shows the values from before this command line. With
// slash_is_help a first word such as "/data/x" also counts as a help request.
template <typename W>
void answer_help(const typename W::Char* const* argv, bool slash_is_help) {
  const typename W::Char* first = argv[1];
  const bool help = same(first, "?") || same(first, "H") || same(first, "h") || same(first, "help") ||
                    same(first, "HELP") || (slash_is_help && first[0] == '/');
  if (!help) return;
  W::usage(argv[0]);
  std::exit(0);
}

// ---------------------------------------------------------------------------
// One option

// Sets the parameter named by `option` (after its first unit) from `value`, or
// empty when `value` is null. Returns 2, or -1 for the missing value.
template <typename W>
int set_option(const typename W::Char* option, const typename W::Char* value, typename W::Char prefix) {
  // An empty option has no first unit to skip; stepping over its terminator would leave the
  // string.
  const typename W::Char* name = option[0] != 0 ? option + 1 : option;
  // The setters would append an unknown name as a new entry, so the lookup comes first and a
  // mistyped option cannot create a parameter.
  if (W::index(name) < 0) {
    W::invalid(prefix, name);
    vi::key_wait();
    std::exit(255);
  }
  // The value is taken as it stands, even with a leading '-': "-x -5" sets x to "-5".
  if (value != nullptr) {
    W::set(name, value);
    return 2;
  }
  // A missing value still overwrites the stored one, so param_is_set gives 0 for this name
  // afterwards.
  W::set(name, W::kEmpty);
  return -1;
}

// set_param_argv's steps, with the count known: element i has a value when
// i + 1 < argc, so nothing past the array is read.
template <typename W>
int set_indexed(int i, int argc, const typename W::Char* const* argv, typename W::Char prefix) {
  // The sign carries the outcome: a positive result is the next index to look at, a negative one
  // means stop, with the index to go on from as its magnitude. At i = 1 an option with a value
  // gives 3, a plain word gives -1, and an option that is the last element gives -2.
  if (argv[i][0] != prefix) return -i;
  return set_option<W>(argv[i], i + 1 < argc ? argv[i + 1] : nullptr, prefix) == 2 ? i + 2 : -(i + 1);
}

// ---------------------------------------------------------------------------
// Whole-line scan

// Sets the options of elements 1 .. argc - 1 and returns the indices of the words.
// `missing` writes the missing-value message of the calling parser. The words are
// gathered by index and the container built once at the end, which gives what
// growing it by one word at a time would.
template <typename W>
std::vector<int> scan_line(int argc, const typename W::Char* const* argv, void (*missing)(const typename W::Char*)) {
  std::vector<int> words;
  int i = 1;
  // i + left stays argc + 1 throughout, so left > 2 below means the same as i + 1 < argc: a value
  // follows.
  for (int left = argc; left > 1;) {
    const typename W::Char* element = argv[i];
    // A lone "-" counts as an option with an empty name, not as a word.
    if (element[0] == '-') {
      if (set_option<W>(element, left > 2 ? argv[i + 1] : nullptr, '-') == 2) {
        i += 2;
        left -= 2;
        continue;
      }
      // Only the last element can lack a value, so the loop ends after this step.
      missing(element);
      vi::key_wait();
      i += 1;
      left -= 1;
      continue;
    }
    words.push_back(i);
    i += 1;
    left -= 1;
  }
  return words;
}

void missing_on_stdout(const char* e) { std::printf("param[%s] dose not have value!!!n", e); }
void missing_on_stderr(const char* e) { std::fprintf(stderr, "param[%s] dose not have value!!!n", e); }
void missing_on_console(const wchar_t* e) { vi::console_print_t(L"param[%ls] dose not have value!!!n", e); }

template <typename W>
string_Vect* args_to_vect(int argc, const typename W::Char* const* argv, void (*missing)(const typename W::Char*)) {
  store_name<W>(argc, argv);
  if (argc <= 1) return nullptr;
  answer_help<W>(argv, false);
  const std::vector<int> words = scan_line<W>(argc, argv, missing);
  // Null covers both an empty command line and one made of options alone; the caller cannot tell
  // them apart.
  if (words.empty()) return nullptr;
  auto* v = new string_Vect;
  v->alloc(static_cast<std::uint32_t>(words.size()));
  for (std::size_t k = 0; k < words.size(); ++k) v->vec[k].assign(argv[words[k]]);
  return v;
}

// ---------------------------------------------------------------------------
// Leading options

// Returns k, the index of the first element after the leading options.
template <typename W>
int scan_leading(int argc, const typename W::Char* const* argv) {
  // For "prog -n 5 a b" v goes 1, 3, then -3 at "a", and 3 is returned. When options fill the
  // line, v reaches argc, never beyond it, because a step of two needs a value inside the array.
  int v = 1;
  while (v > 0 && v < argc) v = set_indexed<W>(v, argc, argv, '-');
  return v < 0 ? -v : v;
}

// The result points into the caller's argv, so there is nothing to free. With reduce, *argc
// becomes the count of elements left: 5 elements with k = 3 leave 2, and result[0] is the first of
// them. With no arguments the result is null and *argc is unchanged.
template <typename W>
const typename W::Char* const* opts(int* argc, const typename W::Char* const* argv, bool narrow_list, bool reduce) {
  store_name<W>(*argc, argv);
  if (*argc <= 1) return nullptr;
  answer_help<W>(argv, true);
  const int k = scan_leading<W>(*argc, argv);
  if (narrow_list) print_param_list();
  print_param_list_t();
  if (reduce) *argc -= k;
  return argv + k;
}

}  // namespace

// ---------------------------------------------------------------------------
// Whole-line parsers

string_Vect* parse_args(int argc, const char* const* argv) {
  return args_to_vect<Narrow>(argc, argv, missing_on_stdout);
}

string_Vect* parse_args_t(int argc, const wchar_t* const* argv) {
  return args_to_vect<Wide>(argc, argv, missing_on_console);
}

str_list* parse_args_list(int argc, const char* const* argv) {
  store_name<Narrow>(argc, argv);
  if (argc <= 1) return nullptr;
  answer_help<Narrow>(argv, false);
  const std::vector<int> words = scan_line<Narrow>(argc, argv, missing_on_stderr);
  // Printed after the scan to show the new values, and before the test for words so that a line of
  // options alone is listed too.
  print_param_list();
  print_param_list_t();
  if (words.empty()) return nullptr;
  auto* list = new str_list;
  str_list_init(list, static_cast<std::uint32_t>(words.size()));
  for (std::size_t k = 0; k < words.size(); ++k) list->vec[k] = str_dup(argv[words[k]]);
  return list;
}

str_list_t* parse_args_list_t(int argc, const wchar_t* const* argv) {
  store_name<Wide>(argc, argv);
  // parse_args_t fills only the wide name; this parser sets the narrow one as well.
  if (argc >= 1 && argv[0] != nullptr) vi::narrow_text(prog_name, kNameCap, argv[0]);
  if (argc <= 1) return nullptr;
  answer_help<Wide>(argv, false);
  const std::vector<int> words = scan_line<Wide>(argc, argv, missing_on_console);
  if (words.empty()) return nullptr;
  auto* list = new str_list_t;
  str_list_init_t(list, static_cast<std::uint32_t>(words.size()));
  for (std::size_t k = 0; k < words.size(); ++k) list->vec[k] = str_dup_t(argv[words[k]]);
  return list;
}

// ---------------------------------------------------------------------------
// Leading-options parsers

const char* const* parse_opts(int argc, const char* const* argv) { return opts<Narrow>(&argc, argv, true, false); }

const wchar_t* const* parse_opts_t(int argc, const wchar_t* const* argv) {
  return opts<Wide>(&argc, argv, true, false);
}

const char* const* parse_opts_argc(int* argc, const char* const* argv) { return opts<Narrow>(argc, argv, true, true); }

// Unlike the other three leading-options parsers, this one prints the wide list only.
const wchar_t* const* parse_opts_argc_t(int* argc, const wchar_t* const* argv) {
  return opts<Wide>(argc, argv, false, true);
}

// ---------------------------------------------------------------------------
// Setters

int set_param_arg(const char* const* arg, char prefix) { return set_option<Narrow>(arg[0], arg[1], prefix); }

// The prefix serves only the error message and is not compared with arg[0]. arg[1] must be
// readable; a null there means that the value is missing.
int set_param_arg_t(const wchar_t* const* arg, wchar_t prefix) { return set_option<Wide>(arg[0], arg[1], prefix); }

// There is no count, so the null that ends argv has to mark a missing value: for the last element
// argv[i + 1] is that null and the result is -(i + 1). The program name is stored anew on each
// call, even when element i is no option.
int set_param_argv(int i, const char* const* argv, char prefix) {
  copy_name(prog_name, argv[0]);
  if (argv[i][0] != prefix) return -i;
  return set_option<Narrow>(argv[i], argv[i + 1], prefix) == 2 ? i + 2 : -(i + 1);
}

int set_param_argv_t(int i, const wchar_t* const* argv, wchar_t prefix) {
  copy_name(prog_name_t, argv[0]);
  if (argv[i][0] != prefix) return -i;
  return set_option<Wide>(argv[i], argv[i + 1], prefix) == 2 ? i + 2 : -(i + 1);
}

// ---------------------------------------------------------------------------
// Printers

void print_usage(const char* name) {
  if (name == nullptr) name = "";
  std::printf("  %s -list 1       : List Parameters\n", name);
  std::printf("  %s -param value  : Set Parameters\n", name);
  std::printf("    Parameters[Default Value]:\n");
  // Entry 0, "list", is left out because the first usage line already shows it.
  for (int i = 1; i < param_count; ++i) std::printf("\t%s\t[%s]\n", param_name[i], param_value[i]);
}

void print_usage_t(const wchar_t* name) {
  if (name == nullptr) name = L"";
  vi::console_print_t(L"  %ls -list 1       : List Parameters\n", name);
  vi::console_print_t(L"  %ls -param value  : Set Parameters\n", name);
  vi::console_print_t(L"    Parameters[Default Value]:\n");
  for (int i = 1; i < param_count; ++i) vi::console_print_t(L"\t%ls\t[%ls]\n", param_name_t[i], param_value_t[i]);
}

void print_param_list() {
  // The wide copy serves both printers, as the setters keep the two widths in step. Text that is
  // not a number converts to 0 and prints nothing.
  if (get_param_int_t(L"list") <= 0) return;
  std::printf("#");
  for (int i = 1; i < param_count; ++i) std::printf("-%s[%s]\n", param_name[i], param_value[i]);
  std::printf("\n");
}

void print_param_list_t() {
  if (get_param_int_t(L"list") <= 0) return;
  vi::console_print_t(L"#");
  for (int i = 1; i < param_count; ++i) vi::console_print_t(L"-%ls[%ls]\n", param_name_t[i], param_value_t[i]);
  vi::console_print_t(L"\n");
}

// ---------------------------------------------------------------------------
// Widening a narrow command line

wchar_t** widen_args(int argc, const char* const* argv) {
  const std::size_t n = argc > 0 ? static_cast<std::size_t>(argc) : 0;
  // The extra element stays null through the value-initialisation and ends the array as argv does,
  // which set_param_argv_t needs to detect a missing value. The caller owns the array and each
  // string in it, all from new[].
  auto** wide = new wchar_t*[n + 1]();
  for (std::size_t i = 0; i < n; ++i) {
    wide[i] = new wchar_t[std::strlen(argv[i]) + 1];
    copy_to_wide(wide[i], argv[i]);
  }
  return wide;
}

}  // namespace vectkit
