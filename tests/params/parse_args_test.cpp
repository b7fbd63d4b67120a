#include "vectkit/params/parse_args.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/files_test_util.h"
#include "platform/console.h"
#include "support/test_support.h"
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

// A command line as a C runtime hands it over: argc elements and a null after them.
template <typename Char>
class Args {
 public:
  // The strings are all in place before any c_str() is taken, because growing text_ afterwards
  // could move them and leave ptrs_ dangling. The null is added last, where a parser expects the
  // end.
  Args(std::initializer_list<std::basic_string<Char>> elements) : text_(elements) {
    for (const auto& e : text_) ptrs_.push_back(e.c_str());
    ptrs_.push_back(nullptr);
  }
  // Counts text_ and not ptrs_, so the closing null is left out.
  int argc() const { return static_cast<int>(text_.size()); }
  // The array and its strings belong to this object, so it must outlive every pointer a parser
  // returns into them.
  const Char* const* argv() const { return ptrs_.data(); }

 private:
  // Owns the characters that ptrs_ points into; it must not change after construction.
  std::vector<std::basic_string<Char>> text_;
  std::vector<const Char*> ptrs_;
};
using NArgs = Args<char>;
using WArgs = Args<wchar_t>;

using vectkit_test::wide;

// The words of a string_Vect joined by '|', narrowed (the tests use ASCII).
std::string words_of(const string_Vect* v) {
  // Null and an empty list give different text, so a test can tell which one a parser returned.
  if (v == nullptr) return "<null>";
  std::string out;
  for (std::uint32_t i = 0; i < v->num; ++i) {
    if (i > 0) out += '|';
    for (const wchar_t* p = v->vec[i].c_str(); *p != 0; ++p) out += static_cast<char>(*p);
  }
  return out;
}
std::string words_of(const str_list* l) {
  if (l == nullptr) return "<null>";
  std::string out;
  for (std::uint32_t i = 0; i < l->num; ++i) out += (i > 0 ? "|" : "") + std::string(l->vec[i]);
  return out;
}
std::string words_of(const str_list_t* l) {
  if (l == nullptr) return "<null>";
  std::string out;
  for (std::uint32_t i = 0; i < l->num; ++i) {
    if (i > 0) out += '|';
    for (const wchar_t* p = l->vec[i]; *p != 0; ++p) out += static_cast<char>(*p);
  }
  return out;
}

// Accepts null because the parsers return null when there are no words. dispose() has to run
// before the delete, while the object still exists.
void release(string_Vect* v) {
  if (v == nullptr) return;
  v->dispose();
  delete v;
}
// The array is freed through the list's own pointer and count, so this must come before the list
// itself is deleted.
void release(str_list* l) {
  if (l == nullptr) return;
  str_list_free(l->vec, l->num);
  delete l;
}
void release(str_list_t* l) {
  if (l == nullptr) return;
  str_list_free_t(l->vec, l->num);
  delete l;
}

// In a death test's child: standard output and the console go to standard error,
// where EXPECT_EXIT looks for its pattern.
void everything_to_stderr() {
  // Text already buffered is written to the old target first; after dup2 it would come out on
  // standard error and mix with the output under test.
  std::fflush(stdout);
  dup2(STDERR_FILENO, STDOUT_FILENO);
  // The console is a stream of its own, so redirecting the descriptor of standard output is not
  // relied on to move it.
  vectkit::internal::set_console_stream(stderr);
}

// ---------------------------------------------------------------------------
// Help

TEST(ParseArgsDeathTest, EveryHelpWordPrintsTheUsageAndExitsZero) {
  for (const char* word : {"?", "H", "h", "help", "HELP"}) {
    SCOPED_TRACE(word);
    // The help word is acted on before the option behind it, which has no value.
    const NArgs a{"tool", word, "-test"};
    // The words are plain ASCII, so building the wide string from the char range widens each one
    // correctly.
    const WArgs w{L"tool", std::wstring(word, word + std::char_traits<char>::length(word))};
    // The comma expression redirects the streams inside the child before the parser runs, so the
    // parent keeps its own. The pattern may match anywhere in the child's output.
    EXPECT_EXIT((everything_to_stderr(), parse_args(a.argc(), a.argv())), ExitedWithCode(0),
                "  tool -list 1       : List Parameters\n");
    EXPECT_EXIT((everything_to_stderr(), parse_args_list(a.argc(), a.argv())), ExitedWithCode(0), "List Parameters");
    EXPECT_EXIT((everything_to_stderr(), parse_opts(a.argc(), a.argv())), ExitedWithCode(0), "List Parameters");
    EXPECT_EXIT((everything_to_stderr(), parse_args_t(w.argc(), w.argv())), ExitedWithCode(0),
                "  tool -param value  : Set Parameters\n");
    EXPECT_EXIT((everything_to_stderr(), parse_args_list_t(w.argc(), w.argv())), ExitedWithCode(0), "Set Parameters");
    EXPECT_EXIT((everything_to_stderr(), parse_opts_t(w.argc(), w.argv())), ExitedWithCode(0), "Set Parameters");
  }
}

