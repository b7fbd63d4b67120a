#include "platform/file_names.h"

#include <string>

#include <gtest/gtest.h>

using namespace vectkit;

using vectkit::internal::bytes_of;
using vectkit::internal::path_of;

namespace {

// `s` widened as the toolkit widens narrow text: each byte as a signed char.
std::wstring widened(const std::string& s) {
  std::wstring out;
  for (char c : s) out.push_back(static_cast<wchar_t>(static_cast<unsigned>(static_cast<int>(c)) & 0xFFFFu));
  return out;
}

}  // namespace

TEST(BytesOf, EachKindOfUnit) {
  struct Case {
    const char* what;
    std::wstring text;
    std::string bytes;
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
    EXPECT_EQ(bytes_of(c.text.c_str()), c.bytes);
  }
}

TEST(PathOf, BackslashSeparatesInBothWidths) {
  struct Case {
    const char* name;  // narrow, and widened for the wide form
    const char* path;
  };
  const Case kCases[] = {
      {"wout\\sub\\f.txt", "wout/sub/f.txt"},
      {"mix\\a/c.txt", "mix/a/c.txt"},
      {"\\rootdir\\x", "/rootdir/x"},
      {"/rootdir\\x", "/rootdir/x"},
      {"..\\up\\f", "../up/f"},
      {"caf\xE9\\\xFF", "caf\xE9/\xFF"},  // bytes past 0x7F are kept
      {"plain.txt", "plain.txt"},
      {"", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(path_of(c.name), c.path);
    EXPECT_EQ(path_of(widened(c.name).c_str()), c.path);
  }
}

TEST(PathOf, OnlyTheBackslashUnitItselfSeparates) {
  // Units whose UTF-8 or low byte could be mistaken for a separator are not one:
  // the fullwidth reverse solidus and solidus, and units with 0x5C or 0x2F below.
  const wchar_t name[] = {wchar_t(0xFF3C), wchar_t(0xFF0F), wchar_t(0x015C), wchar_t(0x012F), L'\\', 0};
  EXPECT_EQ(path_of(name), "\xEF\xBC\xBC\xEF\xBC\x8F\xC5\x9C\xC4\xAF/");
}
