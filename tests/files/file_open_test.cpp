/*
 * Drives the narrow and wide open calls against a real scratch directory and compares the returned
 * stream, the folders left behind, the reports and the keys consumed. A narrow r or rb that fails
 * ends the process, so those cases run in a child; the other failures come back as null. Calls
 * that go through the directory walk create missing folders on the way to the file, and the
 * working directory has to stay where it was. Keys are queued and output is captured before the
 * call, because reporting and waiting happen inside it.
 */
#include "vectkit/files/file_open.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "files_test_util.h"
#include "platform/wide_stream.h"
#include "support/test_support.h"

using namespace vectkit;

using files_test::dirs_here;
using vectkit_test::ConsoleCapture;
using vectkit_test::current_dir;
using vectkit_test::feed_stdin;
using vectkit_test::read_file;
using vectkit_test::ScratchDir;
using vectkit_test::stdin_unread;

TEST(FileOpen, MissingInputEndsTheProcessAndCreatesNothing) {
  ScratchDir dir;
  files_test::share_dir(dir);
  for (const char* mode : {"r", "rb"}) {
    SCOPED_TRACE(mode);
    EXPECT_EXIT(
        {
          files_test::enter_shared_dir();
          file_open("out/in.txt", mode);
        },
        testing::ExitedWithCode(255), "^\tError \\[out/in.txt\\]\n$");
    // The parent looks at the directory the child worked in: a narrow read must not leave "out"
    // behind, whereas the wide read further down does make its folders.
    EXPECT_EQ(dirs_here(), "");
  }
}

TEST(FileOpen, DirectoryIsNoInputFile) {
  ScratchDir dir;
  files_test::share_dir(dir);
  ASSERT_EQ(std::system("mkdir adir"), 0);
  // On Linux fopen in a read mode succeeds on a directory, so a null check on its result alone
  // would not catch this case.
  for (const char* mode : {"r", "rb"}) {
    SCOPED_TRACE(mode);
    EXPECT_EXIT(
        {
          files_test::enter_shared_dir();
          file_open("adir", mode);
        },
        testing::ExitedWithCode(255), "^\tError \\[adir\\]\n$");
  }
}