TEST(ParseArgsDeathTest, ASlashAsksForHelpOnlyInTheLeadingOptionParsers) {
  const NArgs a{"tool", "/x"};
  const WArgs w{L"tool", L"/x"};
  // The count forms take an address. Each death test runs in a child with its own copy, so these
  // stay 2 in the parent.
  int argc = a.argc();
  int argc_t = w.argc();
  EXPECT_EXIT((everything_to_stderr(), parse_opts(a.argc(), a.argv())), ExitedWithCode(0), "List Parameters");
  EXPECT_EXIT((everything_to_stderr(), parse_opts_argc(&argc, a.argv())), ExitedWithCode(0), "List Parameters");
  EXPECT_EXIT((everything_to_stderr(), parse_opts_t(w.argc(), w.argv())), ExitedWithCode(0), "List Parameters");
  EXPECT_EXIT((everything_to_stderr(), parse_opts_argc_t(&argc_t, w.argv())), ExitedWithCode(0), "List Parameters");

  // The whole-line parsers have no special case for the slash and return the element as a word.
  string_Vect* v = parse_args(a.argc(), a.argv());
  EXPECT_EQ(words_of(v), "/x");
  release(v);
  str_list_t* l = parse_args_list_t(w.argc(), w.argv());
  EXPECT_EQ(words_of(l), "/x");
  release(l);
}

TEST(ParseArgs, AHelpWordAfterTheFirstElementIsAWord) {
  const NArgs a{"tool", "in.txt", "help", "?"};
  str_list* l = parse_args_list(a.argc(), a.argv());
  EXPECT_EQ(words_of(l), "in.txt|help|?");
  release(l);
}

TEST(ParseArgs, UsageTextListsEveryParameterFromIndexOne) {
  // Shows that the usage text is built from the present table, including entries added at run
  // time.
  set_param("rate", "8000");
  CaptureStdout();
  print_usage("tool");
  EXPECT_EQ(GetCapturedStdout(),
            "  tool -list 1       : List Parameters\n"
            "  tool -param value  : Set Parameters\n"
            "    Parameters[Default Value]:\n"
            "\ttest\t[0]\n"
            "\tconfig\t[config.dat]\n"
            "\trate\t[8000]\n");
  ConsoleCapture console;
  // The wide form writes to the console, so it needs the other capture.
  print_usage_t(L"tool");
  print_usage_t(nullptr);  // a null name prints as empty, never "(null)"
  // In the null-name part, the two leading blanks and the one after the name run together into
  // three.
  EXPECT_EQ(console.text(),
            "  tool -list 1       : List Parameters\n"
            "  tool -param value  : Set Parameters\n"
            "    Parameters[Default Value]:\n"
            "\ttest\t[0]\n"
            "\tconfig\t[config.dat]\n"
            "\trate\t[8000]\n"
            "   -list 1       : List Parameters\n"
            "   -param value  : Set Parameters\n"
            "    Parameters[Default Value]:\n"
            "\ttest\t[0]\n"
            "\tconfig\t[config.dat]\n"
            "\trate\t[8000]\n");
}

// ---------------------------------------------------------------------------
// Options and words

TEST(ParseArgs, OptionPairsSetBothWidthsAndTheWordsComeBackInOrder) {
  // Words and options are mixed on purpose: "-test" takes "5" and "-config" takes "-x", which
  // leaves the three file names in their order.
  const NArgs a{"tool", "a.wav", "-test", "5", "b.wav", "-config", "-x", "c.wav"};
  CaptureStdout();
  string_Vect* v = parse_args(a.argc(), a.argv());
  EXPECT_EQ(GetCapturedStdout(), "");
  EXPECT_EQ(words_of(v), "a.wav|b.wav|c.wav");
  release(v);
  EXPECT_STREQ(param_value[1], "5");
  EXPECT_EQ(wide(param_value_t[1]), L"5");
  // A value may itself begin with '-'.
  EXPECT_STREQ(param_value[2], "-x");
  EXPECT_EQ(wide(param_value_t[2]), L"-x");
  EXPECT_EQ(param_count, 3);  // options never add parameters
}

