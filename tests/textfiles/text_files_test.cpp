/*
 * Exercises routines that keep small records in text files: counted name lists, single strings,
 * appended tab-separated records and lines of labelled parameter values. Most tests work with
 * relative paths in a fresh scratch folder and compare the exact bytes on disk, since the wide
 * name lists are UTF-16 while wide appended text is UTF-8. Failure paths may read from standard
 * input, so input is fed before the failing call, and the console and standard streams are
 * captured around it. Strings and lists that come back belong to the test, which frees them.
 */
#include "vectkit/textfiles/text_files.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../files/files_test_util.h"
#include "support/test_support.h"
#include "support/text_samples.h"
#include "vectkit/params/param_table.h"
#include "vectkit/textin/tokenizer.h"

using namespace vectkit;

namespace {

using vectkit_test::feed_stdin;
using vectkit_test::has_shape;
using vectkit_test::read_file;
using vectkit_test::ScratchDir;
using vectkit_test::write_file;

// A char** does not convert to std::string, so the braces select the iterator-pair constructor and
// copy each name; the copies outlive the list.
std::vector<std::string> names_of(const str_list& list) { return {list.vec, list.vec + list.num}; }

// Puts a zero byte after each character, which is UTF-16LE for ASCII text only.
std::string utf16(const std::string& ascii) {
  std::string out;
  for (char c : ascii) out += std::string{c, '\0'};
  return out;
}

TEST(NameList, NarrowRoundTrip) {
  ScratchDir dir;
  char a[] = "a.dat";
  char b[] = "b.dat";
  char* items[] = {a, b};
  const str_list list{items, 2};
  ASSERT_EQ(write_name_list("out/names.txt", &list), 0);
  const std::string text = read_file("out/names.txt");
  // The time in the second line changes from run to run, so the text is matched by shape and not
  // by value.
  EXPECT_TRUE(has_shape(text, "2\n# Aaa Aaa 99 99:99:99 9999\na.dat\nb.dat\n")) << text;
  str_list back;
  EXPECT_EQ(read_name_list("out/names.txt", &back), 0);
  EXPECT_EQ(names_of(back), (std::vector<std::string>{"a.dat", "b.dat"}));
  str_list_free(back.vec, back.num);
}

TEST(NameList, WideRoundTripIsUtf16WithMark) {
  ScratchDir dir;
  wchar_t a[] = L"a.dat";
  wchar_t b[] = L"\x3042.dat";
  wchar_t* items[] = {a, b};
  const str_list_t list{items, 2};
  ASSERT_EQ(write_name_list_t(L"names.txt", &list), 0);
  const std::string bytes = read_file("names.txt");
  // 2 bytes of mark, then 2 per unit: 2 units for the count line, 26 for the time line and 6 for
  // each name line, so 2 + 2 * 40 = 82 bytes.
  ASSERT_EQ(bytes.size(), 2 + 2 * (2 + 26 + 6 + 6));
  EXPECT_EQ(bytes.substr(0, 6), std::string("\xFF\xFE", 2) + utf16("2\n"));
  EXPECT_EQ(bytes.substr(6, 2), utf16("#"));
  // The last 24 bytes are 12 units, the two name lines of 6; U+3042 is stored low byte first, as
  // 42 30.
  EXPECT_EQ(bytes.substr(bytes.size() - 24), utf16("a.dat\n") + std::string("\x42\x30", 2) + utf16(".dat\n"));
  str_list_t back;
  EXPECT_EQ(read_name_list_t(L"names.txt", &back), 0);
  ASSERT_EQ(back.num, 2u);
  EXPECT_EQ(std::wstring(back.vec[0]), L"a.dat");
  EXPECT_EQ(std::wstring(back.vec[1]), L"\x3042.dat");
  str_list_free_t(back.vec, back.num);
}

// The count line promises what the file may not hold.
TEST(NameList, CountsThatDoNotMatchTheNames) {
  struct Case {
    const char* content;
    std::vector<std::string> names;
  };
  // The count is only an upper limit, and the end of the file also stops the reading: 5 with two
  // names gives two, 1 with two names gives the first, and -3 gives none. Comment and blank lines
  // do not use up the count.
  const Case kCases[] = {
      {"5\n# time\nx\ny\n", {"x", "y"}}, {"-3\na\n", {}},
      {"2000000000\na\n", {"a"}},        {"", {}},
      {"# only a comment\n", {}},        {"1\n\n\nonly\nextra\n", {"only"}},
  };
  ScratchDir dir;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.content);
    write_file("l.txt", c.content);
    str_list list;
    read_name_list("l.txt", &list);
    EXPECT_EQ(names_of(list), c.names);
    // The cases without names come through here too, so freeing an empty list has to work.
    str_list_free(list.vec, list.num);

