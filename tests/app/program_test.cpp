#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "square_rows.h"
#include "vectkit/containers/vects_d.h"

using namespace vectkit;

namespace {

// The program's whole standard output, built here from its description: a header,
// five value lines per row and an empty line after each row, once with 2.0 and once
// with 4.0.
std::string expected_output() {
  std::string out;
  for (const char* value : {"2", "4"}) {
    out += "\tVects_d[5][3]\n";
    for (int i = 0; i < 3; i++) {
      for (int j = 0; j < 5; j++)
        out += "\t[" + std::to_string(i) + "][" + std::to_string(j) + "]\t" + value + "." + std::string(30, '0') + "\n";
      out += "\n";
    }
  }
  return out;
}

TEST(TestProgram, PrintsTheFilledThenTheSquaredMatrixAndExitsZero) {
  std::FILE* p = popen(VECTKIT_DEMO_PATH " < /dev/null", "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  int status = pclose(p);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(out, expected_output());
}

TEST(SquareRows, SquaresTheCallersMatrixThroughCopies) {
  Vects_d m;
  m.size(2, 3);
  m.fill(-3.0);
  square_row(m.row[1]);
  EXPECT_EQ(m.row[1].vec[1], 9.0);
  EXPECT_EQ(m.row[0].vec[0], -3.0);
  square_rows(m);
  EXPECT_EQ(m.row[0].vec[0], 9.0);
  EXPECT_EQ(m.row[1].vec[0], 81.0);
  EXPECT_EQ(m.row[2].vec[1], 9.0);
  EXPECT_EQ(m.get_rows(), 3u);
  m.dealloc();
}

}  // namespace