TEST(ParseArgs, EveryWholeLineParserGivesTheSameWords) {
  const NArgs a{"tool", "-test", "7", "one", "two"};
  const WArgs w{L"tool", L"-test", L"7", L"one", L"two"};
  // The four results are separate allocations, so each one is released on its own below.
  string_Vect* v = parse_args(a.argc(), a.argv());
  string_Vect* vt = parse_args_t(w.argc(), w.argv());
  str_list* l = parse_args_list(a.argc(), a.argv());
  str_list_t* lt = parse_args_list_t(w.argc(), w.argv());
  EXPECT_EQ(words_of(v), "one|two");
  EXPECT_EQ(words_of(vt), "one|two");
  EXPECT_EQ(words_of(l), "one|two");
  EXPECT_EQ(words_of(lt), "one|two");
  EXPECT_EQ(get_param_int("test"), 7);
  release(v);
  release(vt);
  release(l);
  release(lt);
}

TEST(ParseArgs, NoWordsOrNoArgumentsGiveNull) {
  const NArgs only_options{"tool", "-test", "1"};
  const NArgs only_name{"tool"};
  const WArgs only_name_t{L"tool"};
  // The pair uses up all elements after the name, and a list with no words is returned as null,
  // not as an empty list.
  EXPECT_EQ(parse_args(only_options.argc(), only_options.argv()), nullptr);
  EXPECT_EQ(parse_args_list(only_options.argc(), only_options.argv()), nullptr);
  EXPECT_EQ(parse_args(only_name.argc(), only_name.argv()), nullptr);
  // With nothing after the name this is null, unlike a line whose options are all used up, where
  // the result points at the closing null element.
  EXPECT_EQ(parse_opts(only_name.argc(), only_name.argv()), nullptr);
  EXPECT_EQ(parse_args_list_t(only_name_t.argc(), only_name_t.argv()), nullptr);
  // In this case the count is left as it was: the program name is not subtracted.
  int argc = 1;
  EXPECT_EQ(parse_opts_argc_t(&argc, only_name_t.argv()), nullptr);
  EXPECT_EQ(argc, 1);
  EXPECT_STREQ(prog_name, "tool");  // the name is recorded before the count is looked at
}

// The message of an option with no value, where each parser writes it, and the
// key it waits for.
TEST(ParseArgs, AFinalOptionWithoutValueIsSetEmptyWithTheParsersMessage) {
  const NArgs a{"tool", "in", "-config"};
  const WArgs w{L"tool", L"in", L"-config"};
  const std::string message = "param[-config] dose not have value!!!n";
  struct Where {
    std::string out, err, console;
  };
  // Runs one parser with every output channel captured and returns what each received. The parser
  // is passed as a callable so that the narrow and wide forms share the same checks.
  auto run = [&](auto parse) {
    // A non-empty start value, so that the empty text found afterwards must have been written by
    // this run.
    set_param("config", "before");
    // Exactly one key is supplied: the parser has something to read, and zero unread characters
    // afterwards prove that it took it.
    vectkit_test::feed_stdin("k");
    Where where;
    ConsoleCapture console;
    CaptureStdout();
    CaptureStderr();
    parse();
    where.err = GetCapturedStderr();
    where.out = GetCapturedStdout();
    where.console = console.text();
    EXPECT_STREQ(param_value[2], "");
    EXPECT_EQ(wide(param_value_t[2]), L"");
    EXPECT_EQ(vectkit_test::stdin_unread(), 0);  // the key was taken
    return where;
  };
  // The line also holds the word "in", so a list comes back and has to be released.
  Where w1 = run([&] { release(parse_args(a.argc(), a.argv())); });
  EXPECT_EQ(w1.out, message);
  // Joining the two other channels checks both at once: the sum is empty only if each one is.
  EXPECT_EQ(w1.err + w1.console, "");
  Where w2 = run([&] { release(parse_args_list(a.argc(), a.argv())); });
  EXPECT_EQ(w2.err, message);
  EXPECT_EQ(w2.out + w2.console, "");
  Where w3 = run([&] { release(parse_args_t(w.argc(), w.argv())); });
  EXPECT_EQ(w3.console, message);
  EXPECT_EQ(w3.out + w3.err, "");
  Where w4 = run([&] { release(parse_args_list_t(w.argc(), w.argv())); });
  EXPECT_EQ(w4.console, message);
  EXPECT_EQ(w4.out + w4.err, "");
}