    std::string wide = "\xFF\xFE";
    for (const char* p = c.content; *p; ++p) wide += std::string{*p, '\0'};
    write_file("w.txt", wide);
    str_list_t list_t;
    read_name_list_t(L"w.txt", &list_t);
    // Stops the test on a wrong count, because the loop below indexes c.names by the list's own
    // num.
    ASSERT_EQ(list_t.num, c.names.size());
    for (std::uint32_t i = 0; i < list_t.num; ++i) {
      EXPECT_EQ(std::wstring(list_t.vec[i]), std::wstring(c.names[i].begin(), c.names[i].end()));
    }
    str_list_free_t(list_t.vec, list_t.num);
  }
}

// A line that begins with a NUL unit reads as empty; the wide list passes over it
// and takes the next name instead.
TEST(NameList, WideListSkipsEmptyLines) {
  ScratchDir dir;
  // After the mark and the count come one NUL unit, then z, x and y. The z shares its line with
  // the NUL and is lost with it, so x and y fill the count of 2.
  write_file("w.txt", std::string("\xFF\xFE", 2) + utf16("2\n") + std::string(2, '\0') + utf16("z\nx\ny\n"));
  str_list_t list;
  read_name_list_t(L"w.txt", &list);
  ASSERT_EQ(list.num, 2u);
  EXPECT_EQ(std::wstring(list.vec[0]), L"x");
  EXPECT_EQ(std::wstring(list.vec[1]), L"y");
  str_list_free_t(list.vec, list.num);
}

TEST(NameList, MissingWideFileGivesAnEmptyList) {
  ScratchDir dir;
  vectkit_test::ConsoleCapture console;
  feed_stdin("k\n");
  // Both fields start with wrong values, so the checks below prove that the failing read resets
  // them; the pointer is never followed.
  str_list_t list{reinterpret_cast<wchar_t**>(&dir), 7};
  EXPECT_EQ(read_name_list_t(L"none.txt", &list), -1);
  EXPECT_EQ(list.num, 0u);
  EXPECT_EQ(list.vec, nullptr);
  EXPECT_EQ(console.text(), "\t\tProblem in none.txt. Thank You.");
  // Two characters were fed and one is left, so the failure takes exactly one from standard input.
  EXPECT_EQ(vectkit_test::stdin_unread(), 1);
}

