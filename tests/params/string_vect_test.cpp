/*
 * Exercises string vectors and string tables by writing small files, reading them back and
 * comparing a flattened text of the result. Most cases run through both the narrow and the wide
 * path forms, which should give the same strings but differ in how they report failure. The
 * text_of helpers turn a vector or table into one line, and vect_of builds the input. Storage is
 * released by hand: a test calls dispose() on what it has filled, also between two reads into the
 * same object. Parameters set through set_param or a command line live outside the vectors, so
 * they outlast the call that set them.
 */
#include "vectkit/params/string_vect.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/files_test_util.h"
#include "support/test_support.h"
#include "support/text_samples.h"
#include "textin/text_stream.h"
#include "vectkit/files/file_query.h"
#include "vectkit/params/param_table.h"

using namespace vectkit;

namespace {

using testing::ExitedWithCode;
using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;
using textin_test::utf16le;
using vectkit_test::ConsoleCapture;
using vectkit_test::read_file;
using vectkit_test::ScratchDir;
using vectkit_test::write_file;

// The strings of a vector joined by '|', narrowed (the tests use ASCII); a string
// never assigned shows as <e>.
std::string text_of(const string_Vect& v) {
  std::string out;
  for (std::uint32_t i = 0; i < v.num; ++i) {
    if (i > 0) out += '|';
    // A null string and an empty one must stay apart in the expected texts: "x|" is x followed by
    // an assigned empty string, while "x|<e>" is x followed by one that was never assigned.
    if (v.vec[i].vec == nullptr) {
      out += "<e>";
      continue;
    }
    for (const wchar_t* p = v.vec[i].vec; *p != 0; ++p) out += static_cast<char>(*p);
  }
  return out;
}

// Rows are joined by " / " and the strings within a row by '|', so two rows of two read "a|b /
// c|d". A table without rows and a table with one row of no columns both give "", which is why
// tests that care about the shape also check rows and cols.
std::string text_of(const string_Vects& t) {
  std::string out;
  for (std::uint32_t j = 0; j < t.rows; ++j) out += (j > 0 ? " / " : "") + text_of(t.row[j]);
  return out;
}

// Sizes the vector first and then assigns each slot in order, since assign works on a slot that
// alloc has already made. The vector is returned by value and the caller has to dispose of it.
string_Vect vect_of(std::initializer_list<const char*> texts) {
  string_Vect v;
  v.alloc(static_cast<std::uint32_t>(texts.size()));
  std::uint32_t i = 0;
  for (const char* t : texts) v.vec[i++].assign(t);
  return v;
}

// ---------------------------------------------------------------------------
// Life cycle

TEST(StringVect, ResizeKeepsTheHeadAndAssignCopies) {
  string_Vect v = vect_of({"a", "b", "c"});
  // Growing from 3 to 5 keeps the three strings and adds two unassigned ones; shrinking to 2
  // afterwards drops everything past the second.
  v.resize(5);
  EXPECT_EQ(text_of(v), "a|b|c|<e>|<e>");
  v.resize(2);
  EXPECT_EQ(text_of(v), "a|b");

  string_Vect copy;
  copy.assign(v.num, v.vec);
  v.vec[0].vec[0] = L'z';  // the copy has strings of its own
  EXPECT_EQ(text_of(copy), "a|b");

  string_Vects table;
  table.assign(1, 2, &copy);
  EXPECT_EQ(table.rows, 1u);
  EXPECT_EQ(table.cols, 2u);
  EXPECT_EQ(text_of(table), "a|b");
  table.dispose();
  EXPECT_EQ(table.row, nullptr);

  v.dispose();
  copy.dispose();
  EXPECT_EQ(v.vec, nullptr);
  EXPECT_EQ(v.num, 0u);
  v.dispose();  // a disposed vector disposes again harmlessly

  // The argument order differs between the two calls on a table: alloc(3, 2) takes columns first
  // and gives two rows of three, while assign(1, 2, ...) above takes rows first and gives one row
  // of two.
  table.alloc(3, 2);
  EXPECT_EQ(text_of(table), "<e>|<e>|<e> / <e>|<e>|<e>");
  table.dispose();
}

// ---------------------------------------------------------------------------
// Writers and readers, in both path widths

TEST(StringVect, WriteHasNoCountLineAndReadsBackAsAOneFieldList) {
  ScratchDir dir;
  string_Vect v = vect_of({"a.dat", "two words", "c.dat"});
  string_Vect wider;
  wider.resize(2);  // never assigned: written as empty lines
  EXPECT_EQ(v.Write("n.txt"), 0);
  EXPECT_EQ(v.Write(L"w.txt"), 0);
  EXPECT_EQ(wider.Write("e.txt"), 0);
  EXPECT_EQ(read_file("n.txt"), "a.dat\ntwo words\nc.dat\n");
  EXPECT_EQ(read_file("w.txt"), "a.dat\ntwo words\nc.dat\n");
  // An unassigned string still takes up its line, so two of them give two bare newlines and the
  // line number keeps matching the index.
  EXPECT_EQ(read_file("e.txt"), "\n\n");

  string_Vects list;
  // Write puts no count in front, so its file is read as a list with one field per line. The line
  // "two words" is dropped because its first word is "two", which lacks the extension; the other
  // two lines stay.
  EXPECT_EQ(list.ReadList(1, "n.txt", ".dat"), 0);
  EXPECT_EQ(text_of(list), "a.dat|c.dat");
  list.dispose();
  v.dispose();
  wider.dispose();
}

// Read takes the first line as the count, so a file made by Write, which begins with a string,
// ends the process with status 1. A missing file ends it with 255 in the narrow form, whereas the
// wide form returns -1 and lets the caller go on.
TEST(StringVectDeathTest, ReadOfAWriteFileReportsTheCorruptCount) {
  ScratchDir dir;
  files_test::share_dir(dir);
  write_file("names.txt", "a.dat\nb.dat\n");
  string_Vect v;
  // EXPECT_EXIT runs its statement in a child process, so the directory is entered there, and the
  // comma operator makes sure that happens before the read. The empty pattern accepts whatever is
  // printed.
  EXPECT_EXIT((files_test::enter_shared_dir(), v.Read("names.txt")), ExitedWithCode(1), "");
  EXPECT_EXIT((files_test::enter_shared_dir(), v.Read("missing.txt")), ExitedWithCode(255), "Error \\[missing.txt\\]");
}

TEST(StringVect, WriteOnlyAndWriteWithoutMakeReadFiles) {
  ScratchDir dir;
  string_Vect v = vect_of({"first line", "second, with comma", "third"});
  // The index counts from 0, so 1 picks the second string. Unlike Write, these writers put a count
  // line first, 1 for the chosen string and 2 for the remaining ones, and that line is what lets
  // Read take the files back below.
  EXPECT_EQ(v.WriteOnly("only.txt", 1), 0);
  EXPECT_EQ(v.WriteWithout(L"without.txt", 1), 0);
  EXPECT_EQ(v.WriteOnly(L"past.txt", 7), 0);  // an index past the end: an empty string
  EXPECT_EQ(read_file("only.txt"), "1\nsecond, with comma\n");
  EXPECT_EQ(read_file("without.txt"), "2\nfirst line\nthird\n");
  EXPECT_EQ(read_file("past.txt"), "1\n\n");

  string_Vect r;
  EXPECT_EQ(r.Read("only.txt"), 0);
  EXPECT_EQ(text_of(r), "second, with comma");
  r.dispose();
  EXPECT_EQ(r.Read(L"without.txt"), 0);
  EXPECT_EQ(text_of(r), "first line|third");
  r.dispose();
  v.dispose();
}

TEST(StringVect, ReadStopsAtTheEndOfInputAndSkipsComments) {
  ScratchDir dir;
  struct Case {
    const char* file;
    const char* expected;
  };
  // The expected texts also fix the final num: a count of 3 over two lines must leave 2, not a
  // third unassigned string, which would show as <e>. In the second case the comment after the
  // count is ignored, the blank and comment lines do not use up the count, and leading blanks are
  // dropped, yet a '#' further along a string line belongs to the string.
  const Case cases[] = {
      {"3\nalpha\nbeta\n", "alpha|beta"},  // only the strings that are there
      {"# header\n2 # count\n\n# comment\n  lead\nx # kept\n", "lead|x # kept"},
      {"2\r\none\r\ntwo\r\n", "one|two"},
      {"-4\nnever\n", ""},  // a negative count reads as none
      {"0\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    write_file("r.txt", c.file);
    string_Vect v;
    EXPECT_EQ(v.Read("r.txt"), 0);
    EXPECT_EQ(text_of(v), c.expected);
    v.dispose();
    EXPECT_EQ(v.Read(L"r.txt"), 0);
    EXPECT_EQ(text_of(v), c.expected);
    v.dispose();
  }
}

TEST(StringVect, WideReadTakesUtf16WithAByteOrderMarkAsThe8BitFormTakesBytes) {
  ScratchDir dir;
  const char16_t* text = u"# made by hand\n3\nalpha beta\n  gamma\n\n";
  // The byte order mark is part of the encoded text here, and the 8-bit copy below is written
  // without one. Both files promise 3 strings but hold 2, since the blank last line does not
  // count.
  write_file("u16.txt", utf16le(std::u16string(u"\ufeff") + text));
  std::string bytes;
  // Dropping the high byte loses nothing, because the sample text is plain ASCII.
  for (const char16_t* p = text; *p != 0; ++p) bytes += static_cast<char>(*p);
  write_file("u8.txt", bytes);
  string_Vect wide_read;
  string_Vect narrow_read;
  EXPECT_EQ(wide_read.Read(L"u16.txt"), 0);
  EXPECT_EQ(narrow_read.Read("u8.txt"), 0);
  EXPECT_EQ(text_of(wide_read), "alpha beta|gamma");
  EXPECT_EQ(text_of(narrow_read), text_of(wide_read));
  wide_read.dispose();
  narrow_read.dispose();

  // Units beyond a byte survive in the wide form.
  write_file("k.txt", utf16le(u"\ufeff1\n\u3042\u00e9\n"));
  EXPECT_EQ(wide_read.Read(L"k.txt"), 0);
  // An ASSERT, because the next check dereferences vec[0] and must not run on an empty vector.
  ASSERT_EQ(wide_read.num, 1u);
  EXPECT_EQ(std::wstring(wide_read.vec[0].vec), (std::wstring{0x3042, 0xE9}));
  wide_read.dispose();
}

TEST(StringVect, AWideReadOfAMissingFileLeavesTheVectorAsItWas) {
  ScratchDir dir;
  string_Vect v = vect_of({"kept"});
  ConsoleCapture console;
  CaptureStderr();
  EXPECT_EQ(v.Read(L"missing.txt"), -1);
  EXPECT_EQ(v.ReadWords(L"missing.txt"), -1);
  GetCapturedStderr();
  // Two failed calls, two messages. The table reads further down come after this check, so their
  // messages are not compared.
  EXPECT_EQ(console.text(), "\tfile_open_t can't open [missing.txt]\n\tfile_open_t can't open [missing.txt]\n");
  EXPECT_EQ(text_of(v), "kept");
  string_Vects t;
  EXPECT_EQ(t.Read(L"missing.txt"), -1);
  EXPECT_EQ(t.ReadList(2, L"missing.txt", L".dat"), -1);
  // The table was never filled, so its row pointer has to be null still, and there is nothing to
  // dispose of.
  EXPECT_EQ(t.row, nullptr);
  v.dispose();
}

TEST(StringVect, ReadWordsTakesQuotedWordsAndStopsEarly) {
  ScratchDir dir;
  struct Case {
    const char* file;
    const char* expected;
  };
  // The count here is of words, not lines: the first case collects 4 words from two lines, with
  // the quoted "b c" as one of them. A comma separates words just as a space does. In the last
  // case the empty word ends the reading, so z is not taken although the count is 3.
  const Case cases[] = {
      {"4\na \"b c\" d\ne\n", "a|b c|d|e"},
      {"3\nx,y\n", "x|y"},
      {"3\nx \"\" z\n", "x|"},  // an empty word is kept and ends the reading
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    write_file("w.txt", c.file);
    string_Vect v;
    EXPECT_EQ(v.ReadWords("w.txt"), 0);
    EXPECT_EQ(text_of(v), c.expected);
    v.dispose();
    EXPECT_EQ(v.ReadWords(L"w.txt"), 0);
    EXPECT_EQ(text_of(v), c.expected);
    v.dispose();
  }
}

TEST(StringVect, PutAsciiWritesTheHeaderTheSizeAndTheStrings) {
  ScratchDir dir;
  // The value goes into the shared parameters rather than into the vector, and PutAscii lists
  // those parameters in the header it writes ahead of the strings.
  set_param("rate", "8000");
  string_Vect v = vect_of({"a", "b c"});
  EXPECT_EQ(v.PutAscii(L"out/p.txt"), 0);
  const std::string text = read_file("out/p.txt");
  const std::string tail = "# -config\t config.dat\n# -rate\t 8000\n#[2]\na\nb c\n";
  // Guards the subtraction in the next check: with a text shorter than the tail, the unsigned
  // difference would wrap round. Just the two ends of the file are compared, the tail in full and
  // the first four characters.
  ASSERT_GT(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_EQ(text.substr(0, 4), "#\t\t:");
  v.dispose();
}

// A path whose folder is a file: the open fails and no directory can be made.
TEST(StringVect, AWriterThatCannotOpenSaysSoAndWritesNothing) {
  ScratchDir dir;
  write_file("plain", "x");
  string_Vect v = vect_of({"a"});
  {
    CaptureStdout();
    CaptureStderr();
    EXPECT_EQ(v.Write("plain/out.txt"), -1);
    EXPECT_EQ(v.WriteOnly("plain/out.txt", 0), -1);
    GetCapturedStderr();
    // WriteOnly reports itself under the name Write, so the same message is expected twice.
    EXPECT_EQ(GetCapturedStdout(),
              "\t\tstring_Vect::Write[plain/out.txt] cannot open.\n"
              "\t\tstring_Vect::Write[plain/out.txt] cannot open.\n");
  }
  {
    // The wide writers report through the console and not through stdout, which has to stay empty
    // here. WriteWithout also uses the name Write, while PutAscii gives its own.
    ConsoleCapture console;
    CaptureStdout();
    EXPECT_EQ(v.WriteWithout(L"plain/out.txt", 0), -1);
    EXPECT_EQ(v.PutAscii(L"plain/out.txt"), -1);
    EXPECT_EQ(GetCapturedStdout(), "");
    const std::string text = console.text();
    EXPECT_NE(text.find("\t\tstring_Vect::Write[plain/out.txt] cannot open.\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\t\tstring_Vect::PutAscii[plain/out.txt] cannot open.\n"), std::string::npos) << text;
  }
  v.dispose();
}

// On Linux /dev/full can be opened, but data written to it fails for lack of space. This reaches
// the failure after the open, which an unusable path cannot do, and the writers must still notice
// it and return -1.
TEST(StringVect, WritersReportAFullDevice) {
  string_Vect v = vect_of({"a", "b"});
  struct Case {
    const char* writer;
    // A plain function pointer lets one loop drive all the writers. The lambdas pick the narrow or
    // the wide overload by the type of the path literal.
    int (*write)(string_Vect&);
    const char* report;
  };
  // The narrow report has two spaces after "Error" and the wide one has a single space; the
  // comparison is exact, so the difference matters.
  const char* narrow = "\tError  [/dev/full]::[write failed]\n";
  const char* wide = "\tError [/dev/full]::[write failed]\n";
  const Case cases[] = {
      {"Write", [](string_Vect& s) { return s.Write("/dev/full"); }, narrow},
      {"Write_t", [](string_Vect& s) { return s.Write(L"/dev/full"); }, wide},
      {"WriteWithout", [](string_Vect& s) { return s.WriteWithout("/dev/full", 0); }, narrow},
      {"WriteWithout_t", [](string_Vect& s) { return s.WriteWithout(L"/dev/full", 0); }, wide},
      {"WriteOnly", [](string_Vect& s) { return s.WriteOnly("/dev/full", 1); }, narrow},
      {"WriteOnly_t", [](string_Vect& s) { return s.WriteOnly(L"/dev/full", 1); }, wide},
      {"PutAscii", [](string_Vect& s) { return s.PutAscii(L"/dev/full"); }, wide},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writer);
    CaptureStderr();
    EXPECT_EQ(c.write(v), -1);
    EXPECT_EQ(GetCapturedStderr(), c.report);
  }
  v.dispose();
}

TEST(StringVect, WideFilesRoundTripEveryKindOfText) {
  ScratchDir dir;
  const auto& samples = vectkit_test::text_samples();
  string_Vect v;
  v.alloc(static_cast<std::uint32_t>(samples.size()));
  std::string bytes;
  // One pass prepares three things for each sample: the wide string to write, the bytes expected
  // for it in the file, and a real file of that name, so that a name read back can be looked up on
  // disk.
  for (std::uint32_t i = 0; i < v.num; ++i) {
    v.vec[i].assign(samples[i].units.c_str());
    bytes += samples[i].bytes + "\n";
    write_file(samples[i].bytes, "data");
  }
  ASSERT_EQ(v.Write(L"w.txt"), 0);
  EXPECT_EQ(read_file("w.txt"), bytes);
  // Write leaves out the count that Read and ReadWords need, so a second file is made with the
  // count in front of the same bytes.
  write_file("c.txt", std::to_string(v.num) + "\n" + bytes);

  using Reader = int (*)(string_Vect&);
  // A sample has to come through ReadWords as a single word and through ReadList with an extension
  // that starts with ".txt". A new sample that breaks either rule makes the count checks below
  // fail.
  const std::pair<const char*, Reader> kReaders[] = {
      {"Read", [](string_Vect& r) { return r.Read(L"c.txt"); }},
      {"ReadWords", [](string_Vect& r) { return r.ReadWords(L"c.txt"); }},
  };
  for (const auto& [name, read] : kReaders) {
    SCOPED_TRACE(name);
    string_Vect r;
    EXPECT_EQ(read(r), 0);
    ASSERT_EQ(r.num, v.num);
    for (std::uint32_t i = 0; i < r.num; ++i) {
      SCOPED_TRACE(samples[i].kind);
      EXPECT_EQ(std::wstring(r.vec[i].vec), samples[i].units);
      EXPECT_EQ(file_exists_t(r.vec[i].vec), 1);  // and the name read opens
    }
    r.dispose();
  }
  string_Vects t;
  EXPECT_EQ(t.ReadList(1, L"w.txt", L".txt"), 0);
  ASSERT_EQ(t.cols, v.num);
  for (std::uint32_t i = 0; i < t.cols; ++i) EXPECT_EQ(std::wstring(t.row[0].vec[i].vec), samples[i].units);
  t.dispose();
  v.dispose();
}

// ---------------------------------------------------------------------------
// Tables

TEST(StringVects, ReadTakesOneEntryPerLineWithOneWordPerRow) {
  ScratchDir dir;
  write_file("t.txt", "2 # entries\n3 # rows\na b c\n\"d d\" e\n");
  string_Vects t;
  EXPECT_EQ(t.Read("t.txt"), 0);
  EXPECT_EQ(t.cols, 2u);
  EXPECT_EQ(t.rows, 3u);
  // Each line of the file fills a column from top to bottom: "a b c" gives the first string of
  // rows 0, 1 and 2. The second line has two words for three rows, so its last cell stays
  // unassigned and shows as <e>, unlike ReadList, where a missing field becomes an empty string.
  EXPECT_EQ(text_of(t), "a|d d / b|e / c|<e>");
  t.dispose();
  EXPECT_EQ(t.Read(L"t.txt"), 0);
  EXPECT_EQ(text_of(t), "a|d d / b|e / c|<e>");
  t.dispose();
}

TEST(StringVects, ReadListKeepsTheLinesWhoseFirstWordHasTheExtension) {
  ScratchDir dir;
  struct Case {
    const char* file;
    std::uint32_t fields;
    const char* expected;
  };
  // The last '.' of the first field decides: "d.dir/x" has the extension ".dir/x" even though the
  // dot is in the folder part, and "a.data" passes because ".data" begins with ".dat".
  const Case cases[] = {
      {"a.dat 1\nb.txt 2\nc.dat 3\n", 2, "a.dat|c.dat / 1|3"},
      {"# list\n\n  a.data x\nnodot\nb.dat\n", 2, "a.data|b.dat / x|"},  // a prefix test; a missing field is empty
      {"a.dat, 1,  2\n", 3, "a.dat / 1 / 2"},                            // any run of separators between fields
      {"\"my file.dat\" 5\n", 2, "my file.dat / 5"},                     // a quoted first field is the text in quotes
      {"d.dir/x 1\n", 1, ""},                                            // the last '.' starts the extension
      {"a.DAT 1\n", 1, ""},                                              // compared exactly
      {"a.dat 1\n", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    write_file("l.txt", c.file);
    string_Vects t;
    EXPECT_EQ(t.ReadList(c.fields, "l.txt", ".dat"), 0);
    // The number of rows follows the requested fields even when no line matches; the text alone
    // would not show that, being "" in either case.
    EXPECT_EQ(t.rows, c.fields);
    EXPECT_EQ(text_of(t), c.expected);
    t.dispose();
    EXPECT_EQ(t.ReadList(c.fields, L"l.txt", L".dat"), 0);
    EXPECT_EQ(text_of(t), c.expected);
    t.dispose();
  }
}

TEST(StringVects, ReadListTakesFirstFieldsOfAnyLength) {
  ScratchDir dir;
  // The first field is 3004 characters long and has to come back whole, with the field after it
  // still found.
  const std::string name = std::string(3000, 'n') + ".dat";
  write_file("l.txt", name + " v\n");
  string_Vects t;
  EXPECT_EQ(t.ReadList(2, "l.txt", ".dat"), 0);
  ASSERT_EQ(t.cols, 1u);
  EXPECT_EQ(text_of(t), name + " / v");
  t.dispose();
}

// A pipe cannot be rewound, so a reader that counted the lines first and then started over would
// find nothing left on its second pass.
TEST(StringVects, ReadListReadsAPipeInOnePass) {
  ScratchDir dir;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string text = "a.dat 1\nb.txt 2\nc.dat 3\n";
  // The 24 bytes fit in the pipe's buffer, so this write finishes before anyone reads.
  ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  // Closing the write end is what lets the reader see the end of input; with it open, the read
  // would wait for more.
  close(fds[1]);
  // This path names the read end by its descriptor number, so fds[0] has to stay open until
  // ReadList is done.
  const std::string path = "/dev/fd/" + std::to_string(fds[0]);
  string_Vects t;
  EXPECT_EQ(t.ReadList(2, path.c_str(), ".dat"), 0);
  EXPECT_EQ(text_of(t), "a.dat|c.dat / 1|3");
  t.dispose();
  close(fds[0]);
}

// A count says how many strings to read at most; the file says how many there
// are. Each of these files is a few bytes, and none may cost more than it holds.
TEST(StringVect, CountsFarBeyondTheFileTakeOnlyTheStringsThatAreThere) {
  ScratchDir dir;
  write_file("n.txt", "2000000000\nx\n");
  write_file("u.txt", utf16le(u"\ufeff2000000000\nx\n"));
  struct Reader {
    const char* name;
    int (*read)(string_Vect&);
  };
  const Reader kReaders[] = {
      {"Read", [](string_Vect& v) { return v.Read("n.txt"); }},
      {"Read_t", [](string_Vect& v) { return v.Read(L"n.txt"); }},
      {"Read_t UTF-16", [](string_Vect& v) { return v.Read(L"u.txt"); }},
      {"ReadWords", [](string_Vect& v) { return v.ReadWords("n.txt"); }},
      {"ReadWords_t", [](string_Vect& v) { return v.ReadWords(L"n.txt"); }},
  };
  for (const Reader& r : kReaders) {
    SCOPED_TRACE(r.name);
    string_Vect v;
    EXPECT_EQ(r.read(v), 0);
    EXPECT_EQ(text_of(v), "x");
    v.dispose();
  }

  struct Table {
    const char* file;
    std::uint32_t cols, rows;
    const char* expected;
  };
  // Both numbers in the header are limits, and the shape comes from the words found. In the second
  // case three words at 2 per entry make 2 columns, the last one short. In the third the single
  // entry promises 2000000000 rows but holds two words, so 2 rows remain. With 0 rows there is
  // nothing to store, and the columns fall to 0 as well.
  const Table kTables[] = {
      {"2000000000\n2000000000\nx\n", 1, 1, "x"},
      {"2000000000\n2\nx y\nz\n", 2, 2, "x|z / y|<e>"},  // entries begun, the last one short
      {"1\n2000000000\nx y\n", 1, 2, "x / y"},           // not one entry whole: the words read
      {"2000000000\n0\nx\n", 0, 0, ""},
  };
  for (const Table& c : kTables) {
    SCOPED_TRACE(c.file);
    write_file("t.txt", c.file);
    string_Vects t;
    EXPECT_EQ(t.Read("t.txt"), 0);
    EXPECT_EQ(t.cols, c.cols);
    EXPECT_EQ(t.rows, c.rows);
    EXPECT_EQ(text_of(t), c.expected);
    t.dispose();
    EXPECT_EQ(t.Read(L"t.txt"), 0);
    EXPECT_EQ(text_of(t), c.expected);
    t.dispose();
  }
}

// ---------------------------------------------------------------------------
// The command line

TEST(StringVect, SetFromArgsTakesTheWordsOfTheCommandLine) {
  const char* argv[] = {"tool", "a.wav", "-test", "3", "b.wav", nullptr};
  string_Vect v;
  // The first word, the program's name, is left out, and "-test 3" goes to the parameters instead
  // of the vector. The count of 5 does not include the closing null pointer.
  v.SetFromArgs(5, argv);
  EXPECT_EQ(text_of(v), "a.wav|b.wav");
  EXPECT_EQ(get_param_int("test"), 3);
  v.dispose();

  const wchar_t* wargv[] = {L"tool", L"c.wav", nullptr};
  v.SetFromArgs(2, wargv);
  EXPECT_EQ(text_of(v), "c.wav");
  // "4" is taken as the value of -test, so no word is left over for the vector.
  const wchar_t* none[] = {L"tool", L"-test", L"4", nullptr};
  v.SetFromArgs(3, none);
  EXPECT_EQ(text_of(v), "c.wav");  // no words: left as it was
  v.dispose();
}

}  // namespace