TEST(ParseArgsDeathTest, AnUnknownNameEndsTheProcessWith255) {
  // A negative number is an option named by its digits.
  const NArgs negative{"tool", "in", "-5"};
  const NArgs a{"tool", "-rate", "1"};
  const WArgs w{L"tool", L"-rate", L"1"};
  int argc = a.argc();
  int argc_t = w.argc();
  // Anchored at both ends, so the message must be all that the child writes to standard error. The
  // brackets are escaped because this is a regular expression.
  const char* pattern = "^Invalid parameter \\[-rate\\] \n$";
  EXPECT_EXIT(parse_args(negative.argc(), negative.argv()), ExitedWithCode(255), "^Invalid parameter \\[-5\\] \n$");
  EXPECT_EXIT(parse_args(a.argc(), a.argv()), ExitedWithCode(255), pattern);
  EXPECT_EXIT(parse_args_list(a.argc(), a.argv()), ExitedWithCode(255), pattern);
  EXPECT_EXIT(parse_opts(a.argc(), a.argv()), ExitedWithCode(255), pattern);
  // The address can be reused across these checks since only the child's copy of the count could
  // change.
  EXPECT_EXIT(parse_opts_argc(&argc, a.argv()), ExitedWithCode(255), pattern);
  EXPECT_EXIT(parse_args_t(w.argc(), w.argv()), ExitedWithCode(255), pattern);
  EXPECT_EXIT(parse_args_list_t(w.argc(), w.argv()), ExitedWithCode(255), pattern);
  EXPECT_EXIT(parse_opts_t(w.argc(), w.argv()), ExitedWithCode(255), pattern);
  EXPECT_EXIT(parse_opts_argc_t(&argc_t, w.argv()), ExitedWithCode(255), pattern);
  // The name is compared exactly: a capital letter makes another name.
  const NArgs capital{"tool", "-List", "1"};
  EXPECT_EXIT(parse_args(capital.argc(), capital.argv()), ExitedWithCode(255), "Invalid parameter \\[-List\\]");
}

TEST(ParseArgsDeathTest, TheUnknownNameExitTakesOneKeyFirst) {
  // Three characters are fed so that taking one key can be told apart from draining the input.
  vectkit_test::feed_stdin("xyz");
  const NArgs a{"tool", "-rate", "1"};
  EXPECT_EXIT(
      {
        // Unbuffered, so the child's reads move the shared file offset one byte each.
        std::setvbuf(stdin, nullptr, _IONBF, 0);
        parse_args(a.argc(), a.argv());
      },
      ExitedWithCode(255), "Invalid parameter");
  // The parent sees the child's read because both share one file offset. An offset of 1 means one
  // key was taken before the exit.
  EXPECT_EQ(vectkit_test::stdin_offset(), 1);  // the child read one character
}

// ---------------------------------------------------------------------------
// The parameter list

TEST(ParseArgs, ParseArgsListPrintsTheListNarrowThenWide) {
  // "-list 1" is an ordinary option pair: it sets the "list" parameter, which the parser looks at
  // after reading the line.
  const NArgs a{"tool", "-list", "1"};
  ConsoleCapture console;
  CaptureStdout();
  EXPECT_EQ(parse_args_list(a.argc(), a.argv()), nullptr);
  // The list leaves out index 0, "list" itself, and starts with "test".
  EXPECT_EQ(GetCapturedStdout(), "#-test[0]\n-config[config.dat]\n\n");
  EXPECT_EQ(console.text(), "#-test[0]\n-config[config.dat]\n\n");
}

