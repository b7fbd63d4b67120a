#include "vectkit/platform/file_names.h"

#include <gtest/gtest.h>

#include <string>

using vectkit::internal::path_of;

TEST(PathOf, EachKindOfUnit) {
  struct Case {
    const char* what;
    std::wstring name;
    std::string path;
  };
  const Case kCases[] = {
      {"ascii, backslash kept", L"out\\a/b.txt", "out\\a/b.txt"},
      {"widened bytes go back to their bytes",
       {L'x', wchar_t(0xFFE9), wchar_t(0xFF80), wchar_t(0xFFFF)},
       "x\xE9\x80\xFF"},
      {"two-byte utf-8", {wchar_t(0x00E9)}, "\xC3\xA9"},
      {"three-byte utf-8", {wchar_t(0x3042), wchar_t(0x0080)}, "\xE3\x81\x82\xC2\x80"},
      {"surrogate pair", {wchar_t(0xD83D), wchar_t(0xDE00)}, "\xF0\x9F\x98\x80"},
      {"lone high surrogate",
       {wchar_t(0xD800), L'a'},
       "\xED\xA0\x80"
       "a"},
      {"lone low surrogate", {wchar_t(0xDC00)}, "\xED\xB0\x80"},
      {"unit just below the widened range", {wchar_t(0xFF7F)}, "\xEF\xBD\xBF"},
      {"code point above 16 bits", {wchar_t(0x1F600)}, "\xF0\x9F\x98\x80"},
      {"beyond unicode", {wchar_t(0x110000)}, "\xEF\xBF\xBD"},
      {"empty", L"", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(path_of(c.name.c_str()), c.path);
  }
}
