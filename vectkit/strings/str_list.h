// Plain records for lists of heap strings. A list owns its item array and every
// string in it (new[] blocks, given back with delete[]); a table owns its lists.
// Like the toolkit's other records they have no destructor and no copy rules:
// copying one copies the handles, and exactly one copy is freed, once.
//
// Threads: safe from several threads on distinct lists and tables; one list is
// for one thread at a time.
#pragma once

#include <cstdint>

namespace vectkit {

struct str_list {
  char** vec;         // item array of `num` narrow strings (entries may be null)
  std::uint32_t num;  // entries in vec
};

struct str_list_t {
  wchar_t** vec;      // item array of `num` wide strings (entries may be null)
  std::uint32_t num;  // entries in vec
};

struct str_table {
  str_list* lists;    // array of `num` lists
  std::uint32_t num;  // lists in `lists`
};

// Gives `list` a new item array of `n` entries, all null, and sets num to n. Whatever
// `list` held before is not released. Returns `list`.
str_list* str_list_init(str_list* list, std::uint32_t n);
str_list_t* str_list_init_t(str_list_t* list, std::uint32_t n);

// Releases the first `count` strings of `vec` (null entries are skipped), then
// `vec` itself. The record that held `vec` is left dangling: reset it or drop it.
void str_list_free(char** vec, std::uint32_t count);
void str_list_free_t(wchar_t** vec, std::uint32_t count);

// Gives `list` a new item array of `n` entries: the first min(old num, n) hold
// fresh copies of the old strings in their order (a null entry stays null), the
// rest are null. The old strings and array are released.
void str_list_resize(str_list* list, std::uint32_t n);
void str_list_resize_t(str_list_t* list, std::uint32_t n);

// Allocates `n` lists for `table`, each initialised by str_list_init with `width`
// null entries, and sets the table's num to n.
void str_table_init(str_table* table, std::uint32_t width, std::uint32_t n);

// Allocates `n` lists for `table`, each with a null item array and num 0.
void str_table_init_empty(str_table* table, std::uint32_t n);

// Frees each of the `n` lists with str_list_free, then the array of lists.
void str_table_free(str_list* lists, std::uint32_t n);

}  // namespace vectkit
