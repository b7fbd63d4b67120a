// Fuzzes the number readers in two ways.
//
// The term readers never fail, so they run over the raw input until it ends, each
// number checked against the standard conversion of the same term.
//
// The digit readers end the process on the first character they do not expect,
// and libFuzzer would count every such exit as a crash. So they are not given raw
// bytes: the input is taken as a recipe for a valid file instead (numbers of the
// reader's kind, with separators, CR LF line ends and comments of arbitrary bytes
// between them), the file is written, and each number must read back as written,
// through the digit reader and through the term reader alike. The exit path itself
// is covered by the unit tests.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "vectkit/textin/tokenizer.h"
#include "vectkit/textin/typed_readers.h"

using namespace vectkit;

namespace {

using vectkit_fuzz::MemStream;

std::int32_t clamp32(std::int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

// A twin stream gives the same terms through get_term, and each number read must
// be the standard conversion of its term, bit for bit (no term: 0).
void term_readers(const unsigned char* data, std::size_t size) {
  MemStream in(data, size);
  MemStream twin(data, size);
  if (in.get() == nullptr) return;
  for (std::size_t calls = 0; !std::feof(in.get()); ++calls) {
    FUZZ_CHECK(calls <= size + 1);
    char* term = get_term(twin.get());
    const char* text = term != nullptr ? term : "";
    switch (calls % 3) {
      case 0:
        FUZZ_CHECK(read_int(in.get()) == clamp32(std::strtol(text, nullptr, 10)));
        break;
      case 1:
        FUZZ_CHECK(read_long(in.get()) == clamp32(std::strtol(text, nullptr, 10)));
        break;
      default: {
        const double want = std::strtod(text, nullptr);
        const double got = read_double(in.get());
        FUZZ_CHECK(std::memcmp(&got, &want, sizeof got) == 0);
      }
    }
    delete[] term;
  }
  FUZZ_CHECK(read_int(in.get()) == 0 && read_double(in.get()) == 0.0);
}

// Takes bytes from the front of the input; 0 once it is used up.
class Recipe {
 public:
  Recipe(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ == size_; }
  unsigned byte() { return at_ < size_ ? data_[at_++] : 0u; }
  std::uint32_t word() {
    std::uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w = (w << 8) | byte();
    return w;
  }

 private:
  const unsigned char* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

enum class Kind { kInt, kUint, kFloat, kWideInt };

struct Item {
  Kind kind;
  std::int32_t int_value;  // what the integer readers must return
  std::string text;        // the number as written
};

// What may stand between two numbers: at least one separator, or a comment, which
// ends the number like a line end.
void append_gap(Recipe& r, std::string& file) {
  unsigned n = 1 + r.byte() % 3;
  for (unsigned i = 0; i < n; ++i) {
    switch (r.byte() % 7) {
      case 0:
        file += ' ';
        break;
      case 1:
        file += '\t';
        break;
      case 2:
        file += ',';
        break;
      case 3:
        file += '\n';
        break;
      case 4:
        file += "\r\n";
        break;
      default: {
        file += '#';
        for (unsigned k = r.byte() % 16; k > 0; --k) {
          char c = static_cast<char>(r.byte());
          if (c != '\n' && c != '\r') file += c;
        }
        file += (r.byte() & 1) ? "\n" : "\r\n";
      }
    }
  }
}

Item make_item(Recipe& r) {
  char text[64];
  switch (r.byte() % 4) {
    case 0: {
      auto v = static_cast<std::int32_t>(r.word());
      std::snprintf(text, sizeof text, "%d", static_cast<int>(v));
      return {Kind::kInt, v, text};
    }
    case 1: {
      // Unsigned digits past INT32_MAX wrap like the 32-bit sum they are.
      std::uint32_t u = r.word();
      std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(u));
      return {Kind::kUint, static_cast<std::int32_t>(u), text};
    }
    case 2: {
      // Up to four whole digits and three after the point keep every sum exact in
      // single precision, so the only error left is the final rounding.
      unsigned whole = r.word() % 10000;
      unsigned frac_digits = r.byte() % 4;
      unsigned frac = frac_digits == 0 ? 0 : r.word() % static_cast<unsigned>(std::pow(10, frac_digits));
      bool negative = r.byte() & 1;
      bool no_whole = whole == 0 && frac_digits > 0 && (r.byte() & 1);  // ".5"
      std::string t = negative ? "-" : "";
      if (!no_whole) t += std::to_string(whole);
      if (frac_digits > 0) {
        std::snprintf(text, sizeof text, ".%0*u", static_cast<int>(frac_digits), frac);
        t += text;
      }
      return {Kind::kFloat, 0, t};
    }
    default: {
      auto v = static_cast<std::int32_t>(r.word());
      std::snprintf(text, sizeof text, "%d", static_cast<int>(v));
      return {Kind::kWideInt, v, text};
    }
  }
}

void digit_readers(const unsigned char* data, std::size_t size) {
  Recipe r(data, size);
  std::string file;
  std::vector<Item> items;
  append_gap(r, file);
  while (!r.empty() && items.size() < 256) {
    items.push_back(make_item(r));
    file += items.back().text;
    append_gap(r, file);
  }
  if (items.empty()) return;

  MemStream strict(reinterpret_cast<const unsigned char*>(file.data()), file.size());
  MemStream lenient(reinterpret_cast<const unsigned char*>(file.data()), file.size());
  for (const Item& item : items) {
    switch (item.kind) {
      case Kind::kInt:
        FUZZ_CHECK(get_int(strict.get()) == item.int_value);
        FUZZ_CHECK(read_int(lenient.get()) == item.int_value);
        break;
      case Kind::kWideInt:
        FUZZ_CHECK(get_int_t(strict.get()) == item.int_value);
        FUZZ_CHECK(read_long(lenient.get()) == item.int_value);
        break;
      case Kind::kUint:
        FUZZ_CHECK(get_uint(strict.get()) == item.int_value);
        // The term reader clamps where the digit reader wraps.
        FUZZ_CHECK(read_int(lenient.get()) == clamp32(std::stoll(item.text)));
        break;
      case Kind::kFloat: {
        float expected = std::strtof(item.text.c_str(), nullptr);
        float got = get_float(strict.get());
        FUZZ_CHECK(std::fabs(got - expected) <= std::fabs(expected) * 1.2e-7f);
        FUZZ_CHECK(read_double(lenient.get()) == std::strtod(item.text.c_str(), nullptr));
        break;
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vectkit_fuzz::quiet_stdin();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  term_readers(data, size);
  digit_readers(data, size);
  return 0;
}
