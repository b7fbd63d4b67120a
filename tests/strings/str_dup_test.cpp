#include "vectkit/strings/str_dup.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

using namespace vectkit;

TEST(StrDup, CopiesAreIndependentOfTheSource) {
  char src[] = "abc";
  char* copy = str_dup(src);
  src[0] = 'X';
  EXPECT_STREQ(copy, "abc");
  delete[] copy;

  wchar_t wsrc[] = {L'a', 0xFFE9, 0};
  wchar_t* wcopy = str_dup_t(wsrc);
  wsrc[0] = L'X';
  EXPECT_EQ(wcopy[0], L'a');
  EXPECT_EQ(wcopy[1], static_cast<wchar_t>(0xFFE9));
  EXPECT_EQ(wcopy[2], L'\0');
  delete[] wcopy;
}

TEST(StrDupN, KeepsAtMostNCharacters) {
  struct Case {
    std::size_t n;
    const char* s;
    const char* expected;
  };
  const Case kCases[] = {
      {2, "abcd", "ab"}, {4, "abcd", "abcd"},        {9, "abcd", "abcd"},
      {0, "abcd", ""},   {SIZE_MAX, "abcd", "abcd"},  // no n + 1 that wraps to an empty block
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.n);
    char* got = str_dup_n(c.n, c.s);
    EXPECT_STREQ(got, c.expected);
    delete[] got;
  }
}

TEST(StrDupN, ReadsNoFurtherThanNWhenTheSourceIsNotTerminated) {
  const char raw[3] = {'x', 'y', 'z'};  // no terminator: ASan flags any read past it
  char* got = str_dup_n(3, raw);
  EXPECT_STREQ(got, "xyz");
  delete[] got;
}

TEST(StrAppend, GrowsFromNullThroughSeveralAppends) {
  char* s = str_append(nullptr, "ab");
  EXPECT_STREQ(s, "ab");
  s = str_append(s, "");
  EXPECT_STREQ(s, "ab");
  s = str_append(s, "cde");
  s = str_append(s, std::string(5000, 'f').c_str());
  EXPECT_EQ(std::strlen(s), 5005u);
  EXPECT_EQ(std::string(s, 5), "abcde");
  EXPECT_EQ(s[5004], 'f');
  std::free(s);
}

TEST(StrAppend, AppendsTheStringToItselfOrItsTail) {
  // The text lies in the block the append moves: read under ASan, a copy from the
  // old place would be a use after free.
  char* s = str_append(nullptr, "abc");
  s = str_append(s, s);
  EXPECT_STREQ(s, "abcabc");
  s = str_append(s, s + 4);
  EXPECT_STREQ(s, "abcabcbc");
  std::free(s);
}
