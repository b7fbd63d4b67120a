// The settings, shard arithmetic and output names of vectkit-features.
#include "feature_options.h"

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "vectkit/params/param_table.h"

using namespace vectkit;
using namespace vectkit::features;

namespace {

TEST(FeatureShard, TextIsKSlashNWithinBounds) {
  struct Case {
    const char* text;
    bool ok;
    std::uint32_t k, n;
  };
  // Both ends of the range are taken, 1/1 and 1000000/1000000, and one step past them is refused.
  // Signs, spaces, a second slash or a missing number are refused too, so the whole text must
  // match.
  const Case kCases[] = {
      {"1/1", true, 1, 1},
      {"3/4", true, 3, 4},
      {"4/4", true, 4, 4},
      {"1000000/1000000", true, 1000000, 1000000},
      {"0/4", false, 0, 0},
      {"5/4", false, 0, 0},
      {"1/0", false, 0, 0},
      {"1/1000001", false, 0, 0},
      {"-1/4", false, 0, 0},
      {"+1/4", false, 0, 0},
      {" 1/4", false, 0, 0},
      {"1/4 ", false, 0, 0},
      {"1//4", false, 0, 0},
      {"1/4/4", false, 0, 0},
      {"1", false, 0, 0},
      {"/4", false, 0, 0},
      {"1/", false, 0, 0},
      {"", false, 0, 0},
      {"99999999999/1", false, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    Shard s;
    ASSERT_EQ(parse_shard(c.text, &s), c.ok);
    // A refused text promises nothing about s, so the zeros in those rows are only fillers.
    if (c.ok) {
      EXPECT_EQ(s.k, c.k);
      EXPECT_EQ(s.n, c.n);
    }
  }
}

// The n slices of any list follow one another from 0 to the end, each within one
// entry of count / n, whatever the count.
TEST(FeatureShard, SlicesCoverTheListOnceInOrder) {
  // Counts below n matter as well: 3 entries in 4 shards are cut at 0, 0, 1, 2 and 3, so the first
  // slice is empty and the others hold one entry each.
  for (std::size_t count : {0u, 1u, 2u, 3u, 7u, 60u, 61u, 1000u}) {
    for (std::uint32_t n : {1u, 2u, 3u, 4u, 7u, 15u, 64u}) {
      SCOPED_TRACE("count " + std::to_string(count) + " n " + std::to_string(n));
      std::size_t expect_begin = 0;
      for (std::uint32_t k = 1; k <= n; k++) {
        std::size_t b = 0;
        std::size_t e = 0;
        shard_slice(count, Shard{k, n}, &b, &e);
        // Each slice must begin where the one before ended, which rules out both gaps and
        // overlaps.
        EXPECT_EQ(b, expect_begin);
        EXPECT_GE(e, b);
        // For example, 61 entries in 4 shards give slices of 15, 15, 15 and 16.
        EXPECT_LE(e - b, count / n + 1);
        EXPECT_GE(e - b, count / n);
        expect_begin = e;
      }
      EXPECT_EQ(expect_begin, count);
    }
  }
  // The loop above would also accept the longer slices in other places, such as 3, 3, 2, 2 for 10
  // entries, so one slice is pinned to exact bounds.
  std::size_t b = 0;
  std::size_t e = 0;
  shard_slice(10, Shard{2, 4}, &b, &e);  // 10 * 1 / 4 = 2, 10 * 2 / 4 = 5
  EXPECT_EQ(b, 2u);
  EXPECT_EQ(e, 5u);
}

TEST(FeatureOutputs, NamedAfterTheInputInTheFolder) {
  struct Case {
    const char* input;
    Output_Format f;
    const char* want;
  };
  // Only the last extension is replaced, so take.1.flac keeps its .1. Both kinds of slash end the
  // folder part, a dot in a folder name is not an extension, and neither is the leading dot of
  // .hidden.
  const Case kCases[] = {
      {"a.wav", Output_Format::txt, "out/a.txt"},
      {"rec/sub/take.1.flac", Output_Format::npy, "out/take.1.npy"},
      {"rec\\win.wav", Output_Format::bin, "out/win.bin"},
      {"dir.d/noext", Output_Format::txt, "out/noext.txt"},
      {".hidden", Output_Format::npy, "out/.hidden.npy"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(output_name(c.input, "out", c.f), c.want);
  }
}

TEST(FeatureSettings, DefaultsAndEachRefusal) {
  add_feature_params();
  Feature_Settings s;
  std::string why;
  ASSERT_TRUE(read_settings(&s, &why)) << why;
  EXPECT_EQ(s.dim, 512);
  EXPECT_EQ(s.hop, 256);
  EXPECT_EQ(s.window, Window_Shape::hann);
  EXPECT_EQ(s.floor, -20.0);
  EXPECT_EQ(s.format, Output_Format::txt);
  EXPECT_EQ(s.out, "features");
  EXPECT_EQ(s.jobs, 0u);
  EXPECT_EQ(s.shard.k, 1u);
  EXPECT_EQ(s.shard.n, 1u);

  struct Case {
    const char* name;
    const char* value;
    const char* why;
  };
  // Each row spoils one setting and leaves the others at their defaults, so the message can only
  // be about that one. The text inf is refused although C's number parsing reads it as a value.
  const Case kCases[] = {
      {"dim", "1", "-dim 1: a whole number from 2 to 65536"},
      {"dim", "", "-dim : a whole number from 2 to 65536"},
      {"dim", "512x", "-dim 512x: a whole number from 2 to 65536"},
      {"dim", "65537", "-dim 65537: a whole number from 2 to 65536"},
      {"hop", "0", "-hop 0: a whole number from 1 to 16777216"},
      {"jobs", "-1", "-jobs -1: a whole number from 0 to 1024"},
      {"window", "hamming", "-window hamming: hann, gauss or none"},
      {"floor", "low", "-floor low: a number"},
      {"floor", "inf", "-floor inf: a number"},
      {"format", "csv", "-format csv: txt, bin or npy"},
      {"out", "", "-out: a folder name"},
      {"shard", "5/4", "-shard 5/4: k/n with 1 <= k <= n <= 1000000"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.value);
    // Adding the parameters again brings back the defaults; otherwise the bad dim of an earlier
    // row would still be set when hop is tried.
    add_feature_params();
    set_param(c.name, c.value);
    // Without this, a refusal that wrote no message could pass on the text left by the row before.
    why.clear();
    EXPECT_FALSE(read_settings(&s, &why));
    EXPECT_EQ(why, c.why);
  }
  add_feature_params();
  // Spaces around a number are accepted here, unlike in a shard.
  set_param("dim", " 64 ");
  set_param("window", "none");
  set_param("format", "npy");
  set_param("shard", "2/3");
  // The same s went through every refusal above, so this also shows that a good read replaces what
  // it held.
  ASSERT_TRUE(read_settings(&s, &why)) << why;
  EXPECT_EQ(s.dim, 64);
  EXPECT_EQ(s.window, Window_Shape::none);
  EXPECT_EQ(s.format, Output_Format::npy);
  EXPECT_EQ(s.shard.k, 2u);
}

}  // namespace
