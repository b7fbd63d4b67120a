#include "vectkit/files/file_cashe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files_test_util.h"
#include "support/test_support.h"
#include "vectkit/files/file_close.h"

using namespace vectkit;

namespace {

using vectkit_test::read_file;
using vectkit_test::ScratchDir;
using vectkit_test::write_file;

// Writes the words through one File_Cashe and returns the bytes that reached the disk. The budget
// is in bytes and may differ from width times the word count, which lets a test cut or pad the
// file.
std::string write_words(const char* name, int width, const std::vector<int>& words, int budget) {
  File_Cashe fc;
  fc.alloc(width);
  fc.set_file_bytes_size(budget);
  fc.open_wb(name);
  for (int w : words) fc.put_word(w);
  fc.close();
  // The stream must be closed before the file is read back, since bytes may still sit in its
  // buffer until then.
  EXPECT_EQ(file_close(fc.fp, name), 0);
  return read_file(name);
}

std::vector<int> read_words(const char* name, int width, std::size_t n) {
  File_Cashe fc;
  fc.alloc(width);
  // A reader needs a budget as well; the size of the file makes fill() take in the whole of it.
  fc.set_file_bytes_size(static_cast<int>(read_file(name).size()));
  fc.open_rb(name);
  fc.fill();
  std::vector<int> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(fc.get_word());
  fc.close();
  std::fclose(fc.fp);
  return out;
}

TEST(FileCashe, EncodingsRoundTrip) {
  struct Case {
    int width;
    std::vector<int> words;
    std::string bytes;
  };
  // Widths 2 and 3 are two's complement with the low byte first: -2 in three bytes is FE FF FF.
  // Width 1 is stored with 128 added, so -128 becomes 00, 0 becomes 80 and 127 becomes FF.
  const Case kCases[] = {
      {2, {1, -1, -32768, 32767}, std::string("\x01\x00\xFF\xFF\x00\x80\xFF\x7F", 8)},
      {3, {-2, 8388607, -8388608, 0}, std::string("\xFE\xFF\xFF\xFF\xFF\x7F\x00\x00\x80\x00\x00\x00", 12)},
      {1, {0, 127, -128, -1}, std::string("\x80\xFF\x00\x7F", 4)},
  };
  ScratchDir dir;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.width);
    const int budget = c.width * static_cast<int>(c.words.size());
    EXPECT_EQ(write_words("w.bin", c.width, c.words, budget), c.bytes);
    EXPECT_EQ(read_words("w.bin", c.width, c.words.size()), c.words);
    std::FILE* fp = std::fopen("w.bin", "rb");
    ASSERT_NE(fp, nullptr);
    // The stand-alone reader must agree with the block reader, including taking the 128 off again
    // at width 1.
    for (int w : c.words) EXPECT_EQ(get_word(fp, c.width), w);
    std::fclose(fp);
  }
}

// The budget, not what was put, sets the length of the file; a block that held
// other bytes before must not leak them into the padding.
TEST(FileCashe, CloseWritesTheBudgetPaddedWithZeros) {
  ScratchDir dir;
  File_Cashe fc;
  fc.alloc(2);
  std::memset(fc.get_block(), 0xAA, static_cast<std::size_t>(fc.bytes_size));
  fc.set_file_bytes_size(8);
  fc.open_wb("pad.bin");
  fc.put_word(1);
  fc.close();
  EXPECT_EQ(file_close(fc.fp, "pad.bin"), 0);
  EXPECT_EQ(read_file("pad.bin"), std::string("\x01\x00\x00\x00\x00\x00\x00\x00", 8));
  // Three words need 6 bytes but the budget is 4, so the third word is dropped.
  EXPECT_EQ(write_words("cut.bin", 2, {1, 2, 3}, 4), std::string("\x01\x00\x02\x00", 4));

  // A flush before the block is full: the budget's bytes past the words are zeros.
  fc.alloc(3);
  std::memset(fc.get_block(), 0xAA, static_cast<std::size_t>(fc.bytes_size));
  fc.set_file_bytes_size(6);
  fc.open_wb("early.bin");
  fc.put_word(-1);
  // The whole budget goes out here: three bytes of the word and three zeros. The close() that
  // follows must add nothing more.
  fc.flush();
  fc.close();
  EXPECT_EQ(file_close(fc.fp, "early.bin"), 0);
  EXPECT_EQ(read_file("early.bin"), std::string("\xFF\xFF\xFF\x00\x00\x00", 6));
}

TEST(FileCashe, ReadingPastTheDataGivesZeros) {
  ScratchDir dir;
  write_file("short.bin", std::string("\x05\x00\x07", 3));
  File_Cashe fc;
  fc.alloc(2);
  std::memset(fc.get_block(), 0xAA, static_cast<std::size_t>(fc.bytes_size));
  // Of the three bytes, 05 00 make the first word and 07 is the low half of the second. Its
  // missing high byte must read as 0, not as the 0xAA left in the block.
  fc.set_file_bytes_size(10);  // more than the file holds: a short read
  fc.open_rb("short.bin");
  fc.fill();
  EXPECT_EQ(fc.get_word(), 5);
  EXPECT_EQ(fc.get_word(), 7);
  EXPECT_EQ(fc.get_word(), 0);
  fc.set_file_bytes_size(-5);  // a negative budget moves nothing
  fc.fill();
  EXPECT_EQ(fc.get_word(), 0);
  fc.close();
  std::fclose(fc.fp);
}

