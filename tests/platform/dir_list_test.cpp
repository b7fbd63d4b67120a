#include "platform/dir_list.h"

#include <dirent.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/file_names.h"
#include "support/test_support.h"

using namespace vectkit;

namespace {

using vectkit::internal::EntryKind;
using vectkit::internal::path_of;
using vectkit::internal::wide_name_of;

TEST(WideNameOf, DecodesUtf8AndWidensEveryOtherByte) {
  struct Case {
    const char* bytes;
    std::wstring wide;
  };
  const Case kCases[] = {
      {"plain.dat", L"plain.dat"},
      {"caf\xC3\xA9", L"caf\u00E9"},
      {"caf\xE9", L"caf\xFFE9"},                // not UTF-8
      {"\xE3\x81\x82", L"\x3042"},              // three bytes
      {"\xF0\x9F\x98\x80", L"\xD83D\xDE00"},    // four bytes: a pair
      {"\xEF\xBE\x80", L"\xFFEF\xFFBE\xFF80"},  // U+FF80: its unit would read as a byte
      {"\xED\xA0\x80", L"\xFFED\xFFA0\xFF80"},  // an encoded surrogate
      {"\xC0\xAF", L"\xFFC0\xFFAF"},            // overlong
      {"\xC3", L"\xFFC3"},                      // cut short
      {"\xE3\x81"
       "a",
       L"\xFFE3\xFF81"
       L"a"},                                             // cut short before ASCII
      {"\xF4\x90\x80\x80", L"\xFFF4\xFF90\xFF80\xFF80"},  // past U+10FFFF
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(wide_name_of(c.bytes), c.wide);
    EXPECT_EQ(path_of(wide_name_of(c.bytes).c_str()), c.bytes);
  }
}

// Every pair and every UTF-8 lead with its continuations comes back to its bytes,
// but for the backslash: the file-name rule makes it a separator, so a listed name
// that holds one comes back with a slash there.
TEST(WideNameOf, InverseOfTheFileNameRule) {
  for (unsigned a = 1; a < 256; ++a) {
    for (unsigned b = 1; b < 256; ++b) {
      for (unsigned c : {0x41u, 0x80u, 0xBFu}) {
        const char s[] = {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), '\x80', '\0'};
        std::string expected(s);
        for (char& ch : expected) {
          if (ch == '\\') ch = '/';
        }
        ASSERT_EQ(path_of(wide_name_of(s).c_str()), expected) << a << " " << b << " " << c;
      }
    }
  }
}

// A file system that leaves the type out of its listing (DT_UNKNOWN) gets the same
// kinds as one that gives them: the entry's status settles it, links not followed
// except to tell what they point to.
TEST(EntryKind, EntriesOfUnknownTypeAreSettledByTheirStatus) {
  vectkit_test::ScratchDir scratch;
  ASSERT_EQ(std::system("mkdir folder && touch file && ln -s folder to_folder && ln -s file to_file && "
                        "ln -s missing dangling"),
            0);
  struct Case {
    const char* name;
    unsigned char listed;  // the type a listing that gives types would give
    EntryKind kind;
  };
  const Case kCases[] = {
      {"folder", DT_DIR, EntryKind::kDirectory},
      {"file", DT_REG, EntryKind::kFile},
      {"to_folder", DT_LNK, EntryKind::kLinkedDirectory},
      {"to_file", DT_LNK, EntryKind::kFile},
      {"dangling", DT_LNK, EntryKind::kFile},
  };
  void* dir = vectkit::internal::open_dir(".");
  ASSERT_NE(dir, nullptr);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(vectkit::internal::entry_kind(dir, c.name, c.listed), c.kind);
    EXPECT_EQ(vectkit::internal::entry_kind(dir, c.name, DT_UNKNOWN), c.kind);
  }
  EXPECT_EQ(vectkit::internal::close_dir(dir), 0);
}

}  // namespace
