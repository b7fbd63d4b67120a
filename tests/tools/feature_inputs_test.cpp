// The inputs of vectkit-features: folders, recordings and list files turned into
// one sorted list.
#include "feature_inputs.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/test_support.h"

using namespace vectkit::features;
using vectkit_test::ScratchDir;

namespace {

void touch(const std::string& name) {
  std::FILE* fp = std::fopen(name.c_str(), "w");
  ASSERT_NE(fp, nullptr) << name;
  ASSERT_EQ(std::fclose(fp), 0);
}

// A folder gives its files whose names match an audio extension by the search's
// rule (the text from the last '.' begins with the extension, case-sensitive), at
// any depth, hidden ones too; other files are not inputs. A folder named twice,
// also through a list, gives its files once.
TEST(FeatureInputs, FoldersGiveTheirAudioFilesOnce) {
  ScratchDir dir;
  ASSERT_EQ(::mkdir("rec", 0755), 0);
  ASSERT_EQ(::mkdir("rec/sub", 0755), 0);
  ASSERT_EQ(::mkdir("rec/take.wav", 0755), 0);  // a folder: searched, never an input
  for (const char* name :
       {"rec/a.wav", "rec/b.flac", "rec/c.aiff", "rec/notes.txt", "rec/README", "rec/sub/d.ogg", "rec/sub/E.WAV",
        "rec/sub/.hidden.opus", "rec/sub/x.wavx", "rec/sub/y.wav.txt", "rec/take.wav/f.au", "solo.caf"}) {
    touch(name);
  }
  std::FILE* list = std::fopen("list.txt", "w");
  ASSERT_NE(list, nullptr);
  std::fputs("# a list\nrec\nsolo.caf\nrec\n", list);
  ASSERT_EQ(std::fclose(list), 0);

  const std::vector<std::string> want = {"rec/a.wav",     "rec/b.flac",     "rec/c.aiff",        "rec/sub/.hidden.opus",
                                         "rec/sub/d.ogg", "rec/sub/x.wavx", "rec/take.wav/f.au", "solo.caf"};
  EXPECT_EQ(gather_inputs({"rec", "list.txt", "rec"}), want);
  EXPECT_EQ(gather_inputs({"list.txt"}), want);
}

}  // namespace
