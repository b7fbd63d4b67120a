// Fuzzes the configuration readers over arbitrary files, and the writers by a
// round trip.
//
// A malformed file (a pair not led by an option, a last option without value) ends
// the process, which libFuzzer would count as a crash; that exit is covered by the
// unit tests. So the input's terms are taken first by a model of the term reader
// written here (separators, comments, quotes, a term cut to 4095 units with the
// rest of it dropped), and only files whose terms pair up are read; a reader that
// splits a term the model keeps whole ends the process or sets a parameter the
// model does not have, and either is a finding. Beyond the sanitizers' checks, the
// table must then hold exactly what the pairs say by the table's own rules (the
// last value wins, values cut to 1023, long names and names past 256 refused), in
// both widths of the reader; the wide reader reads the bytes as UTF-8, so its
// model runs over the units the bytes decode to. And every value the writers can
// represent, with comments taken from the input (line ends and all), must read
// back from what write_config and write_config_t wrote, with no other setting.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "platform/wide_text.h"
#include "vectkit/params/config_file.h"
#include "vectkit/params/param_table.h"
#include "vectkit/textin/tokenizer.h"

using namespace vectkit;

namespace {

using Table = std::vector<std::pair<std::string, std::string>>;

void write_bytes(const char* path, const unsigned char* data, std::size_t size) {
  std::FILE* fp = std::fopen(path, "wb");
  FUZZ_CHECK(fp != nullptr);
  std::fwrite(data, 1, size, fp);
  std::fclose(fp);
}

void fresh_table() {
  param_count = 0;
  set_param("list", "0");
  set_param("test", "0");
  set_param("config", "config.dat");
}

// The terms of `text` as the term reader takes them, over bytes or over units.
template <typename Text>
std::vector<Text> terms_of(const Text& text) {
  using Unit = typename Text::value_type;
  constexpr std::size_t kEnd = ~std::size_t{0};
  std::size_t at = 0;
  // One unit with a comment read as the unit that ends it.
  auto next = [&]() -> std::size_t {
    if (at >= text.size()) return kEnd;
    // As the reader sees it: a byte 0..255, a unit 0..0xFFFF; never the end.
    auto value = [](Unit u) { return static_cast<std::size_t>(static_cast<std::make_unsigned_t<Unit>>(u)); };
    Unit c = text[at++];
    if (c != '#') return value(c);
    while (at < text.size() && text[at] != '\n' && text[at] != '\r') ++at;
    return at < text.size() ? value(text[at++]) : kEnd;
  };
  auto separator = [](std::size_t c) { return c == ' ' || c == '\t' || c == ',' || c == '\n' || c == '\r'; };
  std::vector<Text> terms;
  for (;;) {
    std::size_t c;
    do {
      c = next();
    } while (separator(c));
    if (c == kEnd) break;
    Text term;
    auto keep = [&](std::size_t u) {
      if (term.size() < static_cast<std::size_t>(kTermMax)) term.push_back(static_cast<Unit>(u));
    };
    bool ended = false;
    if (c == '"') {
      while ((c = next()) != '"' && c != '\n' && c != '\r' && c != kEnd) keep(c);
      ended = c == kEnd;
    } else {
      keep(c);
    }
    if (!ended) {
      while (!separator(c = next()) && c != kEnd) keep(c);
    }
    // The reader hands the term back as a C string: a NUL ends it.
    const std::size_t nul = term.find(Unit{0});
    if (nul != Text::npos) term.resize(nul);
    terms.push_back(term);
  }
  return terms;
}

template <typename Text>
bool pairs_up(const std::vector<Text>& terms) {
  if (terms.size() % 2 != 0) return false;
  for (std::size_t c = 0; c < terms.size(); c += 2) {
    if (terms[c][0] != '-') return false;
  }
  return true;
}

// What the table must hold after reading `terms`, by set_param's rules, in the
// reader's width.
template <typename Text>
std::vector<std::pair<Text, Text>> expected_table(const std::vector<Text>& terms) {
  auto text = [](const char* s) { return Text(s, s + std::strlen(s)); };
  std::vector<std::pair<Text, Text>> t = {
      {text("list"), text("0")}, {text("test"), text("0")}, {text("config"), text("config.dat")}};
  for (std::size_t c = 0; c < terms.size(); c += 2) {
    const Text name = terms[c].substr(1);
    const Text value = terms[c + 1].substr(0, kParamText - 1);
    if (name.size() >= static_cast<std::size_t>(kParamText)) continue;
    bool found = false;
    for (auto& entry : t) {
      if (entry.first == name) {
        entry.second = value;
        found = true;
        break;
      }
    }
    if (!found && t.size() < static_cast<std::size_t>(kParamMax)) t.emplace_back(name, value);
  }
  return t;
}

void check_table(const Table& t) {
  FUZZ_CHECK(param_count == static_cast<std::int32_t>(t.size()));
  for (std::size_t i = 0; i < t.size(); ++i) {
    FUZZ_CHECK(t[i].first == param_name[i]);
    FUZZ_CHECK(t[i].second == param_value[i]);
  }
}

void check_table(const std::vector<std::pair<std::wstring, std::wstring>>& t) {
  FUZZ_CHECK(param_count == static_cast<std::int32_t>(t.size()));
  for (std::size_t i = 0; i < t.size(); ++i) {
    FUZZ_CHECK(t[i].first == param_name_t[i]);
    FUZZ_CHECK(t[i].second == param_value_t[i]);
  }
}

// A value that reads back as written, once the writers have quoted it where they
// must and written its line ends as blanks: no comment sign in it, no leading
// quote, and no quote together with a separator. Names are written as they are:
// one read from a quoted option ("-a b" in quotes) holds a separator and cannot
// be written back.
bool representable(const std::string& v) {
  if (v.find('#') != std::string::npos) return false;
  if (!v.empty() && v[0] == '"') return false;
  return v.find('"') == std::string::npos || v.find_first_of(" \t,\n\r") == std::string::npos;
}
bool writable_name(const std::string& name) { return name.find_first_of(" \t,#\n\r") == std::string::npos; }

std::string blanked(std::string v) {
  for (char& c : v) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return v;
}

std::wstring units_of(const std::string& bytes) {
  return vectkit::internal::units_of_bytes(bytes.data(), bytes.size());
}

// Writes the parameters the writers can represent with write_config (or
// write_config_t, the table set in wide from the units the bytes decode to) under
// the comments `comment`, overwrites them and reads the file back: each must come
// back, with its line ends as blanks, and nothing else may be set.
void round_trip(const Table& t, const std::string& comment, bool wide) {
  Table kept;
  for (std::size_t i = 3; i < t.size(); ++i) {
    if (!representable(t[i].second) || !writable_name(t[i].first)) continue;
    kept.push_back(t[i]);
  }
  fresh_table();
  // The wide writer writes to the file named by "config", which stays inside the
  // fuzzer's folder.
  set_param("config", "rt.cfg");
  for (const auto& [name, value] : kept) {
    if (wide) {
      set_param_t(units_of(name).c_str(), units_of(value).c_str());
    } else {
      set_param(name.c_str(), value.c_str());
    }
  }
  const std::int32_t count = param_count;
  if (wide) {
    const std::wstring c = units_of(comment);
    FUZZ_CHECK(write_config_t(c.c_str(), c.c_str()) == 0);
  } else {
    FUZZ_CHECK(write_config("rt.cfg", comment.c_str()) == 0);
  }
  for (const auto& entry : kept) {
    if (wide) {
      set_param_t(units_of(entry.first).c_str(), L"overwritten");
    } else {
      set_param(entry.first.c_str(), "overwritten");
    }
  }
  if (wide) {
    read_config_t(L"rt.cfg");
  } else {
    read_config("rt.cfg");
  }
  FUZZ_CHECK(param_count == count);
  for (const auto& [name, value] : kept) {
    if (wide) {
      const int i = get_param_index_t(units_of(name).c_str());
      FUZZ_CHECK(i >= 0);
      FUZZ_CHECK(units_of(blanked(value)) == param_value_t[i]);
    } else {
      const int i = get_param_index(name.c_str());
      FUZZ_CHECK(i >= 0);
      FUZZ_CHECK(blanked(value) == param_value[i]);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vectkit_fuzz::quiet_stdin();
  if (chdir(vectkit_fuzz::scratch_dir("vectkit-config").c_str()) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  write_bytes("in.cfg", data, size);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> terms = terms_of(bytes);
  const std::vector<std::wstring> units = terms_of(units_of(bytes));
  if (!pairs_up(terms) || !pairs_up(units)) return 0;

  fresh_table();
  read_config("in.cfg");
  check_table(expected_table(terms));

  fresh_table();
  FUZZ_CHECK(read_config_t(L"in.cfg") == 0);
  check_table(expected_table(units));

  // The comments: the input's first line ends and all, up to its NUL.
  const std::string comment = bytes.substr(0, std::min<std::size_t>(bytes.find('\0'), 80));
  const Table expected = expected_table(terms);
  round_trip(expected, comment, false);
  round_trip(expected, comment, true);
  return 0;
}
