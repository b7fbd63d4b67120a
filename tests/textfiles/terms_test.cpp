/*
 * Checks how a string is split at blanks, tabs and line ends, with the narrow and wide routines
 * held to the same expected terms. Results are flattened by joined() into one comparable string,
 * then released in two steps, the strings before the list object. Further cases fix what happens
 * to the input buffer and to the caller's output pointer.
 */
#include "vectkit/textfiles/terms.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace vectkit;

namespace {

// The terms joined by '|', or "null" when there are none, in either width.
std::string joined(const str_list* list) {
  if (list == nullptr) return "null";
  std::string out;
  for (std::uint32_t i = 0; i < list->num; ++i) out += (i ? "|" : "") + std::string(list->vec[i]);
  return out;
}
std::string joined(const str_list_t* list) {
  if (list == nullptr) return "null";
  std::string out;
  for (std::uint32_t i = 0; i < list->num; ++i) {
    out += i ? "|" : "";
    for (const wchar_t* p = list->vec[i]; *p; ++p) out += static_cast<char>(*p);
  }
  return out;
}

struct Case {
  const char* input;
  const char* terms;
};
const Case kCases[] = {
    {"a  b\n", "a|b"},   {" \t a\tb c\r\n", "a|b|c"},
    {"a,b", "a,b"},                               // no comma rule
    {"x", "x"},          {"\"q r\"", "\"q|r\""},  // no quoting
    {"#a b", "#a|b"},                             // no comments
    {"", "null"},        {"   ", "null"},
    {"\n\r\t ", "null"},
};

TEST(Terms, SplitInBothWidths) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    // Splitting writes NULs into its input, so it gets a writable copy; the wide text is built
    // from c.input again, not from the copy already cut.
    std::string narrow = c.input;
    str_list* list = make_terms(narrow.data());
    EXPECT_EQ(joined(list), c.terms);
    if (list != nullptr) {
      str_list_free(list->vec, list->num);
      delete list;
    }
    std::wstring wide(c.input, c.input + std::char_traits<char>::length(c.input));
    str_list_t* list_t = make_terms_t(wide.data());
    EXPECT_EQ(joined(list_t), c.terms);
    if (list_t != nullptr) {
      str_list_free_t(list_t->vec, list_t->num);
      delete list_t;
    }
  }
}

TEST(Terms, SeparatorAfterEachTermBecomesNul) {
  char s[] = "a  b\n";
  str_list* list = make_terms(s);
  ASSERT_NE(list, nullptr);
  // All 6 bytes are compared, NULs included: of the two blanks only the one right after 'a' is
  // overwritten, and the line end after 'b' becomes NUL.
  EXPECT_EQ(std::string(s, sizeof s), std::string("a\0 b\0\0", 6));
  str_list_free(list->vec, list->num);
  delete list;
}

TEST(Terms, GetTermsHandsBackCopies) {
  char s[] = " one two\tthree ";
  char** terms = nullptr;
  ASSERT_EQ(get_terms(s, &terms), 3);
  s[1] = 'X';  // the copies do not alias the string
  EXPECT_STREQ(terms[0], "one");
  EXPECT_STREQ(terms[2], "three");
  for (int i = 0; i < 3; ++i) delete[] terms[i];
  delete[] terms;

  wchar_t w[] = L"\t";
  // A recognisable non-null value that is never dereferenced: with no terms, the output pointer
  // must stay as it was.
  wchar_t** sentinel = reinterpret_cast<wchar_t**>(&w);
  wchar_t** terms_t = sentinel;
  EXPECT_EQ(get_terms_t(w, &terms_t), 0);
  EXPECT_EQ(terms_t, sentinel);
}

}  // namespace
