#include "vectkit/strings/str_list.h"

#include "vectkit/strings/str_dup.h"

namespace vectkit {

namespace {

// The two list records differ only in the width of their strings and in the heap
// copy that duplicates one.
struct Narrow {
  using List = str_list;
  using Char = char;
  static char* copy(const char* s) { return str_dup(s); }
};

struct Wide {
  using List = str_list_t;
  using Char = wchar_t;
  static wchar_t* copy(const wchar_t* s) { return str_dup_t(s); }
};

// The entries start null rather than unset: a list that is freed before every
// entry was filled then releases only what it holds.
template <typename W>
typename W::List* init(typename W::List* list, std::uint32_t n) {
  list->vec = new typename W::Char*[n]();
  list->num = n;
  return list;
}

template <typename W>
void free_items(typename W::Char** vec, std::uint32_t count) {
  if (vec == nullptr) return;
  for (std::uint32_t i = 0; i < count; ++i) delete[] vec[i];
  delete[] vec;
}

// Growing leaves null entries behind, so a list resized twice meets them on the
// second call: they are carried over as null instead of being copied.
template <typename W>
void resize(typename W::List* list, std::uint32_t n) {
  auto** fresh = new typename W::Char*[n]();
  std::uint32_t keep = list->num < n ? list->num : n;
  for (std::uint32_t i = 0; i < keep; ++i) {
    if (list->vec[i] != nullptr) fresh[i] = W::copy(list->vec[i]);
  }
  free_items<W>(list->vec, list->num);
  list->vec = fresh;
  list->num = n;
}

}  // namespace

// ---- lists -----------------------------------------------------------------

str_list* str_list_init(str_list* list, std::uint32_t n) { return init<Narrow>(list, n); }
str_list_t* str_list_init_t(str_list_t* list, std::uint32_t n) { return init<Wide>(list, n); }

void str_list_free(char** vec, std::uint32_t count) { free_items<Narrow>(vec, count); }
void str_list_free_t(wchar_t** vec, std::uint32_t count) { free_items<Wide>(vec, count); }

void str_list_resize(str_list* list, std::uint32_t n) { resize<Narrow>(list, n); }
void str_list_resize_t(str_list_t* list, std::uint32_t n) { resize<Wide>(list, n); }

// ---- tables ----------------------------------------------------------------

void str_table_init(str_table* table, std::uint32_t width, std::uint32_t n) {
  table->lists = new str_list[n];
  for (std::uint32_t i = 0; i < n; ++i) str_list_init(&table->lists[i], width);
  table->num = n;
}

void str_table_init_empty(str_table* table, std::uint32_t n) {
  table->lists = new str_list[n];
  for (std::uint32_t i = 0; i < n; ++i) table->lists[i] = str_list{nullptr, 0};
  table->num = n;
}

void str_table_free(str_list* lists, std::uint32_t n) {
  if (lists == nullptr) return;
  for (std::uint32_t i = 0; i < n; ++i) str_list_free(lists[i].vec, lists[i].num);
  delete[] lists;
}

}  // namespace vectkit
