// vectkit-features run as a user runs it: on recordings made here, with its
// exit status, its report and its output files compared byte for byte.
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "feature_options.h"
#include "feature_wavs.h"
#include "support/test_support.h"
#include "vectkit/containers/vects_d.h"

using namespace vectkit;

namespace {

using features_test::test_recording;
using features_test::write_bytes;
using vectkit_test::read_file;
using vectkit_test::ScratchDir;

struct Ran {
  int status;       // exit status
  std::string err;  // standard error
};

// Runs the program in the working directory with `args` (shell words), standard
// input from /dev/null and the header time fixed (in UTC), as a batch job would.
Ran run(const std::string& args) {
  const std::string cmd =
      "TZ=UTC SOURCE_DATE_EPOCH=1700000000 " VECTKIT_FEATURES_PATH " " + args + " < /dev/null > /dev/null 2> run.err";
  const int raw = std::system(cmd.c_str());
  return Ran{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file("run.err")};
}

// The recordings rec/r00.wav ... rec/r<n-1>.wav, a few in a subfolder.
void make_recordings(int n) {
  ASSERT_EQ(std::system("mkdir -p rec/sub"), 0);
  for (int i = 0; i < n; i++) {
    char name[64];
    std::snprintf(name, sizeof name, "rec/%sr%02d.wav", i % 3 == 2 ? "sub/" : "", i);
    ASSERT_TRUE(write_bytes(name, test_recording(i)));
  }
}

// Every file of a folder (at any depth), by path relative to it, with its bytes.
std::map<std::string, std::string> files_of(const std::string& dir) {
  std::map<std::string, std::string> out;
  std::FILE* p = popen(("cd " + dir + " 2> /dev/null && find . -type f | sort").c_str(), "r");
  if (p == nullptr) return out;
  char line[4096];
  while (std::fgets(line, sizeof line, p) != nullptr) {
    std::string name(line);
    name.pop_back();
    out[name] = read_file(dir + "/" + name);
  }
  pclose(p);
  return out;
}

TEST(FeaturesProgram, OutputsAreTheSameWhateverTheJobs) {
  ScratchDir dir;
  make_recordings(9);
  for (const char* format : {"txt", "bin", "npy"}) {
    SCOPED_TRACE(format);
    const std::string f = std::string(" -format ") + format;
    const Ran one = run("-dim 64 -hop 32 -jobs 1 -out one_" + std::string(format) + f + " rec");
    ASSERT_EQ(one.status, 0) << one.err;
    const Ran four = run("-dim 64 -hop 32 -jobs 4 -out four_" + std::string(format) + f + " rec");
    ASSERT_EQ(four.status, 0) << four.err;
    const auto a = files_of(std::string("one_") + format);
    ASSERT_EQ(a.size(), 9u);
    EXPECT_EQ(a, files_of(std::string("four_") + format));
  }
}

// Shards of any count write every output once, the same bytes as one run.
TEST(FeaturesProgram, ShardsTogetherWriteWhatOneRunWrites) {
  ScratchDir dir;
  make_recordings(10);
  ASSERT_EQ(run("-dim 64 -hop 32 -out whole rec").status, 0);
  const auto whole = files_of("whole");
  ASSERT_EQ(whole.size(), 10u);
  for (std::uint32_t n : {3u, 4u, 12u}) {
    SCOPED_TRACE(n);
    const std::string out = "shards" + std::to_string(n);
    for (std::uint32_t k = 1; k <= n; k++) {
      const std::string shard = std::to_string(k) + "/" + std::to_string(n);
      const Ran r = run("-dim 64 -hop 32 -out " + out + " -shard " + shard + " rec");
      ASSERT_EQ(r.status, 0) << r.err;
      std::size_t b = 0;
      std::size_t e = 0;
      vectkit::features::shard_slice(10, vectkit::features::Shard{k, n}, &b, &e);
      const std::string count = std::to_string(e - b);
      const std::string said = "vectkit-features: " + count + " of " + count + " files written (shard " + shard + ")";
      EXPECT_EQ(r.err.rfind(said, 0), 0u) << r.err;
    }
    EXPECT_EQ(files_of(out), whole);
  }
}

TEST(FeaturesProgram, ABadFileFailsAloneAndIsListed) {
  ScratchDir dir;
  make_recordings(4);
  ASSERT_TRUE(write_bytes("rec/broken.wav", std::string("RIFF\x04\x00\x00\x00WAVE", 12)));
  // Shorter than one frame of 512 samples.
  ASSERT_TRUE(write_bytes("rec/short.wav", features_test::wav16(std::vector<std::int16_t>(100, 5), 8000)));
  const Ran r = run("-format npy -jobs 3 rec missing.wav");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("vectkit-features: 4 of 7 files written in "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("; failed:\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("\n  missing.wav: cannot be read\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("\n  rec/broken.wav: cannot be read\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("\n  rec/short.wav: 100 samples, shorter than one frame of 512\n"), std::string::npos) << r.err;
  const auto out = files_of("features");
  EXPECT_EQ(out.size(), 4u);
  EXPECT_EQ(out.count("./r00.npy"), 1u);
  EXPECT_EQ(out.count("./broken.npy"), 0u);
}

// A batch program reads nothing from standard input, not even the key that every
// report of a bad file would otherwise wait for: what it is given is left for the
// next reader of the same input.
TEST(FeaturesProgram, ReadsNothingFromStandardInput) {
  ScratchDir dir;
  make_recordings(2);
  ASSERT_TRUE(write_bytes("rec/broken.wav", "not audio"));
  ASSERT_TRUE(write_bytes("keys.txt", "abc\n"));
  const std::string cmd =
      "( " VECTKIT_FEATURES_PATH " -dim 64 rec 2> run.err; echo $? > status.txt; cat > rest.txt ) < keys.txt";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(read_file("status.txt"), "1\n");
  EXPECT_NE(read_file("run.err").find("\n  rec/broken.wav: cannot be read\n"), std::string::npos);
  EXPECT_EQ(read_file("rest.txt"), "abc\n");
}

TEST(FeaturesProgram, RefusesSettingsItCannotRun) {
  ScratchDir dir;
  make_recordings(1);
  struct Case {
    const char* args;
    const char* err;
  };
  const Case kCases[] = {
      {"-dim 1 rec", "vectkit-features: -dim 1: a whole number from 2 to 65536\n"},
      {"-shard 0/4 rec", "vectkit-features: -shard 0/4: k/n with 1 <= k <= n <= 1000000\n"},
      {"-shard 5/4 rec", "vectkit-features: -shard 5/4: k/n with 1 <= k <= n <= 1000000\n"},
      {"-format csv rec", "vectkit-features: -format csv: txt, bin or npy\n"},
      {"-jobs many rec", "vectkit-features: -jobs many: a whole number from 0 to 1024\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.args);
    const Ran r = run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_EQ(files_of("features").size(), 0u);
  const Ran none = run("-dim 64");
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err.rfind("usage: vectkit-features ", 0), 0u) << none.err;
}

// Inputs in every form: a folder, a recording, a list file naming both kinds,
// the same recording twice; the configuration file sets what the command line
// leaves, and the command line wins over it.
TEST(FeaturesProgram, InputsAndSettingsComeFromEveryPlace) {
  ScratchDir dir;
  make_recordings(6);
  ASSERT_TRUE(write_bytes("solo.wav", test_recording(7)));
  ASSERT_TRUE(write_bytes("list.txt", "# takes\nrec/sub\nsolo.wav\n\nrec/r00.wav\n"));
  ASSERT_TRUE(write_bytes("config.dat", "-dim 128 -hop 64 -format npy\n"));
  const Ran r = run("-hop 100 list.txt rec/r01.wav rec/r00.wav");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto out = files_of("features");
  std::vector<std::string> names;
  for (const auto& [name, bytes] : out) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"./r00.npy", "./r01.npy", "./r02.npy", "./r05.npy", "./solo.npy"}));
  // 0.3 s at 8 kHz is 2400 samples: 1 + (2400 - 128) / 100 frames of 127 values.
  EXPECT_NE(out.at("./r00.npy").find("'shape': (23, 127), }"), std::string::npos);
}

// "-list 1" prints the parameter list once, with the configuration file's values
// in it: the first pass over the command line, which only finds the file, prints
// nothing.
TEST(FeaturesProgram, ListsTheParametersOnceWithTheFilesValues) {
  ScratchDir dir;
  make_recordings(1);
  ASSERT_TRUE(write_bytes("config.dat", "-hop 100\n"));
  const std::string cmd = VECTKIT_FEATURES_PATH " -list 1 -dim 128 rec < /dev/null > list.out 2> run.err";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << read_file("run.err");
  const std::string out = read_file("list.out");
  std::size_t lists = 0;
  for (std::size_t at = out.find("-dim[128]"); at != std::string::npos; at = out.find("-dim[128]", at + 1)) lists++;
  EXPECT_EQ(lists, 1u) << out;
  EXPECT_NE(out.find("-hop[100]"), std::string::npos) << out;
}

// The text output: the header records the settings that shape the numbers and
// leaves the run's own empty, and the file reads back by its shape.
TEST(FeaturesProgram, TextFilesCarryTheHeaderAndTheirShape) {
  ScratchDir dir;
  make_recordings(1);
  ASSERT_EQ(run("-dim 64 -hop 32 -floor -15 -jobs 2 -out txt rec/r00.wav").status, 0);
  const std::string text = read_file("txt/r00.txt");
  const std::string header =
      "#\t\t:Tue Nov 14 22:13:20 2023 [vectkit-features]\n"
      "# -config\t \n# -dim\t 64\n# -hop\t 32\n# -window\t hann\n# -floor\t -15\n# -format\t txt\n"
      "# -out\t \n# -jobs\t \n# -shard\t \n#[63][74]\n";
  EXPECT_EQ(text.substr(0, header.size()), header);
  Vects_d m;
  ASSERT_TRUE(m.load_txt("txt/r00.txt"));
  EXPECT_EQ(m.rows, 74u);  // 1 + (2400 - 64) / 32
  EXPECT_EQ(m.cols, 63u);
  double lowest = 0.0;
  for (std::uint32_t i = 0; i < m.rows; i++) {
    for (std::uint32_t j = 0; j < m.cols; j++) lowest = std::fmin(lowest, m.row[i].vec[j]);
  }
  EXPECT_GE(lowest, -15.0);
  m.dealloc();
}

// What the numbers say: frames that each hold DCT basis b (a cosine of b / (2 n)
// cycles a sample, in phase with every frame) peak at bin b in every row, and a
// silent file comes out at the floor everywhere, never NaN.
TEST(FeaturesProgram, ToneAndSilenceGiveTheExpectedPowers) {
  ScratchDir dir;
  const int n = 128;
  const int b = 20;
  std::vector<std::int16_t> basis(40 * n);
  for (std::size_t i = 0; i < basis.size(); i++) {
    const double phase = 3.141592653589793 * b * (static_cast<double>(i % n) + 0.5) / n;
    basis[i] = static_cast<std::int16_t>(std::lround(8000.0 * std::cos(phase)));
  }
  ASSERT_TRUE(write_bytes("tone.wav", features_test::wav16(basis, 8000)));
  ASSERT_TRUE(write_bytes("silence.wav", features_test::wav16(std::vector<std::int16_t>(4000, 0), 8000)));
  ASSERT_EQ(run("-dim 128 -hop 128 -format npy -floor -30 tone.wav silence.wav").status, 0);
  Vects_d tone;
  ASSERT_TRUE(tone.read_npy("features/tone.npy"));
  ASSERT_EQ(tone.rows, 40u);
  ASSERT_EQ(tone.cols, 127u);
  for (std::uint32_t i = 0; i < tone.rows; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tone.row[i].max_index(), static_cast<std::uint32_t>(b - 1));  // bin 0 is hidden
  }
  tone.dealloc();
  Vects_d silence;
  ASSERT_TRUE(silence.read_npy("features/silence.npy"));
  for (std::uint32_t i = 0; i < silence.rows; i++) {
    for (std::uint32_t j = 0; j < silence.cols; j++) ASSERT_EQ(silence.row[i].vec[j], -30.0);
  }
  silence.dealloc();
}

// Progress goes to a person watching: a terminal gets "done/total, rate, time
// left" lines, a file or a pipe only the summary.
TEST(FeaturesProgram, ProgressOnlyOnATerminal) {
  ScratchDir dir;
  make_recordings(3);
  const Ran to_file = run("-dim 64 rec");
  ASSERT_EQ(to_file.status, 0) << to_file.err;
  EXPECT_EQ(to_file.err.find('\r'), std::string::npos) << to_file.err;
  EXPECT_EQ(to_file.err.rfind("vectkit-features: 3 of 3 files written in ", 0), 0u) << to_file.err;
  if (std::system("command -v script > /dev/null") != 0) GTEST_SKIP() << "no script(1) to give the program a terminal";
  // script(1) runs the program on a terminal of its own and copies what it shows.
  const std::string cmd =
      "script -qec '" VECTKIT_FEATURES_PATH " -dim 64 -out tty rec < /dev/null' /dev/null > tty.txt";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string shown = read_file("tty.txt");
  EXPECT_NE(shown.find("\r3/3 files, "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" files/s, 0:00 left"), std::string::npos) << shown;
  EXPECT_NE(shown.find("vectkit-features: 3 of 3 files written in "), std::string::npos) << shown;
}

// Two recordings that would write one output both fail, in every shard alike;
// the rest are written.
TEST(FeaturesProgram, RecordingsOfOneNameBothFail) {
  ScratchDir dir;
  ASSERT_EQ(std::system("mkdir -p a b"), 0);
  ASSERT_TRUE(write_bytes("a/take.wav", test_recording(1)));
  ASSERT_TRUE(write_bytes("b/take.wav", test_recording(2)));
  ASSERT_TRUE(write_bytes("other.wav", test_recording(3)));
  const Ran r = run("a b other.wav");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("\n  a/take.wav: writes features/take.txt as b/take.wav does\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("\n  b/take.wav: writes features/take.txt as a/take.wav does\n"), std::string::npos) << r.err;
  EXPECT_EQ(files_of("features").size(), 1u);
}

}  // namespace
