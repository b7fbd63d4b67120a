#include "vectkit/textfiles/in_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../files/files_test_util.h"
#include "support/test_support.h"
#include "support/text_samples.h"
#include "vectkit/files/file_query.h"

using namespace vectkit;

namespace {

using vectkit_test::feed_stdin;
using vectkit_test::read_file;
using vectkit_test::ScratchDir;
using vectkit_test::write_file;

std::string narrow_of(const wchar_t* s) {
  std::string out;
  for (; *s; ++s) out += static_cast<char>(*s);
  return out;
}

// The names of a list joined by '|', or "null"; the list is freed.
std::string take(str_list* l) {
  if (l == nullptr) return "null";
  std::string out;
  for (std::uint32_t i = 0; i < l->num; ++i) out += (i ? "|" : "") + std::string(l->vec[i]);
  str_list_free(l->vec, l->num);
  delete l;
  return out;
}
std::string take(str_list_t* l) {
  if (l == nullptr) return "null";
  std::string out;
  for (std::uint32_t i = 0; i < l->num; ++i) out += (i ? "|" : "") + narrow_of(l->vec[i]);
  str_list_free_t(l->vec, l->num);
  delete l;
  return out;
}

void make_tree() {
  ASSERT_EQ(::mkdir("in", 0777), 0);
  ASSERT_EQ(::mkdir("in/deep", 0777), 0);
  ASSERT_EQ(::mkdir("in/deep/x.txt", 0777), 0);  // a folder named like a file is walked
  write_file("in/deep/x.txt/y.txt", "y");
  write_file("in/deep/b.txt", "b");
  write_file("in/c.dat", "c");
  write_file("one.txt", "1");
  write_file("other.dat", "2");
}

TEST(InFiles, OptionsOnlyGiveNull) {
  const char* argv[] = {"prog", "-test", "1"};
  const wchar_t* wargv[] = {L"prog", L"-test", L"1"};
  EXPECT_EQ(take(get_in_files(3, argv, ".txt")), "null");
  EXPECT_EQ(take(get_in_files_t(3, wargv, L".txt")), "null");
}

// Folders give their matches at any depth; a named file of another extension is
// kept by the narrow form only; a word twice gives its files twice.
TEST(InFiles, WordsExpandInOrder) {
  ScratchDir dir;
  make_tree();
  const char* argv[] = {"prog", "in", "-test", "1", "other.dat", "one.txt", "one.txt", "nothing"};
  const wchar_t* wargv[] = {L"prog", L"in", L"-test", L"1", L"other.dat", L"one.txt", L"one.txt", L"nothing"};
  const std::string narrow = take(get_in_files(8, argv, ".txt"));
  const std::string wide = take(get_in_files_t(8, wargv, L".txt"));
  // The two matches under in/ come in the listing's order, whichever it is.
  const std::string in_dir = narrow.substr(0, narrow.find("|other.dat"));
  EXPECT_TRUE(in_dir == "in/deep/b.txt|in/deep/x.txt/y.txt" || in_dir == "in/deep/x.txt/y.txt|in/deep/b.txt") << narrow;
  EXPECT_EQ(narrow, in_dir + "|other.dat|one.txt|one.txt");
  EXPECT_EQ(wide, in_dir + "|one.txt|one.txt");
}

TEST(InFiles, WordsThatMatchNothing) {
  ScratchDir dir;
  make_tree();
  const char* argv[] = {"prog", "missing", "in/c.dat"};
  const wchar_t* wargv[] = {L"prog", L"missing", L"in/c.dat"};
  str_list* narrow = get_in_files(3, argv, ".wav");
  ASSERT_NE(narrow, nullptr);
  EXPECT_EQ(take(narrow), "in/c.dat");  // a named file is kept by the narrow form
  const char* argv2[] = {"prog", "missing"};
  str_list* empty = get_in_files(2, argv2, ".wav");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->num, 0u);
  take(empty);
  EXPECT_EQ(take(get_in_files_t(3, wargv, L".wav")), "null");
}

TEST(ExpandInFile, FileFolderOrNothing) {
  ScratchDir dir;
  make_tree();
  EXPECT_EQ(take(expand_in_file("one.txt", ".dat")), "one.txt");
  EXPECT_EQ(take(expand_in_file_t(L"one.txt", L".dat")), "");
  EXPECT_EQ(take(expand_in_file_t(L"one.txt", L".txt")), "one.txt");
  EXPECT_EQ(take(expand_in_file("in/deep/x.txt", ".txt")), "in/deep/x.txt/y.txt");
  EXPECT_EQ(take(expand_in_file("none", ".txt")), "");
  // A backslash separates, in a file's name and in a folder's; the names keep it.
  EXPECT_EQ(take(expand_in_file("in\\deep\\b.txt", ".dat")), "in\\deep\\b.txt");
  EXPECT_EQ(take(expand_in_file("in\\deep\\x.txt", ".txt")), "in\\deep\\x.txt/y.txt");
  const std::string long_word(3000, 'w');  // longer than any fixed buffer; names no file
  EXPECT_EQ(take(expand_in_file(long_word.c_str(), ".txt")), "");
}