// One block is 2^24 words: a longer run crosses from one block to the next on
// writing (flush) and reading (fill).
TEST(FileCashe, RunsLongerThanOneBlock) {
  ScratchDir dir;
  const int n = (1 << 24) + 5;
  File_Cashe out;
  out.alloc(1);
  out.set_file_bytes_size(n);
  out.open_wb("long.bin");
  // The values run from -125 to 125, so they fit one signed byte. The period of 251 does not
  // divide the block length, so a block that was repeated or skipped would show up as wrong words.
  for (int i = 0; i < n; ++i) out.put_word(i % 251 - 125);
  out.close();
  ASSERT_EQ(file_close(out.fp, "long.bin"), 0);

  File_Cashe in;
  in.alloc(1);
  in.set_file_bytes_size(n);
  in.open_rb("long.bin");
  in.fill();
  int wrong = 0;
  for (int i = 0; i < n; ++i) wrong += in.get_word() != i % 251 - 125;
  EXPECT_EQ(wrong, 0);
  // The first fill takes 2^24 bytes off the budget and the second takes the last 5, leaving 0.
  EXPECT_EQ(in.get_file_bytes_size(), 0);
  in.close();
  std::fclose(in.fp);
}

// put_words must leave the file put_word leaves. A block cut down to a few bytes
// makes every run cross many block ends, at every offset in a word: the last
// row's block does not hold a whole number of words, so words straddle its end.
TEST(FileCashe, PutWordsWritesWhatPutWordWrites) {
  struct Case {
    int width;
    int block;   // bytes_size for the test, far below the real one
    int budget;  // file_bytes_size: below, at and past the bytes put
  };
  const Case kCases[] = {
      {1, 7, 64}, {2, 6, 64}, {3, 9, 66}, {1, 16, 40}, {2, 10, 30}, {3, 12, 120}, {3, 10, 66},
  };
  // Both signs and past the width's range: the low bytes are what is kept.
  const std::vector<int> words = {0,     1,       -1,       127,     -128,   128,   255,    -129, 32767, -32768, 40,
                                  65535, 8388607, -8388608, 1 << 24, -77777, 12345, -12345, 99,   -2,    3,      -3};
  // Runs of these lengths, one after another, over the words (0: an empty run).
  const int kRuns[] = {1, 0, 4, 7, 2, 8};
  ScratchDir dir;
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "width " << c.width << ", block " << c.block << ", budget " << c.budget);
    std::string files[2];
    for (int bulk = 0; bulk < 2; ++bulk) {
      File_Cashe fc;
      fc.alloc(c.width);
      std::memset(fc.get_block(), 0xAA, static_cast<std::size_t>(fc.bytes_size));
      fc.bytes_size = c.block;
      fc.set_file_bytes_size(c.budget);
      fc.open_wb("w.bin");
      std::size_t at = 0;
      for (int r = 0; at < words.size(); r = (r + 1) % 6) {
        const std::size_t n = std::min(static_cast<std::size_t>(kRuns[r]), words.size() - at);
        if (bulk == 1) {
          fc.put_words(words.data() + at, static_cast<int>(n));
        } else {
          for (std::size_t k = 0; k < n; ++k) fc.put_word(words[at + k]);
        }
        at += n;
      }
      fc.close();
      ASSERT_EQ(file_close(fc.fp, "w.bin"), 0);
      files[bulk] = read_file("w.bin");
    }
    EXPECT_FALSE(files[0].empty());
    EXPECT_EQ(files[1], files[0]);
  }
}

// The real block end, crossed inside a run, and the empty and rejected cases.
TEST(FileCashe, PutWordsAcrossARealBlock) {
  ScratchDir dir;
  const int n = (1 << 24) + 5;
  std::vector<int> words(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) words[static_cast<std::size_t>(i)] = (i % 2 == 0 ? 1 : -1) * (i % 8388607);
  File_Cashe out;
  out.alloc(3);
  out.set_file_bytes_size(3 * n);
  out.open_wb("long.bin");
  out.put_words(words.data(), 0);
  out.put_words(words.data(), -4);
  out.put_words(words.data(), 3);
  out.put_words(words.data() + 3, n - 3);
  out.close();
  ASSERT_EQ(file_close(out.fp, "long.bin"), 0);

  File_Cashe in;
  in.alloc(3);
  in.set_file_bytes_size(3 * n);
  in.open_rb("long.bin");
  in.fill();
  int wrong = 0;
  for (int i = 0; i < n; ++i) wrong += in.get_word() != words[static_cast<std::size_t>(i)];
  EXPECT_EQ(wrong, 0);
  in.close();
  std::fclose(in.fp);

  File_Cashe none;
  none.alloc(4);
  none.put_words(words.data(), 8);  // no block for this width: nothing, and no crash
  EXPECT_EQ(none.p, 0);
}

