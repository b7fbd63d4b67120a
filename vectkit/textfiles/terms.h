// A word splitter for text that holds several values on one line: terms are cut
// at tab, line feed, carriage return and blank, in place. A comma is part of a
// term, and there is neither quoting nor comments.
//
// Threads: safe from several threads on distinct strings.
#pragma once

#include <cstdint>

#include "vectkit/strings/str_list.h"

namespace vectkit {

// Splits `s`: the separator that follows each term is overwritten with NUL.
// Returns a new list (new) of new[] copies of the terms in order, or null when
// `s` holds none. Free it with str_list_free(list->vec, list->num) and delete.
str_list* make_terms(char* s);
str_list_t* make_terms_t(wchar_t* s);

// Splits `s` as make_terms and hands back through `*terms` a new[] array of the
// new[] copies of the terms; the caller owns both. Returns the number of terms;
// 0 when there are none, and `*terms` is then left untouched.
int get_terms(char* s, char*** terms);
int get_terms_t(wchar_t* s, wchar_t*** terms);

}  // namespace vectkit
