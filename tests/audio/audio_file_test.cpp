#include "vectkit/audio/audio_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#ifdef VECTKIT_TEST_SNDFILE
#include <sndfile.h>
#endif

#include "audio/wav_fixture.h"
#include "support/test_support.h"

using namespace vectkit;
using namespace vectkit_test;

namespace {

std::vector<double> values_of(const Vect_d& v) { return std::vector<double>(v.vec, v.vec + v.num); }

// Reads `name` and gives the samples back, the record released; fails the test
// when the read does.
std::vector<double> read_ok(const std::string& name, std::int32_t channel, Audio_Info* info = nullptr) {
  Vect_d v;
  EXPECT_TRUE(read_audio(name.c_str(), v, info, channel)) << name << " channel " << channel;
  std::vector<double> out = values_of(v);
  v.dealloc();
  return out;
}

// The report of a refused read, with no program name recorded.
std::string report(const std::string& name, const std::string& reason) {
  return "\tError  [" + name + "]::[" + reason + "]\n";
}

// A refused read: false, the one report, the record and the info as they were.
void expect_refused(const std::string& name, const std::string& reason, std::int32_t channel = -1) {
  double sentinel[2] = {7.0, 8.0};
  Vect_d v;
  v.num = 2;
  v.vec = sentinel;
  Audio_Info info{-5, -6, -7};
  testing::internal::CaptureStderr();
  const bool ok = read_audio(name.c_str(), v, &info, channel);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), report(name, reason));
  EXPECT_FALSE(ok);
  EXPECT_EQ(v.num, 2u);
  EXPECT_EQ(v.vec, sentinel);
  EXPECT_EQ(sentinel[0], 7.0);
  EXPECT_EQ(info.sample_rate, -5);
  EXPECT_EQ(info.channels, -6);
  EXPECT_EQ(info.frames, -7);
}

constexpr double k15 = 32768.0, k23 = 8388608.0, k31 = 2147483648.0;

// Stereo files of three frames in every encoding the toolkit reads itself, with
// each channel's values as the reader must give them.
struct FormatCase {
  const char* what;
  std::string fmt;
  std::string data;
  std::vector<double> left, right;
};

std::vector<FormatCase> format_cases() {
  return {
      {"PCM 8", fmt_body(1, 2, 8000, 8), pcm8({0, 255, 128, 64, 192, 128}), {-1.0, 0.0, 0.5}, {127 / 128.0, -0.5, 0.0}},
      {"PCM 16",
       fmt_body(1, 2, 8000, 16),
       pcm(16, {-32768, 32767, 0, 16384, -8192, -1}),
       {-1.0, 0.0, -0.25},
       {32767 / k15, 0.5, -1 / k15}},
      {"PCM 24",
       fmt_body(1, 2, 8000, 24),
       pcm(24, {-8388608, 8388607, 4194304, -1, 0, 1}),
       {-1.0, 0.5, 0.0},
       {8388607 / k23, -1 / k23, 1 / k23}},
      {"PCM 32",
       fmt_body(1, 2, 8000, 32),
       pcm(32, {-2147483648LL, 2147483647LL, 1LL << 30, -(1LL << 29), 0, -1}),
       {-1.0, 0.5, 0.0},
       {2147483647 / k31, -0.25, -1 / k31}},
      // Float files come as stored, beyond [-1, 1] too.
      {"float 32",
       fmt_body(3, 2, 8000, 32),
       f32({0.25f, -1.5f, 1.0f, 0.125f, -0.0f, 3.0f}),
       {0.25, 1.0, -0.0},
       {-1.5, 0.125, 3.0}},
      {"float 64",
       fmt_body(3, 2, 8000, 64),
       f64({0.1, -0.2, 1e-300, 2.5, -1.0, 0.75}),
       {0.1, 1e-300, -1.0},
       {-0.2, 2.5, 0.75}},
      {"extensible PCM 16",
       extensible_body(1, 2, 8000, 16, 16),
       pcm(16, {16384, -16384, 1, 2, 3, 4}),
       {0.5, 1 / k15, 3 / k15},
       {-0.5, 2 / k15, 4 / k15}},
      // 24 valid bits in a 32-bit container, left-justified as the format has them.
      {"extensible PCM 24 in 32",
       extensible_body(1, 2, 8000, 32, 24),
       pcm(32, {0x12345600LL, -256LL, 1LL << 30, 0, -(1LL << 31), 256}),
       {0x123456 / k23, 0.5, -1.0},
       {-1 / k23, 0.0, 1 / k23}},
      {"extensible float 32",
       extensible_body(3, 2, 8000, 32, 32),
       f32({0.5f, 0.25f, -0.5f, -0.25f, 2.0f, 4.0f}),
       {0.5, -0.5, 2.0},
       {0.25, -0.25, 4.0}},
  };
}