TEST(FileOpen, WritersGetTheirDirectoriesMade) {
  ScratchDir dir;
  struct Case {
    const char* name;
    const char* mode;
  };
  const Case kCases[] = {
      {"out/a/b/result.txt", "w"},
      {"log/run.txt", "a"},
      {"bin/x.dat", "wb"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::FILE* f = file_open(c.name, c.mode);
    ASSERT_NE(f, nullptr);
    std::fputs("x", f);
    std::fclose(f);
    EXPECT_EQ(read_file(c.name), "x");
    EXPECT_EQ(current_dir(), dir.path());
  }
  // The cases share one scratch directory, so this is the sum of the three walks: folders only,
  // parents included, sorted and joined by bars.
  EXPECT_EQ(dirs_here(), "bin|log|out|out/a|out/a/b");
}

TEST(FileOpen, ModesOtherThanRAndRbTakeTheWalk) {
  ScratchDir dir;
  feed_stdin("123");
  testing::internal::CaptureStderr();
  // r+ needs an existing file, so the open still fails once the walk has made "u"; the caller gets
  // null instead of the exit that r would cause.
  std::FILE* f = file_open("u/missing.txt", "r+");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\tError  [u/missing.txt]::[can't open write.]\n");
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(dirs_here(), "u");
  EXPECT_EQ(stdin_unread(), 1);  // the report's wait and one more
}

TEST(FileOpen, FailedRetryIsReportedAndTheDirectoryKept) {
  ScratchDir dir;
  // A plain file holds the name the walk needs for its folder, so making the folder fails first
  // and the open after it. Of four keys three are taken, one more than in the r+ case, which has
  // no mkdir report.
  vectkit_test::write_file("out", "a file where a folder should be");
  feed_stdin("abcd");
  testing::internal::CaptureStderr();
  std::FILE* f = file_open("out/x.txt", "w");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\tError [mkdir]\n\tError  [out/x.txt]::[can't open write.]\n");
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(stdin_unread(), 1);
  EXPECT_EQ(current_dir(), dir.path());
}

TEST(FileOpen, ParentStepReturnsToTheStartingDirectory) {
  ScratchDir dir;
  ASSERT_EQ(std::system("mkdir sub"), 0);
  ASSERT_EQ(chdir("sub"), 0);
  // The walk has to climb out of "sub" and make "made" beside it; the absolute paths below show
  // both where the file went and that the caller is still in "sub".
  std::FILE* f = file_open("../made/f.txt", "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(current_dir(), dir.path() + "/sub");
  EXPECT_TRUE(vectkit_test::path_exists(dir.path() + "/made/f.txt"));
}

TEST(FileOpen, OverlongNameIsWalkedCutAndReported) {
  ScratchDir dir;
  // 1200 characters are also far beyond the 255 bytes that common file systems allow for one name,
  // so the final open fails as well. Both reports must carry the full name, not the cut one.
  const std::string name = "a/" + std::string(1200, 'b') + "/f.txt";
  testing::internal::CaptureStderr();
  std::FILE* f = file_open(name.c_str(), "w");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\tError  [" + name +
                                                        "]::[name too long for the directory walk, cut.]\n" +
                                                        "\tError  [" + name + "]::[can't open write.]\n");
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(dirs_here(), "a");  // the cut component is the walk's file name: not made
}

TEST(FileOpen, BackslashesSeparateInBothWidths) {
  struct Case {
    const char* name;  // widened for the wide open
    bool wide;
    const char* file;  // where the text must land
  };
  const Case kCases[] = {
      {"wout\\sub\\f.txt", false, "wout/sub/f.txt"},
      {"wout\\sub\\f.txt", true, "wout/sub/f.txt"},
      {"mix/a\\c.txt", false, "mix/a/c.txt"},
      {"mix\\a/c.txt", true, "mix/a/c.txt"},
      {"res\\v.txt", true, "res/v.txt"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.name << (c.wide ? " (wide)" : ""));
    // Each case needs a fresh directory: the first two rows name the same file, and leftovers of
    // the narrow one would hide a failure of the wide one.
    ScratchDir dir;
    const std::string name = c.name;
    const std::wstring wide(name.begin(), name.end());
    std::FILE* f = c.wide ? file_open_t(wide.c_str(), L"w") : file_open(name.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("x", f);
    std::fclose(f);
    EXPECT_EQ(read_file(c.file), "x");
    // The same name reads it back, and no entry made holds a backslash.
    std::FILE* r = c.wide ? file_open_t(wide.c_str(), L"r") : file_open(name.c_str(), "r");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::fgetc(r), 'x');
    std::fclose(r);
    // A backslash is an ordinary file name character on POSIX, so an unconverted name would open
    // without error as one oddly named entry; only a listing reveals it.
    for (const auto& e : std::filesystem::recursive_directory_iterator(".")) {
      EXPECT_EQ(e.path().string().find('\\'), std::string::npos) << e.path();
    }
    EXPECT_EQ(current_dir(), dir.path());
  }
}

TEST(FileOpen, ALeadingSeparatorOfEitherKindOpensFromTheRoot) {
  ScratchDir dir;
  files_test::ContainedRoot root;
  std::FILE* n = file_open("\\top\\n.txt", "w");
  ASSERT_NE(n, nullptr);
  std::fclose(n);
  std::FILE* w = file_open_t(L"\\rootdir\\w.txt", L"w");
  ASSERT_NE(w, nullptr);
  std::fclose(w);
  // Both files appear under the root and, as the next check shows, nothing in the scratch
  // directory: the leading separator is neither dropped nor kept as part of a name.
  EXPECT_EQ(root.contents(), "rootdir|rootdir/w.txt|top|top/n.txt");
  EXPECT_EQ(dirs_here(), "");
  EXPECT_EQ(current_dir(), dir.path());
}

TEST(FileOpen, SeparatorsAfterACutStayInsideThePath) {
  ScratchDir dir;
  files_test::ContainedRoot root;
  // Once "out" is cut off, the rest begins with a second separator. Taken as a path of its own,
  // "\tmp/n.txt" would lead to the root, so the root must stay empty.
  std::FILE* n = file_open("out/\\tmp/n.txt", "w");
  ASSERT_NE(n, nullptr);
  std::fclose(n);
  std::FILE* w = file_open_t(L"out\\/tmp\\x\\w.txt", L"w");
  ASSERT_NE(w, nullptr);
  std::fclose(w);
  EXPECT_TRUE(vectkit_test::path_exists("out/tmp/n.txt"));
  EXPECT_TRUE(vectkit_test::path_exists("out/tmp/x/w.txt"));
  EXPECT_EQ(root.contents(), "");
  EXPECT_EQ(current_dir(), dir.path());
}

TEST(FileOpenT, MissingInputLeavesItsDirectoriesAndGivesNull) {
  ScratchDir dir;
  ConsoleCapture console;
  feed_stdin("xy");
  // The wide read goes through the walk before it gives up, so its folders remain, and failure
  // returns null after one key wait.
  std::FILE* f = file_open_t(L"out/new/data.txt", L"r");
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(console.text(), "\tfile_open_t can't open [out/new/data.txt]\n");
  EXPECT_EQ(dirs_here(), "out|out/new");
  EXPECT_EQ(stdin_unread(), 1);
}

TEST(FileOpenT, DirectoryOrUnicodeNameIsReportedAsTheConsoleShowsIt) {
  ScratchDir dir;
  ASSERT_EQ(std::system("mkdir adir"), 0);
  ConsoleCapture console;
  feed_stdin("xy");
  EXPECT_EQ(file_open_t(L"adir", L"rb"), nullptr);
  // The console is UTF-8: real characters arrive whole, widened bytes as the bytes.
  const wchar_t name[] = {0x30C7, L'/', wchar_t(0xFFE9), L'.', L'r', 0};  // デ/<byte E9>.r
  // 0x30C7 is printed as its three UTF-8 bytes E3 83 87, while 0xFFE9, the byte E9 with its sign
  // extended to 16 bits, goes out as the single byte E9.
  EXPECT_EQ(file_open_t(name, L"r"), nullptr);
  EXPECT_EQ(console.text(),
            "\tfile_open_t can't open [adir]\n"
            "\tfile_open_t can't open [\xE3\x83\x87/\xE9.r]\n");
  EXPECT_EQ(stdin_unread(), 0);
}

TEST(FileOpenT, BinaryModesGiveWideBinaryStreams) {
  ScratchDir dir;
  std::FILE* b = file_open_t(L"w/u.bin", L"wb");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(vectkit::internal::wide_binary(b));
  // A binary wide stream stores a character as two bytes, low byte first, so 0xFEFF must read back
  // as FF FE.
  vectkit::internal::wide_putc(wchar_t(0xFEFF), b);
  std::fclose(b);
  EXPECT_EQ(read_file("w/u.bin"), "\xFF\xFE");
  EXPECT_EQ(dirs_here(), "w");

  std::FILE* t = file_open_t(L"t.txt", L"w");
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(vectkit::internal::wide_binary(t));
  std::fclose(t);
}

TEST(FileOpenT, WidenedNamesReachTheNarrowFileAndOthersAreUtf8) {
  ScratchDir dir;
  std::FILE* n = file_open("caf\xE9.txt", "w");
  ASSERT_NE(n, nullptr);
  std::fputs("narrow", n);
  std::fclose(n);
  const wchar_t widened[] = {L'c', L'a', L'f', wchar_t(0xFFE9), L'.', L't', L'x', L't', 0};
  std::FILE* w = file_open_t(widened, L"r");
  ASSERT_NE(w, nullptr);
  // Eight zeroed bytes and a read of six leave a terminator behind "narrow" for the string
  // comparison.
  char buf[8] = {};
  EXPECT_EQ(std::fread(buf, 1, 6, w), 6u);
  EXPECT_STREQ(buf, "narrow");
  std::fclose(w);

  const wchar_t unicode[] = {0x30C7, 0x30FC, 0x30BF, L'/', L'x', 0};  // データ/x
  std::FILE* u = file_open_t(unicode, L"w");
  ASSERT_NE(u, nullptr);
  std::fclose(u);
  EXPECT_TRUE(vectkit_test::path_exists("\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF/x"));
}

// The wide walk reports a cut name as the narrow one does, through the wide
// reporter (one blank after "Error"), then the failed open on the console.
TEST(FileOpenT, OverlongNameIsWalkedCutAndReported) {
  ScratchDir dir;
  const std::string name = "a/" + std::string(1200, 'b') + "/f.txt";
  const std::wstring wide_name(name.begin(), name.end());
  ConsoleCapture console;
  feed_stdin("xy");
  testing::internal::CaptureStderr();
  std::FILE* f = file_open_t(wide_name.c_str(), L"w");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\tError [" + name + "]::[name too long for the directory walk, cut.]\n");
  EXPECT_EQ(console.text(), "\tfile_open_t can't open [" + name + "]\n");
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(dirs_here(), "a");   // the cut component is the walk's file name: not made
  EXPECT_EQ(stdin_unread(), 0);  // one key for the report, one for the failed open
}

TEST(FileOpenT, FailedRetryIsPrintedOnTheConsole) {
  ScratchDir dir;
  vectkit_test::write_file("out", "file");
  ConsoleCapture console;
  testing::internal::CaptureStderr();
  std::FILE* f = file_open_t(L"out/x.txt", L"w");
  // The two failures go to different places: the folder report to stderr, the failed open to the
  // console.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\tError [mkdir_t]\n");
  EXPECT_EQ(console.text(), "\tfile_open_t can't open [out/x.txt]\n");
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(current_dir(), dir.path());
}

// The walk builds folders from descriptors of its own, so threads that open files
// in new nested folders at once do not move one another's starting point.
TEST(FileOpen, ThreadsMakingNestedFoldersAtOnceAllSucceed) {
  ScratchDir dir;
  constexpr int kThreads = 8;
  constexpr int kFiles = 25;
  std::atomic<int> failed{0};
  std::vector<std::thread> threads;
  testing::internal::CaptureStderr();
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value, because the loop goes on changing t while the thread
    // runs.
    threads.emplace_back([t, &failed] {
      for (int i = 0; i < kFiles; ++i) {
        // The wide walk cuts at backslashes first; each width takes its own.
        const std::string sep = t % 2 == 0 ? "/" : "\\";
        const std::string name = "all" + sep + "t" + std::to_string(t) + sep + "n" + std::to_string(i) + sep + "a" +
                                 sep + "b" + sep + "f.txt";
        const std::wstring wide(name.begin(), name.end());
        std::FILE* f = t % 2 == 0 ? file_open(name.c_str(), "w") : file_open_t(wide.c_str(), L"w");
        if (f == nullptr) {
          ++failed;
          continue;
        }
        // Each file holds its own name as it was passed, so a file that landed in another thread's
        // folder is found out by its content.
        std::fputs(name.c_str(), f);
        // The text is still buffered until here, so a failed write may show only in the result of
        // the close.
        if (std::fclose(f) != 0) ++failed;
      }
    });
  }
  for (auto& th : threads) th.join();
  // Every thread makes "all" when it finds it missing; the losers are not reported.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(failed.load(), 0);
  EXPECT_EQ(current_dir(), dir.path());
  std::string expected = "all";
  for (int t = 0; t < kThreads; ++t) {
    const std::string top = "all/t" + std::to_string(t);
    std::vector<std::string> dirs = {top};
    for (int i = 0; i < kFiles; ++i) {
      const std::string n = top + "/n" + std::to_string(i);
      dirs.insert(dirs.end(), {n, n + "/a", n + "/a/b"});
      std::string written = n + "/a/b/f.txt";
      // Odd threads wrote names with backslashes: thread 1 stores "all\t1\n0\a\b\f.txt" in
      // all/t1/n0/a/b/f.txt.
      if (t % 2 == 1) std::replace(written.begin(), written.end(), '/', '\\');
      EXPECT_EQ(read_file(n + "/a/b/f.txt"), written);
    }
    // Text order puts n10 before n2, so the numbers' order will not do. Sorting within one thread
    // is enough, since t0 to t7 already follow in text order; that holds only while kThreads is at
    // most 10. The full list has 1 + 8 * (1 + 25 * 3) = 609 folders.
    std::sort(dirs.begin(), dirs.end());
    for (const auto& d : dirs) expected += "|" + d;
  }
  EXPECT_EQ(dirs_here(), expected);
}