TEST(ParseArgs, WhichParsersPrintTheList) {
  // Set directly in the table, so the parsers print the list even though their command line does
  // not ask for it.
  set_param("list", "1");
  const NArgs a{"tool", "w"};
  const WArgs w{L"tool", L"w"};
  const std::string list = "#-test[0]\n-config[config.dat]\n\n";
  struct Row {
    const char* parser;
    bool narrow, wide;
  };
  // Both captures are open for every row, so a list on the wrong stream fails the check as surely
  // as a missing one.
  auto check = [&](const Row& row, auto parse) {
    SCOPED_TRACE(row.parser);
    ConsoleCapture console;
    CaptureStdout();
    parse();
    EXPECT_EQ(GetCapturedStdout(), row.narrow ? list : "");
    EXPECT_EQ(console.text(), row.wide ? list : "");
  };
  // Two elements, the name and "w", to match the arrays above.
  int argc = 2;
  int argc_t = 2;
  check({"parse_args", false, false}, [&] { release(parse_args(a.argc(), a.argv())); });
  check({"parse_args_t", false, false}, [&] { release(parse_args_t(w.argc(), w.argv())); });
  check({"parse_args_list_t", false, false}, [&] { release(parse_args_list_t(w.argc(), w.argv())); });
  check({"parse_opts", true, true}, [&] { parse_opts(a.argc(), a.argv()); });
  check({"parse_opts_t", true, true}, [&] { parse_opts_t(w.argc(), w.argv()); });
  check({"parse_opts_argc", true, true}, [&] { parse_opts_argc(&argc, a.argv()); });
  // The only row with a single stream: this form prints the wide list and leaves standard output
  // empty.
  check({"parse_opts_argc_t", false, true}, [&] { parse_opts_argc_t(&argc_t, w.argv()); });
  // With "list" back at 0 the print function itself writes nothing, so callers need no check of
  // their own.
  set_param("list", "0");
  CaptureStdout();
  print_param_list();
  EXPECT_EQ(GetCapturedStdout(), "");
}

// ---------------------------------------------------------------------------
// Leading options

TEST(ParseOpts, StopsAtTheFirstWord) {
  const NArgs a{"program", "-test", "1", "a.txt", "-list", "1"};
  const char* const* rest = parse_opts(a.argc(), a.argv());
  // The name and one pair take up indexes 0 to 2. The result points into the caller's array, so
  // there is nothing to release.
  ASSERT_EQ(rest, a.argv() + 3);
  EXPECT_STREQ(rest[0], "a.txt");
  EXPECT_EQ(get_param_int("test"), 1);
  EXPECT_EQ(get_param_int("list"), 0);  // after the word: the caller's
}

TEST(ParseOpts, TheCountFormsReduceTheCount) {
  const NArgs a{"program", "-test", "1"};
  int argc = a.argc();
  const char* const* rest = parse_opts_argc(&argc, a.argv());
  // The name counts as used here: 3 elements less the name and one pair leave 0.
  EXPECT_EQ(argc, 0);
  ASSERT_EQ(rest, a.argv() + 3);
  // With all elements used, the result points at the closing null, so reading rest[0] is still
  // valid.
  EXPECT_EQ(rest[0], nullptr);

  const WArgs w{L"program", L"-test", L"2", L"x", L"y"};
  int argc_t = w.argc();
  const wchar_t* const* rest_t = parse_opts_argc_t(&argc_t, w.argv());
  // 5 elements less the name and the pair "-test 2" leave the two words.
  EXPECT_EQ(argc_t, 2);
  EXPECT_EQ(wide(rest_t[0]), L"x");
  EXPECT_EQ(get_param_int_t(L"test"), 2);
}

TEST(ParseOpts, AFinalOptionWithoutValueIsSetEmptySilently) {
  const NArgs a{"program", "-test", "3", "-config"};
  // No key is fed here, and both captures must stay empty: this parser skips the message that the
  // whole-line parsers give for the same input.
  CaptureStdout();
  CaptureStderr();
  const char* const* rest = parse_opts(a.argc(), a.argv());
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_EQ(GetCapturedStdout(), "");
  // argc is 4, so this is the closing null element and not one past it.
  EXPECT_EQ(rest, a.argv() + 4);
  EXPECT_STREQ(param_value[2], "");
  EXPECT_EQ(wide(param_value_t[2]), L"");
  EXPECT_EQ(get_param_int("test"), 3);
}

// ---------------------------------------------------------------------------
// Setters