TEST(ReadAudio, ReadsEveryEncodingByChannelAndAsTheMean) {
  ScratchDir dir;
  for (const FormatCase& c : format_cases()) {
    SCOPED_TRACE(c.what);
    write_file("f.wav", wav(c.fmt, c.data));
    Audio_Info info{0, 0, 0};
    EXPECT_EQ(read_ok("f.wav", 0, &info), c.left);
    EXPECT_EQ(info.sample_rate, 8000);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.frames, 3);
    EXPECT_EQ(read_ok("f.wav", 1), c.right);
    std::vector<double> mean;
    for (std::size_t i = 0; i < c.left.size(); i++) mean.push_back((c.left[i] + c.right[i]) / 2);
    EXPECT_EQ(read_ok("f.wav", -1), mean);
  }
}

TEST(ReadAudio, TakesAnyChannelCount) {
  ScratchDir dir;
  // Five channels of two frames; the mean divides by five.
  write_file("five.wav", wav(fmt_body(1, 5, 44100, 16), pcm(16, {16384, 0, -16384, 8192, 8192, 1, 2, 3, 4, 5})));
  Audio_Info info{0, 0, 0};
  EXPECT_EQ(read_ok("five.wav", 3, &info), (std::vector<double>{0.25, 4 / k15}));
  EXPECT_EQ(info.channels, 5);
  EXPECT_EQ(info.sample_rate, 44100);
  EXPECT_EQ(read_ok("five.wav", -1), (std::vector<double>{0.5 / 5, (15 / k15) / 5}));
  // Mono: the mean is the channel itself.
  write_file("mono.wav", wav(fmt_body(1, 1, 8000, 16), pcm(16, {1, -3, 32767})));
  EXPECT_EQ(read_ok("mono.wav", -1), (std::vector<double>{1 / k15, -3 / k15, 32767 / k15}));
  // A float file's mono samples come as stored, -0.0 too (0.0 + -0.0 is +0.0).
  write_file("zero.wav", wav(fmt_body(3, 1, 8000, 32), f32({-0.0f})));
  const std::vector<double> zero = read_ok("zero.wav", -1);
  ASSERT_EQ(zero.size(), 1u);
  EXPECT_TRUE(std::signbit(zero[0]));
}

TEST(ReadAudio, WalksChunksBySizeAndPadsOddOnes) {
  ScratchDir dir;
  const std::string data = pcm(16, {8192, -8192, 16384});
  const std::vector<double> want{0.25, -0.25, 0.5};
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case kCases[] = {
      // An odd-sized chunk before fmt: read unpadded, the next id would be off by one.
      {"odd chunks around fmt", riff(chunk("LIST", "abc") + chunk("fmt ", fmt_body(1, 1, 8000, 16)) +
                                     chunk("junk", "12345") + chunk("data", data) + chunk("afte", "zz"))},
      // A streaming writer's RIFF size of 0 is not trusted.
      {"RIFF size 0", riff(chunk("fmt ", fmt_body(1, 1, 8000, 16)) + chunk("data", data), 0)},
      // Longer fmt chunks: the float form's extension size, and bytes past the 40 read.
      {"fmt of 18 bytes", riff(chunk("fmt ", fmt_body(1, 1, 8000, 16) + le16(0)) + chunk("data", data))},
      {"fmt of 51 bytes",
       riff(chunk("fmt ", extensible_body(1, 1, 8000, 16, 16) + "ABCDEFGHIJK") + chunk("data", data))},
      // A torn last frame is dropped, with the pad byte that follows it in the file.
      {"odd data", riff(chunk("fmt ", fmt_body(1, 1, 8000, 16)) + chunk("data", data + "x"))},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    write_file("c.wav", c.bytes);
    EXPECT_EQ(read_ok("c.wav", -1), want);
  }
}

