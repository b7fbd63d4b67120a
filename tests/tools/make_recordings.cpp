// make_recordings FOLDER COUNT: writes the test recordings 0 .. COUNT - 1 as
// FOLDER/r00.wav, ... (every third in FOLDER/sub), for the scripted tests of
// vectkit-features. Exit status 0, or 1 when a file cannot be written.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "feature_wavs.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_recordings FOLDER COUNT\n");
    return 2;
  }
  const std::string folder = argv[1];
  const int count = std::atoi(argv[2]);
  for (int i = 0; i < count; i++) {
    char name[32];
    std::snprintf(name, sizeof name, "%sr%02d.wav", i % 3 == 2 ? "sub/" : "", i);
    if (!features_test::write_bytes(folder + "/" + name, features_test::test_recording(i))) {
      std::fprintf(stderr, "make_recordings: cannot write %s/%s\n", folder.c_str(), name);
      return 1;
    }
  }
  return 0;
}
