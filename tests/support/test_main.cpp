// Shared main of every test program. Standard input starts at end of input, so a key
// wait reached by a test never blocks on a terminal; tests that need answers feed them.
#include <cstdio>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (std::freopen("/dev/null", "r", stdin) == nullptr) return 2;
  testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  return RUN_ALL_TESTS();
}