TEST(ReadAudio, ClipsADataChunkThatClaimsMoreThanTheFile) {
  ScratchDir dir;
  const std::string fmt = chunk("fmt ", fmt_body(1, 2, 8000, 16));
  const std::string data = pcm(16, {16384, 0, -16384, 8192});
  for (std::int64_t claim : {std::int64_t{9}, std::int64_t{1000}, std::int64_t{0xFFFFFFFF}}) {
    SCOPED_TRACE(claim);
    // The stereo frames are 4 bytes: the odd byte after them is a torn frame.
    write_file("long.wav", riff(fmt + chunk("data", data, claim)) + "x");
    Audio_Info info{0, 0, 0};
    EXPECT_EQ(read_ok("long.wav", 0, &info), (std::vector<double>{0.5, -0.5}));
    EXPECT_EQ(info.frames, 2);
  }
}

// The bytes through a pipe, read by read_audio as /proc/self/fd/N.
std::vector<double> read_through_pipe(const std::string& bytes, Audio_Info* info) {
  int fds[2];
  if (::pipe(fds) != 0) {
    ADD_FAILURE() << "no pipe";
    return {};
  }
  EXPECT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fds[1]);
  std::vector<double> out = read_ok("/proc/self/fd/" + std::to_string(fds[0]), -1, info);
  ::close(fds[0]);
  return out;
}

TEST(ReadAudio, ReadsAStreamWithoutASize) {
  // Chunks are skipped by reading, and the claim of the data chunk is bounded by
  // what arrives, not allocated up front.
  const std::string head = chunk("LIST", std::string(301, 'L')) + chunk("fmt ", fmt_body(1, 1, 8000, 16));
  Audio_Info info{0, 0, 0};
  EXPECT_EQ(read_through_pipe(riff(head + chunk("data", pcm(16, {8192, -8192, 16384}), 0xFFFFFFF0)), &info),
            (std::vector<double>{0.25, -0.25, 0.5}));
  EXPECT_EQ(info.frames, 3);
  // Less than one frame arrives: no frames, and no failure.
  EXPECT_EQ(read_through_pipe(riff(head + "data" + le32(100) + "x"), &info), std::vector<double>{});
  EXPECT_EQ(info.frames, 0);
}