// A FIFO named as a word is a file to read: the probe that tells files from
// folders must not wait for its writer. 0 when every form takes it as one file.
int expand_fifo_word() {
  alarm(5);  // a blocked probe ends the child by the signal
  const char* argv[] = {"prog", "p.txt"};
  const bool narrow = take(expand_in_file("p.txt", ".dat")) == "p.txt";
  const bool wide = take(expand_in_file_t(L"p.txt", L".txt")) == "p.txt";
  const bool line = take(get_in_files(2, argv, ".txt")) == "p.txt";
  return narrow && wide && line ? 0 : 1;
}

TEST(ExpandInFile, AFifoIsAFileAndDoesNotBlock) {
  ScratchDir dir;
  ASSERT_EQ(::mkfifo("p.txt", 0666), 0);
  EXPECT_EXIT(std::exit(expand_fifo_word()), testing::ExitedWithCode(0), "");
}

TEST(AppendFiles, CopiesTheSecondList) {
  char x[] = "x";
  char y[] = "y";
  char* bv[] = {x, y};
  const str_list b{bv, 2};
  str_list* a = new str_list;
  str_list_init(a, 1);
  a->vec[0] = new char[2]{'a', '\0'};
  append_files(a, &b);
  ASSERT_EQ(a->num, 3u);
  EXPECT_NE(a->vec[1], x);
  EXPECT_EQ(b.vec[0], x);
  EXPECT_EQ(take(a), "a|x|y");
}

TEST(InList, MatchingNamesWithoutTheirExtension) {
  ScratchDir dir;
  const std::string content = "# list\na.txt\nb.dat\n\n  c.txt\nd.tar.txt\ne\n";
  write_file("list.lst", content);
  EXPECT_EQ(take(read_in_list(".txt", "list.lst")), "a|c|d.tar");
  write_file("wlist.lst", content);
  EXPECT_EQ(take(read_in_list_t(L".txt", L"wlist.lst")), "a|c|d.tar");
}

TEST(InList, MissingListFiles) {
  ScratchDir dir;
  vectkit_test::ConsoleCapture console;
  feed_stdin("\n");
  EXPECT_EQ(take(read_in_list_t(L".txt", L"none.lst")), "");
  EXPECT_EQ(console.text(), "\tfile_open_t can't open [none.lst]\n");
  EXPECT_EXIT(read_in_list(".txt", "none.lst"), testing::ExitedWithCode(255), "none.lst");
}

TEST(InList, WrittenListReadsBack) {
  ScratchDir dir;
  wchar_t a[] = L"run1.txt";
  wchar_t b[] = L"run2.txt";
  wchar_t* v[] = {a, b};
  const str_list_t list{v, 2};
  EXPECT_EQ(write_in_list_t(L"out/l.lst", &list), 0);
  EXPECT_EQ(read_file("out/l.lst"), "run1.txt\nrun2.txt\n");
  EXPECT_EQ(take(read_in_list_t(L".txt", L"out/l.lst")), "run1|run2");

  feed_stdin("\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(write_in_list_t(L"/dev/full", &list), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("write failed"), std::string::npos);
}

TEST(InList, WideListsRoundTripEveryKindOfName) {
  ScratchDir dir;
  for (const auto& sample : vectkit_test::text_samples()) {
    SCOPED_TRACE(sample.kind);
    write_file(sample.bytes, "data");
    std::wstring name = sample.units;
    wchar_t* v[] = {name.data()};
    const str_list_t list{v, 1};
    ASSERT_EQ(write_in_list_t(L"l.lst", &list), 0);
    EXPECT_EQ(read_file("l.lst"), sample.bytes + "\n");

    str_list_t* wide = read_in_list_t(L".txt", L"l.lst");
    ASSERT_NE(wide, nullptr);
    ASSERT_EQ(wide->num, 1u);
    EXPECT_EQ(std::wstring(wide->vec[0]), vectkit_test::stem_of(sample.units));
    // The name read opens the file it names.
    EXPECT_EQ(file_exists_t((std::wstring(wide->vec[0]) + L".txt").c_str()), 1);
    str_list_free_t(wide->vec, wide->num);
    delete wide;
    EXPECT_EQ(take(read_in_list(".txt", "l.lst")), vectkit_test::stem_of(sample.bytes));
  }
}

TEST(InList, ANameTooLongForOneFormatIsWrittenWhole) {
  ScratchDir dir;
  std::wstring name(std::size_t{1} << 24, L'n');
  wchar_t* v[] = {name.data()};
  const str_list_t list{v, 1};
  EXPECT_EQ(write_in_list_t(L"long.lst", &list), 0);
  EXPECT_EQ(read_file("long.lst").size(), name.size() + 1);
}

}  // namespace
