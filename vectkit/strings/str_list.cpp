#include "vectkit/strings/str_list.h"

#include "vectkit/strings/str_dup.h"

// ---- lists -----------------------------------------------------------------

// The entries start null rather than unset: a list that is freed before every
// entry was filled then releases only what it holds.
str_list* str_list_init(str_list* list, std::uint32_t n) {
  list->vec = new char*[n]();
  list->num = n;
  return list;
}

str_list_t* str_list_init_t(str_list_t* list, std::uint32_t n) {
  list->vec = new wchar_t*[n]();
  list->num = n;
  return list;
}

void str_list_free(char** vec, std::uint32_t count) {
  if (vec == nullptr) return;
  for (std::uint32_t i = 0; i < count; ++i) delete[] vec[i];
  delete[] vec;
}

void str_list_free_t(wchar_t** vec, std::uint32_t count) {
  if (vec == nullptr) return;
  for (std::uint32_t i = 0; i < count; ++i) delete[] vec[i];
  delete[] vec;
}

// Growing leaves null entries behind, so a list resized twice meets them on the
// second call: they are carried over as null instead of being copied.
void str_list_resize(str_list* list, std::uint32_t n) {
  char** fresh = new char*[n]();
  std::uint32_t keep = list->num < n ? list->num : n;
  for (std::uint32_t i = 0; i < keep; ++i) {
    if (list->vec[i] != nullptr) fresh[i] = str_dup(list->vec[i]);
  }
  str_list_free(list->vec, list->num);
  list->vec = fresh;
  list->num = n;
}

void str_list_resize_t(str_list_t* list, std::uint32_t n) {
  wchar_t** fresh = new wchar_t*[n]();
  std::uint32_t keep = list->num < n ? list->num : n;
  for (std::uint32_t i = 0; i < keep; ++i) {
    if (list->vec[i] != nullptr) fresh[i] = str_dup_t(list->vec[i]);
  }
  str_list_free_t(list->vec, list->num);
  list->vec = fresh;
  list->num = n;
}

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