TEST(ReadAudio, RefusesBrokenHeadersWithTheirReason) {
  ScratchDir dir;
  const std::string fmt16 = chunk("fmt ", fmt_body(1, 1, 8000, 16));
  const std::string data = chunk("data", pcm(16, {1, 2}));
  struct Case {
    const char* what;
    std::string bytes;
    std::string reason;
  };
  const Case kCases[] = {
      {"empty", "", "empty file"},
      {"truncated header", std::string("RIFF\x24\0\0\0WA", 10), "too short for an audio file: 10 bytes"},
      {"header alone", riff(""), "no fmt chunk"},
      {"no data", riff(fmt16), "no data chunk"},
      {"data first", riff(data + fmt16), "data chunk before the fmt chunk"},
      {"short fmt", riff(chunk("fmt ", fmt_body(1, 1, 8000, 16).substr(0, 14)) + data),
       "fmt chunk of 14 bytes, fewer than 16"},
      {"fmt cut by the end", riff("fmt " + le32(16) + fmt_body(1, 1, 8000, 16).substr(0, 10)),
       "fmt chunk cut short by the end of the file"},
      {"two fmt", riff(fmt16 + fmt16 + data), "a second fmt chunk"},
      {"PCM 12", riff(chunk("fmt ", fmt_body(1, 1, 8000, 12, 2)) + data), "PCM of 12 bits per sample"},
      {"PCM 40", riff(chunk("fmt ", fmt_body(1, 1, 8000, 40)) + data), "PCM of 40 bits per sample"},
      {"float 16", riff(chunk("fmt ", fmt_body(3, 1, 8000, 16)) + data), "IEEE float of 16 bits per sample"},
      {"no channels", riff(chunk("fmt ", fmt_body(1, 0, 8000, 16)) + data), "fmt chunk of no channels"},
      {"rate 0", riff(chunk("fmt ", fmt_body(1, 1, 0, 16)) + data), "sample rate of 0 frames per second"},
      {"rate past int32", riff(chunk("fmt ", fmt_body(1, 1, 0x80000000u, 16)) + data),
       "sample rate of 2147483648 frames per second"},
      {"block", riff(chunk("fmt ", fmt_body(1, 2, 8000, 16, 3)) + data), "block of 3 bytes for 2 channels of 16 bits"},
      {"short extensible", riff(chunk("fmt ", extensible_body(1, 1, 8000, 16, 16).substr(0, 24)) + data),
       "extensible fmt chunk of 24 bytes, fewer than 40"},
      {"extensible GUID", riff(chunk("fmt ", extensible_body(1, 1, 8000, 16, 16).substr(0, 39) + "\x72") + data),
       "extensible fmt chunk of an unknown sub-format"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    write_file("bad.wav", c.bytes);
    expect_refused("bad.wav", c.reason);
  }
}

TEST(ReadAudio, RefusesAnEncodingNoReaderKnows) {
  ScratchDir dir;
  write_file("tag.wav", riff(chunk("fmt ", fmt_body(0x1234, 1, 8000, 16)) + chunk("data", pcm(16, {1, 2}))));
  write_file("text.wav", "this is a text file, not a recording\n");
#ifdef VECTKIT_TEST_SNDFILE
  expect_refused("tag.wav", "format tag 0x1234: not PCM or IEEE float; not a format libsndfile reads");
  expect_refused("text.wav", "not a format libsndfile reads");
#else
  expect_refused("tag.wav", "format tag 0x1234: not PCM or IEEE float");
  expect_refused("text.wav", "not a RIFF WAVE file (other formats need a build with libsndfile)");
#endif
}

TEST(ReadAudio, RefusesAChannelTheFileHasNot) {
  ScratchDir dir;
  write_file("st.wav", wav(fmt_body(1, 2, 8000, 16), pcm(16, {1, 2})));
  expect_refused("st.wav", "channel 2 asked of a file of 2 channels (give -1 for their mean, or 0 .. 1)", 2);
  expect_refused("st.wav", "channel -2 asked of a file of 2 channels (give -1 for their mean, or 0 .. 1)", -2);
}

// The old example reader took the whole of /dev/zero into memory before looking
// at its first 12 bytes; the header decides before anything more is read.
TEST(ReadAudio, RefusesADeviceThatNeverEnds) {
#ifdef VECTKIT_TEST_SNDFILE
  expect_refused("/dev/zero", "not a RIFF WAVE file, and other formats are read only from regular files");
#else
  expect_refused("/dev/zero", "not a RIFF WAVE file (other formats need a build with libsndfile)");
#endif
}

TEST(ReadAudio, ReportsAFileItCannotOpenAndGoesOn) {
  ScratchDir dir;
  expect_refused("no/such/x.wav", "cannot be opened for reading");
  expect_refused(".", "cannot be opened for reading");
  // A read makes no folders, in either width (file_open_t's read would).
  Vect_d v;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(read_audio_t(L"no/such/x.wav", v));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\tError [no/such/x.wav]::[cannot be opened for reading]\n");
  EXPECT_FALSE(path_exists("no"));
  EXPECT_EQ(v.vec, nullptr);
}

TEST(ReadAudio, NamesFollowTheFileNameRuleInBothWidths) {
  ScratchDir dir;
  const std::string bytes = wav(fmt_body(1, 1, 8000, 16), pcm(16, {16384, -16384}));
  ASSERT_EQ(::mkdir("sub", 0777), 0);
  write_file("sub/a.wav", bytes);
  write_file("\xC3\xA9t\xC3\xA9.wav", bytes);  // "été.wav" in UTF-8
  const std::vector<double> want{0.5, -0.5};
  EXPECT_EQ(read_ok("sub\\a.wav", -1), want);
  const wchar_t* const kWide[] = {L"sub\\a.wav", L"sub/a.wav", L"\u00E9t\u00E9.wav"};
  for (const wchar_t* name : kWide) {
    Vect_d v;
    Audio_Info info{0, 0, 0};
    ASSERT_TRUE(read_audio_t(name, v, &info));
    EXPECT_EQ(values_of(v), want);
    EXPECT_EQ(info.frames, 2);
    v.dealloc();
  }
}

TEST(ReadAudio, AFileOfNoFramesGivesAnEmptyRecord) {
  ScratchDir dir;
  write_file("none.wav", wav(fmt_body(1, 1, 8000, 16), ""));
  Vect_d v;
  v.num = 9;
  Audio_Info info{0, 0, -1};
  ASSERT_TRUE(read_audio("none.wav", v, &info));
  EXPECT_EQ(v.num, 0u);
  EXPECT_NE(v.vec, nullptr);  // as alloc(0): storage of none, which dealloc gives back
  EXPECT_EQ(info.frames, 0);
  v.dealloc();
}

#ifdef VECTKIT_TEST_SNDFILE

// libsndfile's own reading of `name`, channel `channel` of each frame.
std::vector<double> sndfile_channel(const std::string& name, int channel) {
  SF_INFO info{};
  SNDFILE* sf = sf_open(name.c_str(), SFM_READ, &info);
  if (sf == nullptr) {
    ADD_FAILURE() << "libsndfile cannot open " << name;
    return {};
  }
  std::vector<double> all(static_cast<std::size_t>(info.frames * info.channels));
  EXPECT_EQ(sf_readf_double(sf, all.data(), info.frames), info.frames);
  sf_close(sf);
  std::vector<double> out;
  for (std::size_t f = 0; f < static_cast<std::size_t>(info.frames); f++) {
    out.push_back(all[f * static_cast<std::size_t>(info.channels) + static_cast<std::size_t>(channel)]);
  }
  return out;
}

TEST(ReadAudioSndfile, TheWavReaderAgreesWithLibsndfile) {
  ScratchDir dir;
  for (const FormatCase& c : format_cases()) {
    SCOPED_TRACE(c.what);
    write_file("f.wav", wav(c.fmt, c.data));
    for (int channel : {0, 1}) EXPECT_EQ(read_ok("f.wav", channel), sndfile_channel("f.wav", channel));
  }
}

// Writes `frames` stereo frames of 16-bit values through libsndfile in `format`.
void write_sndfile(const std::string& name, int format, const std::vector<short>& frames) {
  SF_INFO info{};
  info.samplerate = 16000;
  info.channels = 2;
  info.format = format;
  SNDFILE* sf = sf_open(name.c_str(), SFM_WRITE, &info);
  ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
  ASSERT_EQ(sf_writef_short(sf, frames.data(), static_cast<sf_count_t>(frames.size() / 2)),
            static_cast<sf_count_t>(frames.size() / 2));
  ASSERT_EQ(sf_close(sf), 0);
}

TEST(ReadAudioSndfile, ReadsFlacLosslessly) {
  ScratchDir dir;
  std::vector<short> frames;
  for (int i = 0; i < 5000; i++) {
    frames.push_back(static_cast<short>((i * 37) % 65536 - 32768));
    frames.push_back(static_cast<short>(-i));
  }
  write_sndfile("tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, frames);
  Audio_Info info{0, 0, 0};
  const std::vector<double> left = read_ok("tone.flac", 0, &info);
  EXPECT_EQ(info.sample_rate, 16000);
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.frames, 5000);
  const std::vector<double> mean = read_ok("tone.flac", -1);
  ASSERT_EQ(left.size(), 5000u);
  ASSERT_EQ(mean.size(), 5000u);
  for (std::size_t i = 0; i < 5000; i++) {
    ASSERT_EQ(left[i], frames[2 * i] / k15) << i;
    ASSERT_EQ(mean[i], (frames[2 * i] / k15 + frames[2 * i + 1] / k15) / 2) << i;
  }
}

// WAV files as another writer makes them (libsndfile adds PEAK and fact chunks to
// float files, and WAVE_FORMAT_EXTENSIBLE headers of its own), read by the
// toolkit's reader and by libsndfile alike.
TEST(ReadAudioSndfile, ReadsWavFilesLibsndfileWrites) {
  ScratchDir dir;
  std::vector<short> frames;
  for (int i = 0; i < 300; i++) {
    frames.push_back(static_cast<short>(i * 211 - 30000));
    frames.push_back(static_cast<short>(7 * i));
  }
  const int kContainers[] = {SF_FORMAT_WAV, SF_FORMAT_WAVEX};
  const int kEncodings[] = {SF_FORMAT_PCM_U8, SF_FORMAT_PCM_16, SF_FORMAT_PCM_24,
                            SF_FORMAT_PCM_32, SF_FORMAT_FLOAT,  SF_FORMAT_DOUBLE};
  for (int container : kContainers) {
    for (int encoding : kEncodings) {
      SCOPED_TRACE(testing::Message() << std::hex << (container | encoding));
      write_sndfile("w.wav", container | encoding, frames);
      Audio_Info info{0, 0, 0};
      const std::vector<double> left = read_ok("w.wav", 0, &info);
      EXPECT_EQ(info.frames, 300);
      EXPECT_EQ(info.sample_rate, 16000);
      EXPECT_EQ(left, sndfile_channel("w.wav", 0));
      EXPECT_EQ(read_ok("w.wav", 1), sndfile_channel("w.wav", 1));
    }
  }
}

// A lossy format: the frames come back, the values near what was written.
TEST(ReadAudioSndfile, ReadsOggVorbis) {
  ScratchDir dir;
  std::vector<short> frames;
  for (int i = 0; i < 16000; i++) {
    const auto v = static_cast<short>(std::lround(16384 * std::sin(2 * 3.141592653589793 * 440 * i / 16000.0)));
    frames.push_back(v);
    frames.push_back(v);
  }
  write_sndfile("tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, frames);
  Audio_Info info{0, 0, 0};
  const std::vector<double> mean = read_ok("tone.ogg", -1, &info);
  EXPECT_EQ(info.sample_rate, 16000);
  EXPECT_EQ(info.channels, 2);
  ASSERT_EQ(mean.size(), 16000u);
  double error = 0.0;
  for (std::size_t i = 0; i < mean.size(); i++) error += std::pow(mean[i] - frames[2 * i] / k15, 2);
  EXPECT_LT(std::sqrt(error / 16000), 0.01);  // against a tone of RMS 0.35
}

// A WAV file in an encoding the toolkit's reader leaves to libsndfile.
TEST(ReadAudioSndfile, HandsOtherWavEncodingsToLibsndfile) {
  ScratchDir dir;
  write_sndfile("alaw.wav", SF_FORMAT_WAV | SF_FORMAT_ALAW, {1000, -1000, 8000, -8000, 30000, 0});
  const std::vector<double> right = read_ok("alaw.wav", 1);
  EXPECT_EQ(right, sndfile_channel("alaw.wav", 1));
  ASSERT_EQ(right.size(), 3u);
  EXPECT_NEAR(right[1], -8000 / k15, 0.01);  // A-law keeps about 12 bits
}

#endif

}  // namespace