TEST(NameList, UnwritableNarrowListIsReportedAndSkipped) {
  ScratchDir dir;
  // A regular file where the path needs a folder: "plain/n.txt" can be neither created nor opened,
  // whatever the user's rights.
  write_file("plain", "x");
  feed_stdin("\n\n\n");
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  const str_list list{nullptr, 0};
  EXPECT_EQ(write_name_list("plain/n.txt", &list), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\t\t[plain/n.txt] cannot open.\n");
  testing::internal::GetCapturedStderr();
}

TEST(NameList, UnwritableWideListEndsTheProcess) {
  ScratchDir dir;
  write_file("plain", "x");
  const str_list_t list{nullptr, 0};
  // The wide writer exits where the narrow one returns -1, so the call runs in a child process and
  // its exit status is checked.
  EXPECT_EXIT(write_name_list_t(L"plain/n.txt", &list), testing::ExitedWithCode(255), "");
}

// On Linux /dev/full opens normally and then refuses the data, so this failure comes after a
// successful open. Buffered output this short may not fail until it is flushed or closed, and the
// result must still be -1.
TEST(NameList, FullDeviceIsReportedInBothWidths) {
  char a[] = "a";
  char* items[] = {a};
  const str_list list{items, 1};
  wchar_t wa[] = L"a";
  wchar_t* witems[] = {wa};
  const str_list_t list_t{witems, 1};
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "wide" : "narrow");
    feed_stdin("\n");
    testing::internal::CaptureStderr();
    const int result = wide ? write_name_list_t(L"/dev/full", &list_t) : write_name_list("/dev/full", &list);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, -1);
    EXPECT_NE(err.find("write failed"), std::string::npos) << err;
  }
}

TEST(StrFiles, WriteAndReadOneLine) {
  ScratchDir dir;
  EXPECT_EQ(write_str("d/s.txt", "first line\nsecond"), 0);
  EXPECT_EQ(read_file("d/s.txt"), "first line\nsecond");
  // Only the first line comes back, without its line end, in an array the caller releases with
  // delete[].
  char* line = read_str("d/s.txt");
  EXPECT_STREQ(line, "first line");
  delete[] line;
  EXPECT_EQ(write_str_t(L"w.txt", "# note\n\n  value"), 0);
  // The comment line, the blank line and the leading blanks of the third line are passed over
  // before the text is taken.
  line = read_str_t(L"w.txt");
  EXPECT_STREQ(line, "value");
  delete[] line;

  write_file("empty.txt", "");
  line = read_str("empty.txt");
  EXPECT_STREQ(line, "");
  delete[] line;

  vectkit_test::ConsoleCapture console;
  feed_stdin("\n");
  line = read_str_t(L"missing.txt");
  // A missing file gives an empty string and not null, just as an empty file does; only the
  // console message tells the two apart.
  EXPECT_STREQ(line, "");
  delete[] line;
  EXPECT_EQ(console.text(), "\tfile_open_t can't open [missing.txt]\n");
}

TEST(StrFiles, WritesThatFailReturnNonZero) {
  ScratchDir dir;
  write_file("plain", "x");
  // Enough line ends for the four failing calls below, should each wait for input.
  feed_stdin(std::string(8, '\n'));
  testing::internal::CaptureStderr();
  vectkit_test::ConsoleCapture console;
  EXPECT_NE(write_str("plain/s.txt", "x"), 0);
  EXPECT_NE(write_str_t(L"plain/s.txt", "x"), 0);
  EXPECT_NE(write_str("/dev/full", "x"), 0);
  EXPECT_NE(write_str_t(L"/dev/full", "x"), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("[/dev/full]::[write failed]"), std::string::npos) << err;
}

}  // namespace

