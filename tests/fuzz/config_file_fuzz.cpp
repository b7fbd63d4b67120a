// Fuzzes the configuration readers over arbitrary files, and the writers' quoting
// by a round trip.
//
// A malformed file (a pair not led by an option, a last option without value) ends
// the process, which libFuzzer would count as a crash; that exit is covered by the
// unit tests. So the input's terms are taken first with get_term, the reader's own
// tokenizer, and only files whose terms pair up are read. Beyond the sanitizers'
// checks, the table must then hold exactly what the pairs say by the table's own
// rules (the last value wins, values cut to 1023, long names and names past 256
// refused), in both widths of the reader; and every value the writers can
// represent must read back unchanged from what write_config and write_config_t wrote.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_support.h"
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

// The terms of the file as the reader takes them.
std::vector<std::string> terms_of(const char* path) {
  std::vector<std::string> terms;
  std::FILE* fp = std::fopen(path, "r");
  FUZZ_CHECK(fp != nullptr);
  while (char* t = get_term(fp)) {
    terms.emplace_back(t);
    delete[] t;
  }
  std::fclose(fp);
  return terms;
}

bool pairs_up(const std::vector<std::string>& terms) {
  if (terms.size() % 2 != 0) return false;
  for (std::size_t c = 0; c < terms.size(); c += 2) {
    if (terms[c][0] != '-') return false;
  }
  return true;
}

// What the table must hold after reading `terms`, by set_param's rules.
Table expected_table(const std::vector<std::string>& terms) {
  Table t = {{"list", "0"}, {"test", "0"}, {"config", "config.dat"}};
  for (std::size_t c = 0; c < terms.size(); c += 2) {
    const std::string name = terms[c].substr(1);
    const std::string value = terms[c + 1].substr(0, kParamText - 1);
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

// A value that reads back as written, once the writers have quoted it where they
// must: no comment sign or line end in it, no leading quote, and no quote together
// with a separator. Names are written as they are: one read from a quoted option
// ("-a b" in quotes) holds a separator and cannot be written back.
bool representable(const std::string& v) {
  if (v.find_first_of("#\n\r") != std::string::npos) return false;
  if (!v.empty() && v[0] == '"') return false;
  return v.find('"') == std::string::npos || v.find_first_of(" \t,") == std::string::npos;
}
bool writable_name(const std::string& name) { return name.find_first_of(" \t,#\n\r") == std::string::npos; }

bool ascii(const std::string& s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Writes the parameters the writers can represent with write_config (or
// write_config_t), overwrites them and reads the file back.
void round_trip(const Table& t, bool wide) {
  Table kept;
  for (std::size_t i = 3; i < t.size(); ++i) {
    if (!representable(t[i].second) || !writable_name(t[i].first)) continue;
    // A name's bytes from 0x80 on widen to 0xFF80.. in the table but read back from
    // a byte stream as 0x80..: the wide reader takes such a name for a new one.
    if (wide && !ascii(t[i].first)) continue;
    kept.push_back(t[i]);
  }
  fresh_table();
  // The wide writer writes to the file named by "config", which stays inside the
  // fuzzer's folder.
  set_param("config", "rt.cfg");
  for (const auto& [name, value] : kept) set_param(name.c_str(), value.c_str());
  FUZZ_CHECK((wide ? write_config_t(L"one", L"two") : write_config("rt.cfg", "comment")) == 0);
  for (const auto& entry : kept) set_param(entry.first.c_str(), "overwritten");
  if (wide) {
    read_config_t(L"rt.cfg");
  } else {
    read_config("rt.cfg");
  }
  for (const auto& [name, value] : kept) {
    const int i = get_param_index(name.c_str());
    FUZZ_CHECK(i >= 0);
    // The wide reader takes each byte of the file as a unit of its value, so the
    // narrow copy is the one that holds the bytes written.
    FUZZ_CHECK(value == param_value[i]);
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
  const std::vector<std::string> terms = terms_of("in.cfg");
  if (!pairs_up(terms)) return 0;
  const Table expected = expected_table(terms);

  fresh_table();
  read_config("in.cfg");
  check_table(expected);

  fresh_table();
  FUZZ_CHECK(read_config_t(L"in.cfg") == 0);
  check_table(expected);

  round_trip(expected, false);
  round_trip(expected, true);
  return 0;
}