TEST(ParseArgs, SettersAnswerByTheShapeOfTheElement) {
  const NArgs a{"tool", "word", "-test", "4", "-config"};
  const WArgs w{L"tool", L"word", L"-test", L"4", L"-config"};
  struct Case {
    int i, expected;
  };
  // A word at i gives -i, a full pair gives the index after it, i + 2, and an option with no value
  // gives -(i + 1). So 1 gives -1, 2 gives 4, 4 gives -5, and 3, the bare "4", gives -3.
  const Case cases[] = {{1, -1}, {2, 4}, {4, -5}, {3, -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.i);
    EXPECT_EQ(set_param_argv(c.i, a.argv(), '-'), c.expected);
    EXPECT_EQ(set_param_argv_t(c.i, w.argv(), L'-'), c.expected);
  }
  // Without an index the setter answers with the number of elements used, 2 for a pair. A final
  // option with no value gives -1, yet the parameter is still set to empty text.
  EXPECT_EQ(set_param_arg(a.argv() + 2, '-'), 2);
  EXPECT_EQ(set_param_arg_t(w.argv() + 4, L'-'), -1);
  EXPECT_EQ(get_param_int("test"), 4);
  EXPECT_STREQ(param_value[2], "");
  // The program names come from element 0 of the arrays given to the indexed setters; the pointer
  // forms never see that element.
  EXPECT_STREQ(prog_name, "tool");
  EXPECT_EQ(wide(prog_name_t), L"tool");
  // Another prefix character names the option the same way.
  const NArgs slash{"tool", "/test", "9"};
  // The pair starts at 1, so the next index is 3.
  EXPECT_EQ(set_param_argv(1, slash.argv(), '/'), 3);
  EXPECT_EQ(get_param_int("test"), 9);
}

TEST(ParseArgsDeathTest, SettersShowTheirPrefixInTheUnknownNameMessage) {
  const NArgs a{"tool", "+rate", "1"};
  // The plus sign is escaped because it is a repeat operator in the pattern.
  EXPECT_EXIT(set_param_argv(1, a.argv(), '+'), ExitedWithCode(255), "^Invalid parameter \\[\\+rate\\] \n$");
}

TEST(ParseArgs, ALongValueIsCutWithTheTablesReport) {
  const std::string value(1500, 'v');
  const NArgs a{"tool", "-config", value};
  CaptureStderr();
  // The long value is still used up as the option's value, so no words remain and the result is
  // null.
  EXPECT_EQ(parse_args(a.argc(), a.argv()), nullptr);
  // Searches for a part of the report only, since its full text belongs to the table's own tests.
  EXPECT_NE(GetCapturedStderr().find("cut to 1023"), std::string::npos);
  EXPECT_EQ(std::string(param_value[2]), value.substr(0, 1023));
  EXPECT_EQ(std::wstring(param_value_t[2]), std::wstring(1023, L'v'));
}

// ---------------------------------------------------------------------------
// The program name

TEST(ParseArgs, ProgramNamesAreCutAndOnlyTheParsersWidthIsSet) {
  const std::string long_name(2000, 'p');
  const NArgs a{long_name, "w"};
  release(parse_args(a.argc(), a.argv()));
  // The name is held to 1023 characters, the same limit as for table texts.
  EXPECT_EQ(std::string(prog_name), long_name.substr(0, 1023));
  // A narrow parser leaves the wide name untouched, still empty at this point.
  EXPECT_EQ(wide(prog_name_t), L"");

  const WArgs w{L"wide\u00e9", L"w"};
  release(parse_args_t(w.argc(), w.argv()));
  EXPECT_EQ(wide(prog_name_t), L"wide\u00e9");
  EXPECT_EQ(std::string(prog_name), long_name.substr(0, 1023));  // left as it was

  // Unlike parse_args_t, this parser also writes the narrow name, replacing the long one left from
  // above.
  release(parse_args_list_t(w.argc(), w.argv()));
  EXPECT_STREQ(prog_name, "wide\xe9");  // narrowed to the low byte
}

TEST(ParseArgs, WidenArgsWidensEachByteAsASignedChar) {
  const NArgs a{"tool", "caf\xe9", "-x"};
  // The result is a new array that the caller owns, with a null after the last element as in the
  // input.
  wchar_t** w = widen_args(a.argc(), a.argv());
  EXPECT_EQ(wide(w[0]), L"tool");
  // 0xE9 is -23 as a signed char, and its low 16 bits are 0xFFE9, the same rule as in the
  // parameter table.
  EXPECT_EQ(wide(w[1]), (std::wstring{L'c', L'a', L'f', static_cast<wchar_t>(0xFFE9)}));
  EXPECT_EQ(wide(w[2]), L"-x");
  EXPECT_EQ(w[3], nullptr);
  // The count covers the three strings and leaves out the closing null.
  str_list_free_t(w, static_cast<std::uint32_t>(a.argc()));
}

}  // namespace
