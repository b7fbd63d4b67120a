/*
 * Writes parameters out as configuration files, narrow and wide, reads them back and compares both
 * the parameter table and the exact lines on disk. The global table is what the tests have in
 * common: they set values, write, overwrite the table with other text, then read, so a value that
 * comes back must have come from the file. Several counts rely on the table starting with three
 * entries, "list", "test" and "config", and on new names joining in the order they are set. Calls
 * that end the process run as death tests in a child, which can show its state to the parent only
 * through standard error, the exit status and the offset of the shared standard input.
 */
#include "vectkit/params/config_file.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/files_test_util.h"
#include "platform/console.h"
#include "support/test_support.h"
#include "support/text_samples.h"
#include "vectkit/diag/error_msg.h"
#include "vectkit/params/param_table.h"

using namespace vectkit;

namespace {

using testing::ExitedWithCode;
using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;
using vectkit_test::ConsoleCapture;
using vectkit_test::read_file;
using vectkit_test::ScratchDir;
using vectkit_test::write_file;

using vectkit_test::wide;
// Widens one char to one unit without decoding, so it is right only for ASCII text, which is all
// the names and values in the table below hold.
std::wstring widened(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// The lines of a text, each without its line feed.
std::vector<std::string> lines_of(const std::string& text) {
  // Empty lines are kept and a CR stays in its line: "a\n\nb" gives "a", "" and "b", while "a\n"
  // gives just "a". The exact line counts in the tests depend on this.
  std::vector<std::string> out;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

// Values that test the writers' quoting: each must read back as it was written.
struct Value {
  const char* name;
  const char* value;
};
const Value kValues[] = {
    {"plain", "abc.dat"},      // as it is
    {"blank", "two words"},    // quoted: a blank separates terms
    {"tabbed", "a\tb"},        // quoted
    {"comma", "1,2,3"},        // quoted
    {"empty", ""},             // quoted: nothing would be no term at all
    {"inner_quote", "5\"in"},  // a '"' inside a value with no separator
    {"dash", "-x"},            // looks like an option, read as a value
    {"path", "out\\run/a.b"},  // backslashes and slashes are data
};

void set_values() {
  for (const Value& v : kValues) set_param(v.name, v.value);
}

// Run between a write and a read. Without it the old values would still be in the table, and a
// reader that did nothing would pass.
void clobber_values() {
  for (const Value& v : kValues) set_param(v.name, "clobbered");
  set_param("config", "clobbered");
}

// The config value is passed in because it differs by writer: whole-file writers store it, so it
// comes back, while the put test does not write it and finds it still "clobbered".
void expect_values(const char* config) {
  for (const Value& v : kValues) {
    SCOPED_TRACE(v.name);
    EXPECT_STREQ(get_param_str(v.name), v.value);
    // The value is fetched in both widths, since a reader that updated just one of them would pass
    // a check of the other.
    EXPECT_EQ(wide(get_param_str_t(widened(v.name).c_str())), widened(v.value));
  }
  EXPECT_STREQ(get_param_str("config"), config);
}

// ---------------------------------------------------------------------------
// Round trips

TEST(ConfigFile, TheWideWriterRoundTripsEveryParameterFromIndexTwo) {
  ScratchDir dir;
  // The wide writer takes no file name: it writes to the file this parameter names.
  set_param("config", "run.cfg");
  set_values();
  // The file is written while "test" is 9 and read after it is set to 0. Had the writer included
  // it, the read would bring the 9 back.
  set_param("test", "9");
  ASSERT_EQ(write_config_t(L"first comment", L"second comment"), 0);
  clobber_values();
  set_param("test", "0");
  EXPECT_EQ(read_config_t(L"run.cfg"), 0);
  expect_values("run.cfg");
  EXPECT_STREQ(get_param_str("test"), "0");  // "list" and "test" are not written

  const std::vector<std::string> lines = lines_of(read_file("run.cfg"));
  ASSERT_EQ(lines.size(), 3u + 1u + std::size(kValues));
  EXPECT_EQ(lines[0], "# first comment");
  EXPECT_EQ(lines[1], "#\t\tsecond comment");
  // The date and time differ from run to run, so this line is compared by shape and not by text.
  EXPECT_TRUE(vectkit_test::has_shape(lines[2], "#\t\t: Aaa Aaa 99 99:99:99 9999")) << lines[2];
  EXPECT_EQ(lines[3], "-config\t \"run.cfg\"");
  EXPECT_EQ(lines[4], "-plain\t \"abc.dat\"");
  EXPECT_EQ(lines[5], "-blank\t \"two words\"");
  EXPECT_EQ(lines[8], "-empty\t \"\"");
  EXPECT_EQ(lines[9], "-inner_quote\t 5\"in");  // in quotes its '"' would end the value
}

// A line end written into the file would start a line that the reader takes for
// settings of its own, or for a malformed pair that ends the process.
TEST(ConfigFile, LineEndsInCommentsNamesAndValuesAreWrittenAsBlanks) {
  ScratchDir dir;
  set_param("config", "w.cfg");
  // Written as it is, this value would put "-dim 7" at the start of a line, and reading the file
  // would add a parameter "dim".
  set_param("note", "a\n-dim 7");
  // The narrow writer is given its file name, so n.cfg is written here although config names
  // w.cfg, the file the wide writer uses on the next line.
  ASSERT_EQ(write_config("n.cfg", "x\n-injected 7"), 0);
  ASSERT_EQ(write_config_t(L"one\n-injected 8", L"two\rthree"), 0);
  set_param("note", "clobbered");
  for (const char* file : {"n.cfg", "w.cfg"}) {
    SCOPED_TRACE(file);
    read_config(file);
    EXPECT_EQ(get_param_index("injected"), -1);
    EXPECT_EQ(get_param_index("dim"), -1);
    EXPECT_STREQ(get_param_str("note"), "a -dim 7");
    EXPECT_EQ(lines_of(read_file(file)).size(), 3u + 2u);  // the comments, config and note
  }
  EXPECT_EQ(lines_of(read_file("n.cfg"))[1], "# x -injected 7");
  // The line count cannot show a CR that got through, as lines_of splits at line feeds alone; this
  // comparison does.
  EXPECT_EQ(lines_of(read_file("w.cfg"))[1], "#\t\ttwo three");
}

// A value longer than a term is cut, and the rest of it is never read as
// settings.
TEST(ConfigFile, AnOverLongQuotedValueSetsOnlyItsOwnParameter) {
  ScratchDir dir;
  // The "-dim 7" is inside the quotes but past the cut. A reader that went on from the cut would
  // take it for a pair; the next line must still be read as one.
  write_file("long.cfg", "-note \"" + std::string(4096, 'x') + " -dim 7\"\n-test 3\n");
  CaptureStderr();
  read_config("long.cfg");
  GetCapturedStderr();  // the table's own report of a value cut to its size
  const std::string note = get_param_str("note");
  // The note must be a non-empty run of x, with no length fixed, so the test does not depend on
  // the exact size at which a value is cut.
  EXPECT_FALSE(note.empty());
  EXPECT_EQ(note.find_first_not_of('x'), std::string::npos) << note.substr(note.size() - 8);
  EXPECT_EQ(get_param_index("dim"), -1);
  EXPECT_EQ(get_param_int("test"), 3);
}

TEST(ConfigFile, TheWideFileRoundTripsEveryKindOfText) {
  ScratchDir dir;
  set_param("config", "run.cfg");
  for (const auto& sample : vectkit_test::text_samples()) {
    SCOPED_TRACE(sample.kind);
    set_param_t(L"note", sample.units.c_str());
    ASSERT_EQ(write_config_t(L"c", sample.units.c_str()), 0);
    const std::vector<std::string> lines = lines_of(read_file("run.cfg"));
    // Three comment lines, config and note. The same sample serves as comment and as value, so
    // both ways of writing text are checked against its expected bytes.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "#\t\t" + sample.bytes);
    EXPECT_EQ(lines[4], "-note\t \"" + sample.bytes + "\"");
    set_param_t(L"note", L"clobbered");
    EXPECT_EQ(read_config_t(L"run.cfg"), 0);
    EXPECT_EQ(wide(get_param_str_t(L"note")), sample.units);
  }
}

TEST(ConfigFile, TheNarrowWriterQuotesOnlyWhatNeedsIt) {
  ScratchDir dir;
  set_param("config", "run.cfg");
  set_values();
  ASSERT_EQ(write_config("narrow.cfg", "the comment"), 0);
  clobber_values();
  // The file read is narrow.cfg, but config comes back as run.cfg: the writer stores the
  // parameter's value, not the name of the file it is writing.
  read_config("narrow.cfg");
  expect_values("run.cfg");

  const std::vector<std::string> lines = lines_of(read_file("narrow.cfg"));
  ASSERT_EQ(lines.size(), 3u + 1u + std::size(kValues));
  EXPECT_EQ(lines[0], "# narrow.cfg");
  EXPECT_EQ(lines[1], "# the comment");
  EXPECT_TRUE(vectkit_test::has_shape(lines[2], "#\t\t: Aaa Aaa 99 99:99:99 9999")) << lines[2];
  // Here plain words stay bare, where the wide writer puts quotes around even "run.cfg" and
  // "abc.dat".
  const char* expected[] = {"-config\t run.cfg",    "-plain\t abc.dat",   "-blank\t \"two words\"",
                            "-tabbed\t \"a\tb\"",   "-comma\t \"1,2,3\"", "-empty\t \"\"",
                            "-inner_quote\t 5\"in", "-dash\t -x",         "-path\t out\\run/a.b"};
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(lines[3 + i], expected[i]);
}

TEST(ConfigFile, PutsAppendOneLineEachAndReadBack) {
  ScratchDir dir;
  set_param("config", "put.cfg");
  set_values();
  for (const Value& v : kValues) EXPECT_EQ(put_config_param(v.name), 0);
  for (const Value& v : kValues) EXPECT_EQ(put_config_param_t(widened(v.name).c_str()), 0);
  const std::vector<std::string> lines = lines_of(read_file("put.cfg"));
  ASSERT_EQ(lines.size(), 2 * std::size(kValues));
  EXPECT_EQ(lines[0], "-plain\tabc.dat");
  EXPECT_EQ(lines[1], "-blank\t\"two words\"");
  EXPECT_EQ(lines[4], "-empty\t\"\"");
  EXPECT_EQ(lines[8], "-plain\t\"abc.dat\"");
  EXPECT_EQ(lines[13], "-inner_quote\t5\"in");
  clobber_values();
  // The name is given outright because config itself has just been clobbered. Each parameter
  // occurs twice in the file, with the same value in both forms.
  read_config("put.cfg");
  expect_values("clobbered");
}

TEST(ConfigFile, PutOfAnUnknownNameWritesNothing) {
  ScratchDir dir;
  set_param("config", "put.cfg");
  CaptureStderr();
  // An unknown name is reported but still returns 0, so the result alone does not tell a caller
  // that nothing was written.
  EXPECT_EQ(put_config_param("nope"), 0);
  EXPECT_EQ(put_config_param_t(L""), 0);
  EXPECT_EQ(GetCapturedStderr(), "Unknown int parameter [nope] cannot put\nUnknown int parameter [] cannot put\n");
  EXPECT_FALSE(vectkit_test::path_exists("put.cfg"));
}

// ---------------------------------------------------------------------------
// Reading

TEST(ConfigFile, ReadersAddUnknownNamesInBothWidthsAndSkipComments) {
  ScratchDir dir;
  write_file("c.cfg", "# comment line\n-rate 8000 # trailing\r\n-test,\"a b\"\r\n\n-mode\tfast\r\n");
  read_config("c.cfg");
  // The three starting entries plus "rate" and "mode"; "test" was there already and is only given
  // a new value.
  EXPECT_EQ(param_count, 5);
  EXPECT_STREQ(get_param_str("rate"), "8000");  // terms end at the CR: values stay clean
  EXPECT_EQ(wide(get_param_str_t(L"rate")), L"8000");
  EXPECT_STREQ(get_param_str("test"), "a b");
  EXPECT_EQ(wide(get_param_str_t(L"mode")), L"fast");

  set_param("rate", "0");
  write_file("w.cfg", "-rate 16000\r\n");
  EXPECT_EQ(read_config_t(L"w.cfg"), 0);
  EXPECT_EQ(get_param_int("rate"), 16000);
}

TEST(ConfigFile, EmptyCommentOnlyAndMissingFilesChangeNothing) {
  ScratchDir dir;
  write_file("empty.cfg", "");
  write_file("comments.cfg", "# nothing\n   # here -test 5\n");
  // The toolkit's console stream is separate from standard output, so it needs a capture of its
  // own to show that the readers stay silent.
  ConsoleCapture console;
  CaptureStdout();
  CaptureStderr();
  read_config("empty.cfg");
  read_config("comments.cfg");
  read_config("missing.cfg");
  EXPECT_EQ(read_config_t(L"comments.cfg"), 0);
  EXPECT_EQ(read_config_t(L"missing.cfg"), 0);
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_EQ(GetCapturedStdout(), "");
  EXPECT_EQ(console.text(), "");
  EXPECT_EQ(param_count, 3);
  EXPECT_STREQ(get_param_str("test"), "0");
  EXPECT_FALSE(vectkit_test::path_exists("missing.cfg"));
}

TEST(ConfigFile, ReadsFilesOfMoreThanAThousandTerms) {
  ScratchDir dir;
  std::string text;
  // 800 pairs are 1600 terms, and they all set one name, so the table does not grow.
  for (int i = 0; i < 800; ++i) text += "-test " + std::to_string(i) + "\n";
  write_file("long.cfg", text);
  read_config("long.cfg");
  EXPECT_EQ(get_param_int("test"), 799);  // the last pair wins
  EXPECT_EQ(param_count, 3);
}

TEST(ConfigFile, NewNamesPastTheTableAreRefusedAndTheReaderReturns) {
  ScratchDir dir;
  std::string text;
  for (int i = 0; i < 300; ++i) text += "-p" + std::to_string(i) + " v" + std::to_string(i) + "\n";
  text += "-test 5\n";  // an existing name after the refusals is still set
  write_file("many.cfg", text);
  CaptureStderr();
  read_config("many.cfg");
  const std::string err = GetCapturedStderr();
  EXPECT_EQ(param_count, kParamMax);
  // With three entries in place, p0 to p252 bring the count to 256, which is the limit the test
  // expects, and p253 is the first name refused.
  EXPECT_STREQ(get_param_str("p252"), "v252");
  EXPECT_EQ(get_param_index("p253"), -1);
  EXPECT_NE(err.find("[p253]::[parameter table full, not set]"), std::string::npos) << err;
  EXPECT_NE(err.find("[p299]::[parameter table full, not set]"), std::string::npos) << err;
  EXPECT_EQ(get_param_int("test"), 5);
}

TEST(ConfigFile, LoadConfigReadsTheFileNamedByConfig) {
  ScratchDir dir;
  write_file("named.cfg", "-test 3\n");
  set_param("config", "named.cfg");
  load_config();
  EXPECT_EQ(get_param_int("test"), 3);
}

// In a death test's child: the values applied before the exit are shown on
// standard error as the process ends, for the parent's pattern.
void show_test_at_exit() {
  // Index 1 is the entry of "test". The handler runs during exit, so its text comes after the
  // reader's own report, which is the order the patterns expect.
  std::atexit([] { std::fprintf(stderr, "<test=%s>", param_value[1]); });
}

TEST(ConfigFileDeathTest, AMalformedFileEndsWithStatusOneAfterTheGoodPairs) {
  ScratchDir dir;
  files_test::share_dir(dir);
  write_file("no_value.cfg", "-test 4\n-config\n");
  // "stray" stands where a name is due and has no dash. The pair before it has been applied by
  // then, hence the 6 in the pattern.
  write_file("no_option.cfg", "-test 6 stray -config x\n");
  EXPECT_EXIT((files_test::enter_shared_dir(), show_test_at_exit(), read_config("no_value.cfg")), ExitedWithCode(1),
              "^Bad config file, parameter data \\[config:\\]\\.\n<test=4>$");
  EXPECT_EXIT((files_test::enter_shared_dir(), show_test_at_exit(), read_config_t(L"no_value.cfg")), ExitedWithCode(1),
              "^Bad config file, parameter data \\[config:\\]\\.\n<test=4>$");
  EXPECT_EXIT((files_test::enter_shared_dir(), show_test_at_exit(), read_config("no_option.cfg")), ExitedWithCode(1),
              "^Bad config file, parameter name\\[stray\\]\\.\n<test=6>$");
  // The narrow writer's old form of a value with a blank, unquoted, is such a file.
  write_file("old.cfg", "-config\t two words\n");
  // "two" is taken as the value of config, which leaves "words" in the place of a name.
  EXPECT_EXIT((files_test::enter_shared_dir(), read_config_t(L"old.cfg")), ExitedWithCode(1),
              "parameter name\\[words\\]");
}

TEST(ConfigFileDeathTest, ARequiredFileThatIsMissingEndsWith255AfterTheTwoLines) {
  ScratchDir dir;
  files_test::share_dir(dir);
  prog_name[0] = '\0';
  // Runs in the child. A death test matches standard error alone, so standard output and the
  // console stream are both sent there. The two program names differ so that the patterns show
  // which one each width prints.
  auto to_stderr = [] {
    files_test::enter_shared_dir();
    std::snprintf(prog_name, sizeof prog_name, "tool");
    std::wcscpy(prog_name_t, L"wtool");
    dup2(STDERR_FILENO, STDOUT_FILENO);
    vectkit::internal::set_console_stream(stderr);
  };
  EXPECT_EXIT(
      (to_stderr(), require_config("gone.cfg")), ExitedWithCode(255),
      "^\t\t\\[gone.cfg\\] がありません．\n\t\t\\[tool\\] と同じフォルダに\\[gone.cfg\\] を置いてください．\n$");
  EXPECT_EXIT(
      (to_stderr(), require_config_t(L"gone.cfg")), ExitedWithCode(255),
      "^\t\t\\[gone.cfg\\] がありません．\n\t\t\\[wtool\\] と同じフォルダに\\[gone.cfg\\] を置いてください．\n$");
  EXPECT_FALSE(vectkit_test::path_exists("gone.cfg"));

  // The child inherits this standard input and shares its file offset, so the parent can tell
  // afterwards how many bytes the child read.
  vectkit_test::feed_stdin("keys");
  EXPECT_EXIT(
      {
        // Unbuffered, so the child's reads move the shared file offset one byte each.
        std::setvbuf(stdin, nullptr, _IONBF, 0);
        to_stderr();
        require_config("gone.cfg");
      },
      ExitedWithCode(255), "がありません");
  EXPECT_EQ(vectkit_test::stdin_offset(), 1);  // one key awaited

  // Unattended, the lines and the exit are the same and no key is taken.
  vectkit_test::feed_stdin("keys");
  EXPECT_EXIT(
      {
        std::setvbuf(stdin, nullptr, _IONBF, 0);
        to_stderr();
        vectkit::set_key_wait(false);
        require_config("gone.cfg");
      },
      ExitedWithCode(255), "がありません");
  EXPECT_EQ(vectkit_test::stdin_offset(), 0);
}

TEST(ConfigFile, ARequiredFileThatExistsIsRead) {
  ScratchDir dir;
  write_file("here.cfg", "-test 2\n");
  require_config("here.cfg");
  EXPECT_EQ(get_param_int("test"), 2);
  // A different value from the first read, so the 8 can only come from the wide call.
  write_file("here.cfg", "-test 8\n");
  require_config_t(L"here.cfg");
  EXPECT_EQ(get_param_int("test"), 8);
}

// ---------------------------------------------------------------------------
// Failed writes

TEST(ConfigFile, WritersReportAFullDevice) {
  // This device can be opened but refuses the data with "no space left". Output this short
  // normally sits in the stream's buffer, so the error may not appear until the flush or close.
  set_param("config", "/dev/full");
  // The narrow reporter's unnamed line has two blanks after "Error", the wide one's one.
  const char* narrow = "\tError  [/dev/full]::[write failed]\n";
  const char* wide_line = "\tError [/dev/full]::[write failed]\n";
  struct Case {
    const char* writer;
    // Lambdas without captures convert to this plain pointer, which lets writers with different
    // parameters share one loop.
    int (*write)();
    const char* report;
  };
  const Case cases[] = {
      {"write_config", [] { return write_config("/dev/full", "c"); }, narrow},
      {"write_config_t", [] { return write_config_t(L"a", L"b"); }, wide_line},
      {"put_config_param", [] { return put_config_param("test"); }, narrow},
      {"put_config_param_t", [] { return put_config_param_t(L"test"); }, wide_line},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writer);
    CaptureStderr();
    EXPECT_EQ(c.write(), -1);
    // The whole text is compared, so a second report of the same failure would fail the test too.
    EXPECT_EQ(GetCapturedStderr(), c.report);
  }
}

}  // namespace
