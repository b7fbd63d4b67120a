/*
 * Builds lists of input-file names from command-line words, folders and list files, in a narrow
 * and a wide form that share one set of templates. Narrow and Wide supply the calls and the one
 * policy flag that differ, and the templates take one of them as W. For a command line the words
 * are parsed, expand turns a word into a temporary list, append copies its names onto the result,
 * and the temporary is freed. List files go through read_list instead, which shares matches and
 * list_of with expand.
 */
#include "vectkit/textfiles/in_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

#include "platform/wide_stream.h"
#include "vectkit/files/file_close.h"
#include "vectkit/files/file_open.h"
#include "vectkit/files/file_query.h"
#include "vectkit/files/file_search.h"
#include "vectkit/params/parse_args.h"
#include "vectkit/strings/path_parts.h"
#include "vectkit/strings/str_dup.h"
#include "vectkit/textin/tokenizer.h"

namespace vectkit {

namespace vi = vectkit::internal;

namespace {

// What differs between the widths.
struct Narrow {
  using Char = char;
  using List = str_list;
  static constexpr bool kFilesMatchExt = false;  // a named file is kept whatever its extension
  static str_list* parse(int argc, const char* const* argv) { return parse_args_list(argc, argv); }
  static int exists(const char* name) { return file_exists(name); }
  static std::FILE* open_list(const char* name) { return file_open(name, "r"); }
  static int count(const char* dir, const char* ext) { return count_files(dir, ext); }
  // `room` is the number of slots the caller has allocated in l->vec.
  static void collect(str_list* l, const char* dir, const char* ext, std::uint32_t room) {
    collect_files(l, dir, ext, room);
  }
  static std::size_t length(const char* s) { return std::strlen(s); }
  static int compare(const char* a, const char* b, std::size_t n) { return std::strncmp(a, b, n); }
  static const char* last_dot(const char* s) { return find_ext(s); }
  static char* line(std::FILE* fp) { return get_line(fp); }
  static char* copy(const char* s) { return str_dup(s); }
  // Gives back the strings and their array but not the list record, so callers follow it with
  // delete.
  static void free_list(str_list* l) { str_list_free(l->vec, l->num); }
};

struct Wide {
  using Char = wchar_t;
  using List = str_list_t;
  // A named file that fails the match yields an empty list: expand returns there and does not go
  // on to search the word as a folder.
  static constexpr bool kFilesMatchExt = true;
  static str_list_t* parse(int argc, const wchar_t* const* argv) { return parse_args_list_t(argc, argv); }
  static int exists(const wchar_t* name) { return file_exists_t(name); }
  static std::FILE* open_list(const wchar_t* name) { return file_open_t(name, L"r"); }
  static int count(const wchar_t* dir, const wchar_t* ext) { return count_files_t(dir, ext); }
  static void collect(str_list_t* l, const wchar_t* dir, const wchar_t* ext, std::uint32_t room) {
    collect_files_t(l, dir, ext, room);
  }
  static std::size_t length(const wchar_t* s) { return std::wcslen(s); }
  static int compare(const wchar_t* a, const wchar_t* b, std::size_t n) { return std::wcsncmp(a, b, n); }
  static const wchar_t* last_dot(const wchar_t* s) { return find_ext_t(s); }
  static wchar_t* line(std::FILE* fp) { return get_line_t(fp); }
  static wchar_t* copy(const wchar_t* s) { return str_dup_t(s); }
  static void free_list(str_list_t* l) { str_list_free_t(l->vec, l->num); }
};

template <typename W>
bool matches(const typename W::Char* name, const typename W::Char* ext) {
  const typename W::Char* dot = W::last_dot(name);
  // The length is that of `ext`, so this is a prefix test: ".dat" accepts "a.dat" and "a.data" but
  // not "a.da" or "a.DAT". A name without a dot never matches.
  return dot != nullptr && W::compare(dot, ext, W::length(ext)) == 0;
}

// Ownership of the strings passes from the vector to the list, since the pointers are moved over
// and not duplicated. With no names the list still gets a zero-length array, so it is freed like a
// filled one.
template <typename W>
typename W::List* list_of(std::vector<typename W::Char*>& names) {
  auto* list = new typename W::List;
  list->num = static_cast<std::uint32_t>(names.size());
  list->vec = new typename W::Char*[names.size()];
  std::copy(names.begin(), names.end(), list->vec);
  return list;
}

template <typename W>
typename W::List* expand(const typename W::Char* word, const typename W::Char* ext) {
  std::vector<typename W::Char*> names;
  // A folder is no file here (it is searched below).
  if (W::exists(word)) {
    if (!W::kFilesMatchExt || matches<W>(word, ext)) names.push_back(W::copy(word));
    return list_of<W>(names);
  }
  // The first pass sizes the array and the second fills it.
  const int n = W::count(word, ext);
  auto* list = new typename W::List;
  list->vec = new typename W::Char*[static_cast<std::size_t>(n)]();
  // The list goes into the search empty. Nothing below sets num, so the caller sees the count the
  // collect pass leaves there.
  list->num = 0;
  // Bounded by the count, so files that appear between the two passes are left
  // out rather than written past the list.
  W::collect(list, word, ext, static_cast<std::uint32_t>(n));
  return list;
}

// The strings of `a` keep their addresses and just move to a longer array, while those of `b` are
// duplicated: 2 names plus 3 give 5 slots, the last 3 being new copies. The old array is released
// after the copying, so passing the same list twice doubles it correctly.
template <typename W>
typename W::List* append(typename W::List* a, const typename W::List* b) {
  const std::size_t n = std::size_t{a->num} + b->num;
  auto** vec = new typename W::Char*[n];
  std::copy(a->vec, a->vec + a->num, vec);
  for (std::uint32_t i = 0; i < b->num; ++i) vec[a->num + i] = W::copy(b->vec[i]);
  delete[] a->vec;
  a->vec = vec;
  a->num = static_cast<std::uint32_t>(n);
  return a;
}

template <typename W>
typename W::List* in_files(int argc, const typename W::Char* const* argv, const typename W::Char* ext) {
  typename W::List* words = W::parse(argc, argv);
  if (words == nullptr) return nullptr;
  // An empty list with a null array is a valid start for append, which then copies nothing from it
  // and deletes a null pointer.
  auto* files = new typename W::List{nullptr, 0};
  for (std::uint32_t i = 0; i < words->num; ++i) {
    typename W::List* one = expand<W>(words->vec[i], ext);
    append<W>(files, one);
    // append made its own copies, so the temporary list can go completely, strings included.
    W::free_list(one);
    delete one;
  }
  W::free_list(words);
  delete words;
  return files;
}

// One pass: the names are kept as they are read, so a file that changed since
// it was counted cannot leave entries unset.
template <typename W>
typename W::List* read_list(const typename W::Char* ext, const typename W::Char* list_file) {
  std::vector<typename W::Char*> names;
  std::FILE* fp = W::open_list(list_file);
  // A null stream falls through to an empty list, so the result alone does not tell an unopened
  // list file from one without matches.
  if (fp != nullptr) {
    while (typename W::Char* name = W::line(fp)) {
      // The match has to come before the cut, which removes the extension it looks at. Everything
      // from the last dot goes: with ".dat", both "run1.dat" and "run1.data" are kept as "run1".
      // The write is allowed because the line is a heap buffer owned here.
      if (matches<W>(name, ext)) {
        *const_cast<typename W::Char*>(W::last_dot(name)) = 0;
        names.push_back(name);
      } else {
        // A rejected line has no other owner, so it is freed at once.
        delete[] name;
      }
    }
    file_close_read(fp);
  }
  return list_of<W>(names);
}

}  // namespace

str_list* get_in_files(int argc, const char* const* argv, const char* ext) { return in_files<Narrow>(argc, argv, ext); }

str_list_t* get_in_files_t(int argc, const wchar_t* const* argv, const wchar_t* ext) {
  str_list_t* files = in_files<Wide>(argc, argv, ext);
  // Folds "no files found" into the null that already means "no words"; the narrow form returns
  // the empty list instead. The array and the record still have to be released first.
  if (files != nullptr && files->num == 0) {
    str_list_free_t(files->vec, 0);
    delete files;
    return nullptr;
  }
  return files;
}

str_list* expand_in_file(const char* word, const char* ext) { return expand<Narrow>(word, ext); }
str_list_t* expand_in_file_t(const wchar_t* word, const wchar_t* ext) { return expand<Wide>(word, ext); }

str_list* append_files(str_list* a, const str_list* b) { return append<Narrow>(a, b); }
str_list_t* append_files_t(str_list_t* a, const str_list_t* b) { return append<Wide>(a, b); }

str_list* read_in_list(const char* ext, const char* list_file) { return read_list<Narrow>(ext, list_file); }
str_list_t* read_in_list_t(const wchar_t* ext, const wchar_t* list_file) { return read_list<Wide>(ext, list_file); }

int write_in_list_t(const wchar_t* file, const str_list_t* list) {
  std::FILE* fp = file_open_t(file, L"w");
  if (fp == nullptr) return -1;
  // The error flag is tested before each name, so a full device ends the loop early and the close
  // below returns the failure.
  for (std::uint32_t i = 0; i < list->num && std::ferror(fp) == 0; ++i) {
    vi::wide_fprintf(fp, L"%ls\n", list->vec[i]);
  }
  return file_close_t(fp, file);
}

}  // namespace vectkit
