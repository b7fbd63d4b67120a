/*
 * Checks the lists of owned strings, narrow and wide, and the table that groups several lists. An
 * init call sets the sizes and leaves the entries null, the tests then store strings made by
 * str_dup, and the free call releases the strings together with their array. Resizing replaces the
 * array and its strings, so pointers taken earlier are no longer valid.
 */
#include "vectkit/strings/str_list.h"

#include <string>

#include <gtest/gtest.h>

#include "vectkit/strings/str_dup.h"

using namespace vectkit;

namespace {

// "a|b|<null>" for the entries of a list, so a whole list is compared at once.
std::string entries(const str_list& l) {
  // Null entries are spelled out, because appending a null pointer to a std::string is undefined.
  std::string out;
  for (std::uint32_t i = 0; i < l.num; ++i) {
    if (i > 0) out += '|';
    out += l.vec[i] != nullptr ? l.vec[i] : "<null>";
  }
  return out;
}

str_list make_list(std::initializer_list<const char*> items) {
  str_list l;
  str_list_init(&l, static_cast<std::uint32_t>(items.size()));
  std::uint32_t i = 0;
  // Each literal is duplicated because the list frees its entries; the caller owns the returned
  // list and must pass it to str_list_free.
  for (const char* s : items) l.vec[i++] = str_dup(s);
  return l;
}

}  // namespace

TEST(StrList, InitGivesNullEntriesThatFreeSkips) {
  str_list l;
  EXPECT_EQ(str_list_init(&l, 3), &l);
  EXPECT_EQ(l.num, 3u);
  EXPECT_EQ(entries(l), "<null>|<null>|<null>");
  l.vec[1] = str_dup("only");
  str_list_free(l.vec, l.num);  // ASan/LSan: one string and the array, nothing else

  str_list empty;
  str_list_init(&empty, 0);
  EXPECT_EQ(empty.num, 0u);
  str_list_free(empty.vec, empty.num);
}

TEST(StrList, ResizeKeepsOrderGrowsWithNullsAndShrinks) {
  struct Case {
    std::uint32_t n;
    const char* expected;
  };
  const Case kCases[] = {
      {5, "a|b|c|<null>|<null>"},
      {3, "a|b|c"},
      {1, "a"},
      {0, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.n);
    str_list l = make_list({"a", "b", "c"});
    // Kept only to compare addresses; after the resize it must not be read through.
    char* old_first = l.vec[0];
    str_list_resize(&l, c.n);
    EXPECT_EQ(l.num, c.n);
    EXPECT_EQ(entries(l), c.expected);
    if (c.n > 0) {
      EXPECT_NE(l.vec[0], old_first);  // a fresh copy, the old one released
    }
    str_list_free(l.vec, l.num);
  }
}

TEST(StrList, ResizeTwiceCarriesNullEntriesOver) {
  str_list l = make_list({"x"});
  str_list_resize(&l, 3);
  // The list now holds two nulls among its three entries, so this resize has to carry nulls over
  // instead of duplicating them as strings.
  str_list_resize(&l, 4);
  EXPECT_EQ(entries(l), "x|<null>|<null>|<null>");
  str_list_resize(&l, 2);
  EXPECT_EQ(entries(l), "x|<null>");
  str_list_free(l.vec, l.num);
}

TEST(StrListT, ResizeKeepsWideStrings) {
  str_list_t l;
  str_list_init_t(&l, 2);
  l.vec[0] = str_dup_t(L"one");
  l.vec[1] = str_dup_t(L"two");
  str_list_resize_t(&l, 3);
  ASSERT_EQ(l.num, 3u);
  EXPECT_EQ(std::wstring(l.vec[0]), L"one");
  EXPECT_EQ(std::wstring(l.vec[1]), L"two");
  EXPECT_EQ(l.vec[2], nullptr);
  str_list_resize_t(&l, 1);
  ASSERT_EQ(l.num, 1u);
  EXPECT_EQ(std::wstring(l.vec[0]), L"one");
  str_list_free_t(l.vec, l.num);
}

TEST(StrTable, InitSizesEveryListAndFreeReleasesAll) {
  str_table t;
  // The first number is the entries per list and the second the lists: 3 lists of 2.
  str_table_init(&t, 2, 3);
  ASSERT_EQ(t.num, 3u);
  for (std::uint32_t i = 0; i < t.num; ++i) {
    EXPECT_EQ(t.lists[i].num, 2u);
    EXPECT_EQ(entries(t.lists[i]), "<null>|<null>");
  }
  // The last entry of the last list is filled, so a release that stops one short at either level
  // shows up as a leak.
  t.lists[2].vec[1] = str_dup("z");
  str_table_free(t.lists, t.num);

  str_table e;
  // Here the lists start with no array at all, and each can be sized later on its own.
  str_table_init_empty(&e, 2);
  ASSERT_EQ(e.num, 2u);
  EXPECT_EQ(e.lists[0].vec, nullptr);
  EXPECT_EQ(e.lists[1].num, 0u);
  str_list_init(&e.lists[1], 1);
  e.lists[1].vec[0] = str_dup("late");
  // Releases list 1, filled after the table was made, and copes with list 0, whose array is still
  // null.
  str_table_free(e.lists, e.num);
}