namespace {

// Every append routine under one signature: the path and up to three texts.
struct Appender {
  const char* name;
  // A plain function pointer, so the table's lambdas capture nothing, and each takes all three
  // texts even where it uses fewer.
  int (*call)(const char* path, const char* a, const char* b, const char* c);
  const char* record;  // what one call with "a", "b", "c" (or "\xE9"-free wide forms) appends
};

// Widens byte by byte, which is right for the ASCII paths and texts used here but would not decode
// UTF-8.
std::wstring wide_of(const char* s) { return std::wstring(s, s + std::char_traits<char>::length(s)); }

// The str routines ending in _t take a wide path with narrow text, while the wcs ones take both
// wide. A record has tabs between its texts, and nothing after the last one.
const Appender kAppenders[] = {
    {"append_str", [](const char* p, const char* a, const char*, const char*) { return append_str(p, a); }, "a"},
    {"append_str2", [](const char* p, const char* a, const char* b, const char*) { return append_str2(p, a, b); },
     "a\tb"},
    {"append_str3", [](const char* p, const char* a, const char* b, const char* c) { return append_str3(p, a, b, c); },
     "a\tb\tc"},
    {"append_str_t",
     [](const char* p, const char* a, const char*, const char*) { return append_str_t(wide_of(p).c_str(), a); }, "a"},
    {"append_str2_t",
     [](const char* p, const char* a, const char* b, const char*) { return append_str2_t(wide_of(p).c_str(), a, b); },
     "a\tb"},
    {"append_str3_t",
     [](const char* p, const char* a, const char* b, const char* c) {
       // The temporary from wide_of lives until the end of the full expression, so its c_str()
       // stays valid during the call.
       return append_str3_t(wide_of(p).c_str(), a, b, c);
     },
     "a\tb\tc"},
    {"append_wcs_t",
     [](const char* p, const char* a, const char*, const char*) {
       return append_wcs_t(wide_of(p).c_str(), wide_of(a).c_str());
     },
     "a"},
    {"append_wcs2_t",
     [](const char* p, const char* a, const char* b, const char*) {
       return append_wcs2_t(wide_of(p).c_str(), wide_of(a).c_str(), wide_of(b).c_str());
     },
     "a\tb"},
    {"append_wcs3_t",
     [](const char* p, const char* a, const char* b, const char* c) {
       return append_wcs3_t(wide_of(p).c_str(), wide_of(a).c_str(), wide_of(b).c_str(), wide_of(c).c_str());
     },
     "a\tb\tc"},
};

// An existing file is appended to, also when its name separates with a backslash
// (taken for a missing file, it would be written over).
TEST(Append, RecordsOfEveryRoutineJoinWithoutLineEnds) {
  ScratchDir dir;
  ASSERT_EQ(::mkdir("sub", 0777), 0);
  for (const auto& a : kAppenders) {
    // The first of each pair is the name given to the routine, the second the file where the text
    // must land. Naming std::pair once fixes the element type for the braces after it.
    for (const auto& [name, file] : {std::pair{"r.txt", "r.txt"}, {"sub\\r.txt", "sub/r.txt"}}) {
      SCOPED_TRACE(std::string(a.name) + " " + name);
      write_file(file, "old\n");
      EXPECT_EQ(a.call(name, "a", "b", "c"), 0);
      EXPECT_EQ(a.call(name, "a", "b", "c"), 0);
      // Two calls must add two records directly after the old text: for append_str2 the file ends
      // as "old\na\tba\tb".
      EXPECT_EQ(read_file(file), "old\n" + std::string(a.record) + a.record);
    }
  }
}

TEST(Append, NarrowPathIsCreatedWithoutAProbeMessage) {
  ScratchDir dir;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  vectkit_test::ConsoleCapture console;
  // The first call has to create both folders and the file; the second must find the file and add
  // to it.
  EXPECT_EQ(append_str2("logs/a/run.txt", "x", "y\n"), 0);
  EXPECT_EQ(append_str2("logs/a/run.txt", "p", "q\n"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unknown int parameter [] cannot put\n");
  EXPECT_EQ(console.text(), "");
  EXPECT_EQ(read_file("logs/a/run.txt"), "x\ty\np\tq\n");
}

TEST(Append, WidePathProbeReportsOnceThenCreates) {
  ScratchDir dir;
  feed_stdin("k\n");
  testing::internal::CaptureStderr();
  vectkit_test::ConsoleCapture console;
  EXPECT_EQ(append_wcs2_t(L"w/log.txt", L"\x3042", L"z\n"), 0);
  EXPECT_EQ(append_wcs2_t(L"w/log.txt", L"2", L"3\n"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unknown int parameter [] cannot put\n");
  // Two calls but one message: the first finds no file, reports it and takes one character of
  // input, and the second finds the file and stays quiet.
  EXPECT_EQ(console.text(), "\tfile_open_t can't open [w/log.txt]\n");
  EXPECT_EQ(vectkit_test::stdin_unread(), 1);
  EXPECT_EQ(read_file("w/log.txt"), "\xE3\x81\x82\tz\n2\t3\n");
}

TEST(Append, WideRecordsRoundTripEveryKindOfText) {
  ScratchDir dir;
  write_file("log.txt", "");  // existing, so the probe has nothing to say
  std::string bytes;
  for (const auto& sample : vectkit_test::text_samples()) {
    // The routine adds no line end, so one is supplied here to let get_line_t separate the samples
    // again below.
    EXPECT_EQ(append_wcs_t(L"log.txt", (sample.units + L"\n").c_str()), 0);
    bytes += sample.bytes + "\n";
  }
  EXPECT_EQ(read_file("log.txt"), bytes);
  // Opened as an ordinary byte stream, from which get_line_t decodes UTF-8 back into the units
  // that were appended.
  std::FILE* fp = std::fopen("log.txt", "r");
  ASSERT_NE(fp, nullptr);
  for (const auto& sample : vectkit_test::text_samples()) {
    SCOPED_TRACE(sample.kind);
    wchar_t* line = get_line_t(fp);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::wstring(line), sample.units);
    delete[] line;
  }
  std::fclose(fp);
}

TEST(Append, FailuresReturnNonZero) {
  ScratchDir dir;
  write_file("plain", "x");
  for (const auto& a : kAppenders) {
    SCOPED_TRACE(a.name);
    // Fed anew for each routine, so that input used up by one cannot starve the next.
    feed_stdin(std::string(8, '\n'));
    testing::internal::CaptureStderr();
    vectkit_test::ConsoleCapture console;
    EXPECT_NE(a.call("plain/r.txt", "a", "b", "c"), 0);
    EXPECT_NE(a.call("/dev/full", "a", "b", "c"), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[/dev/full]::[write failed]"), std::string::npos) << err;
  }
}

TEST(ParamLabel, NameAndValueOfAnyLength) {
  wchar_t* label = param_label_t(L"config");
  EXPECT_EQ(std::wstring(label), L"config[config.dat]\t");
  delete[] label;
  const std::wstring name(1023, L'n');
  const std::wstring value(1023, L'v');
  set_param_t(name.c_str(), value.c_str());
  label = param_label_t(name.c_str());
  // The label is 1023 + 1 + 1023 + 1 + 1 = 2049 characters long and must come back uncut.
  EXPECT_EQ(std::wstring(label), name + L"[" + value + L"]\t");
  delete[] label;

  vectkit_test::ConsoleCapture console;
  label = param_label_t(L"nope");
  // An unknown name still gives a label, with nothing between the brackets, that has to be freed
  // like the others.
  EXPECT_EQ(std::wstring(label), L"nope[]\t");
  delete[] label;
  EXPECT_EQ(console.text(), "Unknown parameter [nope], set to NULL\n");
}

TEST(AppendParams, OneLineWhateverTheSeparators) {
  ScratchDir dir;
  set_param_t(L"alpha", L"1");
  set_param_t(L"beta", L"x");
  write_file("p.txt", "");
  // Blanks, commas, tabs and a line end, doubled, leading or trailing, must all give the same two
  // names.
  for (const wchar_t* names : {L"alpha beta", L" alpha,, beta \n", L"\talpha\t\tbeta,"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(names)));
    std::remove("p.txt");
    write_file("p.txt", "");
    EXPECT_EQ(append_params_t(L"p.txt", L"run", names), 0);
    // Each label brings its own closing tab and the line ends with one more, hence the two tabs
    // after beta[x].
    EXPECT_EQ(read_file("p.txt"), "run\talpha[1]\tbeta[x]\t\t\n");
  }
  write_file("p.txt", "");
  // Separators alone name no parameter: what stays is "run", its tab, and the closing tab with the
  // line end.
  EXPECT_EQ(append_params_t(L"p.txt", L"run", L" , "), 0);
  EXPECT_EQ(read_file("p.txt"), "run\t\t\n");
}

}  // namespace