TEST(FileCashe, FailedOpensWriteAndReadNothing) {
  ScratchDir dir;
  write_file("plain", "x");
  vectkit_test::feed_stdin("\n\n\n\n");
  testing::internal::CaptureStderr();
  vectkit_test::ConsoleCapture console;
  File_Cashe w;
  w.alloc(2);
  w.set_file_bytes_size(4);
  // "plain" is a regular file, so no directory of that name can be made and the open fails. The
  // calls that follow must cope with a null fp.
  w.open_wb("plain/out.bin");
  EXPECT_EQ(w.fp, nullptr);
  w.put_word(1);
  w.put_word(2);
  w.close();

  File_Cashe r;
  r.alloc(3);
  r.set_file_bytes_size(6);
  r.open_rb_t(L"missing.bin");
  EXPECT_EQ(r.fp, nullptr);
  r.fill();
  EXPECT_EQ(r.get_word(), 0);
  r.close();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(vectkit_test::read_file("plain"), "x") << "the file in the way is left as it was";
}

TEST(FileCashe, FullDeviceIsReportedAtTheOwnersClose) {
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "wide" : "narrow");
    File_Cashe fc;
    fc.alloc(2);
    fc.set_file_bytes_size(4);
    if (wide) {
      fc.open_wb_t(L"/dev/full");
    } else {
      fc.open_wb("/dev/full");
    }
    // The device accepts the open, and four bytes are few enough to wait in the stream's buffer.
    // The failure therefore appears when file_close() flushes them, not in put_word() or close().
    ASSERT_NE(fc.fp, nullptr);
    fc.put_word(1);
    fc.put_word(2);
    fc.close();
    vectkit_test::feed_stdin("\n");
    testing::internal::CaptureStderr();
    const int result = wide ? file_close_t(fc.fp, L"/dev/full") : file_close(fc.fp, "/dev/full");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, -1);
    EXPECT_NE(err.find("write failed"), std::string::npos) << err;
  }
}

TEST(FileCashe, UnsupportedWidthsReportAndGiveZero) {
  ScratchDir dir;
  write_file("w.bin", "abcdefgh");
  File_Cashe fc;
  // Width 4 is not supported: no block is allocated, and get_word() prints its message and gives 0
  // both on the object and on a stream.
  fc.alloc(4);
  EXPECT_EQ(fc.get_block(), nullptr);
  fc.put_word(9);  // nothing to write into, and no crash
  testing::internal::CaptureStdout();
  EXPECT_EQ(fc.get_word(), 0);
  std::FILE* fp = std::fopen("w.bin", "rb");
  EXPECT_EQ(get_word(fp, 4), 0);
  std::fclose(fp);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "get_word()bytes[] error!\nget_word()bytes[] error!\n");
}

TEST(FileCashe, StandAloneWordsOnAStream) {
  ScratchDir dir;
  std::FILE* fp = std::fopen("s.bin", "wb");
  ASSERT_NE(fp, nullptr);
  // Low byte first again: -2 gives FE FF FF, and 258, which is 0x0102, gives 02 01.
  put_word(fp, -2, 3);
  put_word(fp, 258, 2);
  // Writing at width 1 prints a notice and waits for one character, so one of these two is left.
  vectkit_test::feed_stdin("k\n");
  testing::internal::CaptureStdout();
  put_word(fp, 5, 1);  // no offset on this path
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Pease use fread. Thank you.\n");
  EXPECT_EQ(vectkit_test::stdin_unread(), 1);
  ASSERT_EQ(file_close(fp, "s.bin"), 0);
  EXPECT_EQ(read_file("s.bin"), std::string("\xFE\xFF\xFF\x02\x01\x05", 6));

  fp = std::fopen("s.bin", "rb");
  EXPECT_EQ(get_word(fp, 3), -2);
  EXPECT_EQ(get_word(fp, 2), 258);
  EXPECT_EQ(get_word(fp, 2), 5);  // the file ends inside this word: the missing byte is 0
  EXPECT_EQ(get_word(fp, 2), 0);
  std::fclose(fp);
}

TEST(FileCashe, PrintAndReset) {
  File_Cashe fc;
  fc.alloc(3);
  // bytes_size in the printout is the block's size, 3 * 2^24 = 50331648, whatever the budget of 12
  // says.
  fc.set_file_bytes_size(12);
  testing::internal::CaptureStdout();
  fc.print("label");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\tFile_Cashe::label\n\tFile_Cashe::bytes[3]\n\tFile_Cashe::bytes_size[50331648]\n"
            "\tFile_Cashe::file_bytes_size[12]\n\tFile_Cashe::p[0]\n\tFile_Cashe::write_mode[0]\n");
  fc.dispose();
  EXPECT_EQ(fc.bytes_size, 0);
  EXPECT_EQ(fc.get_block(), nullptr);
  fc.reset();
  EXPECT_EQ(fc.bytes, 0);
  EXPECT_EQ(fc.file_bytes_size, 0);
}

}  // namespace
