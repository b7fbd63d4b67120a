/*
 * Checks the two in-place cutting helpers: skipping leading blanks, and splitting a string at a
 * separator. cut_at ends the head inside the caller's buffer and returns the text after the
 * separator, or null when nothing was cut.
 */
#include "vectkit/strings/str_cut.h"

#include <string>

#include <gtest/gtest.h>

using namespace vectkit;

TEST(SkipBlanks, SkipsOnlySpacesAndTabs) {
  struct Case {
    const char* s;
    const char* rest;
  };
  const Case kCases[] = {
      {"  \t x", "x"}, {"x  ", "x  "}, {" \nx", "\nx"},  // a line end is not a blank
      {" \r", "\r"},   {"   ", ""},    {"", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.s);
    EXPECT_STREQ(skip_blanks(c.s), c.rest);
  }
}

TEST(CutAt, CutsAtTheFirstOccurrence) {
  struct Case {
    const char* s;
    char c;
    const char* head;  // what stays in the string
    const char* next;  // null when nothing is cut
  };
  // A separator at the very end gives an empty tail, not null. Searching for '\0' counts as not
  // found, although each string ends in one.
  const Case kCases[] = {
      {"key=value", '=', "key", "value"},
      {"a=b=c", '=', "a", "b=c"},
      {"=v", '=', "", "v"},
      {"k=", '=', "k", ""},
      {"keyvalue", '=', "keyvalue", nullptr},
      {"keyvalue", '\0', "keyvalue", nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.s);
    // cut_at writes into its argument, so it gets a modifiable copy instead of the literal.
    std::string buf(c.s);
    char* next = cut_at(buf.data(), c.c);
    EXPECT_STREQ(buf.c_str(), c.head);
    if (c.next == nullptr) {
      EXPECT_EQ(next, nullptr);
    } else {
      ASSERT_NE(next, nullptr);
      EXPECT_STREQ(next, c.next);
    }
  }
}
