// Terms for comparing the number readers with the standard conversions bit for
// bit: the forms the toolkit writes, the cases where rounding is hardest, and the
// forms that only strtod and strtol take, then a few thousand generated numbers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace textin_test {

inline std::vector<std::string> double_terms() {
  const std::string ulp_half = "1.00000000000000011102230246251565404236316680908203125";  // 1 + 2^-53
  std::vector<std::string> terms = {
      // As the writers print them.
      "0.100000000000000005551115123126",
      "-123.456000000000003069544618484",
      "5.",
      ".5",
      "-.5",
      "-0",
      "0",
      "007",
      "1.5E3",
      "1.5e-3x",
      "1e",
      "1e+",
      "12abc",
      // Ties and near-ties between two doubles, long and short.
      "9007199254740993",
      "9007199254740995",
      ulp_half,
      ulp_half + "0000000001",
      ulp_half + std::string(60, '0') + "1",
      "0.1000000000000000055511151231257827021181583404541015625",
      // The ends of the range: the smallest normal and subnormal, past them, the
      // largest double and past it.
      "2.2250738585072011e-308",
      "2.2250738585072014e-308",
      "4.9406564584124654e-324",
      "2.4703282292062327e-324",
      "2.4703282292062328e-324",
      "1.7976931348623157e308",
      "1.7976931348623158e308",
      "1.7976931348623159e308",
      "1e-400",
      "-1e-400",
      "1e400",
      "-1e400",
      // Forms the standard conversion takes and the plain decimal form does not.
      "+1.5",
      "0x1p3",
      "-0x10",
      "0X1A",
      "inf",
      "-Infinity",
      "nan",
      "-nan(0x1)",
      "\v7",
      "\f-2",
      ".",
      "-",
      "-.",
      "+",
      "e5",
      "\"\"",
      // Longer than any number the writers make.
      "0." + std::string(200, '0') + "1",
      std::string(300, '9'),
      "1." + std::string(150, '0') + "1",
  };
  std::mt19937_64 gen(20240601);
  const char* const kFormats[] = {"%.30f", "%.25f", "%.17g", "%.25e", "%.3g", "%a"};
  for (int i = 0; i < 3000; i++) {
    const std::uint64_t bits = gen();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (!(v == v) || v - v != 0.0) continue;  // NaN and infinities are above
    char buf[512];
    std::snprintf(buf, sizeof buf, kFormats[i % 6], v);
    terms.push_back(buf);
    // Values of the size the toolkit's data has.
    std::snprintf(buf, sizeof buf, "%.30f", static_cast<double>(bits >> 11) / 9007199254740992.0 * 2000.0 - 1000.0);
    terms.push_back(buf);
  }
  return terms;
}

inline std::vector<std::string> int_terms() {
  return {"0",
          "-0",
          "007",
          "12",
          "-3",
          "2147483647",
          "2147483648",
          "-2147483648",
          "-2147483649",
          "99999999999999999999",
          "-99999999999999999999",
          "+5",
          "0x10",
          "12abc",
          "1.5",
          "1e3",
          "-",
          "+",
          "\v4",
          "\"\"",
          std::string(200, '0') + "17",
          "-" + std::string(300, '9')};
}

}  // namespace textin_test
