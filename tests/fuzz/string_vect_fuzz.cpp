// Fuzzes the string-vector readers (string_Vect::Read and ReadWords,
// string_Vects::Read and ReadList) through files in both path widths, and the wide
// Read and ReadList over UTF-16LE files with and without the byte-order mark.
//
// The count lines are read by get_int, which ends the process on anything but a
// number; that exit is covered by the unit tests. So the first bytes of the input
// choose the counts, small ones or ones far beyond any input (up to INT_MAX),
// which are written as numbers, and the rest is the body of the file, arbitrary
// bytes. Beyond the sanitizers' checks (and their allocator's limit, which a
// count given straight to alloc exceeds) every string must be terminated within
// its units and hold at most kStringMax of them, the vectors may hold no more
// strings than their counts and their files allow, and the two path widths must
// read the same 8-bit file alike (both read it by the same byte rule).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "vectkit/params/string_vect.h"

using namespace vectkit;

namespace {

void write_bytes(const char* path, const std::string& bytes) {
  std::FILE* fp = std::fopen(path, "wb");
  FUZZ_CHECK(fp != nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), fp);
  std::fclose(fp);
}

std::string utf16le(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

void check_string(const String& s) {
  if (s.vec == nullptr) {
    FUZZ_CHECK(s.num == 0);
    return;
  }
  FUZZ_CHECK(s.num >= 1 && s.num <= kStringMax + 1);
  FUZZ_CHECK(s.vec[s.num - 1] == 0);
}

bool same(const String& a, const String& b) {
  if (a.num != b.num) return false;
  for (std::uint32_t i = 0; i < a.num; ++i) {
    if (a.vec[i] != b.vec[i]) return false;
  }
  return true;
}

// Every string read takes at least one byte of the file.
void check_vect(const string_Vect& v, std::uint32_t count, std::size_t file_size) {
  FUZZ_CHECK(v.num <= count && v.num <= file_size);
  for (std::uint32_t i = 0; i < v.num; ++i) check_string(v.vec[i]);
}

bool same(const string_Vect& a, const string_Vect& b) {
  if (a.num != b.num) return false;
  for (std::uint32_t i = 0; i < a.num; ++i) {
    if (!same(a.vec[i], b.vec[i])) return false;
  }
  return true;
}

void check_table(const string_Vects& t, std::uint32_t cols, std::uint32_t rows, std::size_t file_size) {
  FUZZ_CHECK(t.rows <= rows && t.rows <= file_size + 1);
  FUZZ_CHECK(t.cols <= cols && t.cols <= file_size + 1);
  for (std::uint32_t j = 0; j < t.rows; ++j) {
    FUZZ_CHECK(t.row[j].num == t.cols);
    for (std::uint32_t i = 0; i < t.cols; ++i) check_string(t.row[j].vec[i]);
  }
}

// A list has exactly its `fields` rows, and at most one entry per line.
void check_list(const string_Vects& t, std::uint32_t fields, std::size_t file_size) {
  FUZZ_CHECK(t.rows == fields);
  FUZZ_CHECK(t.cols <= file_size);
  for (std::uint32_t j = 0; j < t.rows; ++j) {
    FUZZ_CHECK(t.row[j].num == t.cols);
    for (std::uint32_t i = 0; i < t.cols; ++i) check_string(t.row[j].vec[i]);
  }
}

bool same(const string_Vects& a, const string_Vects& b) {
  if (a.rows != b.rows || a.cols != b.cols) return false;
  for (std::uint32_t j = 0; j < a.rows; ++j) {
    if (!same(a.row[j], b.row[j])) return false;
  }
  return true;
}

// Reads the file at `path` with both path widths and checks what they give.
void vect_readers(const std::string& counted, std::uint32_t count) {
  write_bytes("v.txt", counted);
  string_Vect narrow;
  string_Vect wide;
  FUZZ_CHECK(narrow.Read("v.txt") == 0);
  FUZZ_CHECK(wide.Read(L"v.txt") == 0);
  check_vect(narrow, count, counted.size());
  FUZZ_CHECK(same(narrow, wide));
  narrow.dispose();
  wide.dispose();

  FUZZ_CHECK(narrow.ReadWords("v.txt") == 0);
  FUZZ_CHECK(wide.ReadWords(L"v.txt") == 0);
  check_vect(narrow, count, counted.size());
  FUZZ_CHECK(same(narrow, wide));
  narrow.dispose();
  wide.dispose();
}

void table_readers(const std::string& body, std::uint32_t cols, std::uint32_t rows, std::uint32_t fields) {
  write_bytes("t.txt", std::to_string(cols) + "\n" + std::to_string(rows) + "\n" + body);
  string_Vects narrow;
  string_Vects wide;
  FUZZ_CHECK(narrow.Read("t.txt") == 0);
  FUZZ_CHECK(wide.Read(L"t.txt") == 0);
  check_table(narrow, cols, rows, body.size());
  FUZZ_CHECK(same(narrow, wide));
  narrow.dispose();
  wide.dispose();

  write_bytes("l.txt", body);
  FUZZ_CHECK(narrow.ReadList(fields, "l.txt", ".d") == 0);
  FUZZ_CHECK(wide.ReadList(fields, L"l.txt", L".d") == 0);
  check_list(narrow, fields, body.size());
  FUZZ_CHECK(same(narrow, wide));
  narrow.dispose();
  wide.dispose();
}

// The wide Read of UTF-16LE: with the mark the body is read as 16-bit units of any
// value; without it the file is 8-bit text full of NULs. A list file in UTF-16LE
// is read byte by byte by both ReadList forms, mark or none.
void utf16_readers(const std::string& body, std::uint32_t count, std::uint32_t fields) {
  const std::string head = utf16le(std::to_string(count) + "\n");
  const std::string files[] = {std::string("\xff\xfe", 2) + head + body, head + body};
  // Without the mark the count ends at the NUL after its first digit.
  const std::uint32_t counts[] = {count, static_cast<std::uint32_t>(std::to_string(count)[0] - '0')};
  for (int k = 0; k < 2; ++k) {
    write_bytes("u.txt", files[k]);
    string_Vect v;
    FUZZ_CHECK(v.Read(L"u.txt") == 0);
    check_vect(v, counts[k], files[k].size());
    v.dispose();

    string_Vects narrow;
    string_Vects wide;
    FUZZ_CHECK(narrow.ReadList(fields, "u.txt", ".d") == 0);
    FUZZ_CHECK(wide.ReadList(fields, L"u.txt", L".d") == 0);
    check_list(narrow, fields, files[k].size());
    FUZZ_CHECK(same(narrow, wide));
    narrow.dispose();
    wide.dispose();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vectkit_fuzz::quiet_stdin();
  // The readers take paths: the files live in a folder of their own.
  if (chdir(vectkit_fuzz::scratch_dir("vectkit-strings").c_str()) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  // Most inputs take small counts, which the body can fill; the top values of a
  // byte stand for counts no file of the fuzzer's can.
  constexpr std::uint32_t kHuge[] = {65536, 100000000, 2000000000, 2147483647};
  auto count_of = [&](std::uint8_t b, std::uint32_t small) { return b >= 0xFC ? kHuge[b - 0xFC] : b % small; };
  const std::uint32_t count = count_of(data[0], 64u);
  const std::uint32_t cols = count_of(data[1], 16u);
  const std::uint32_t rows = count_of(data[2], 16u);
  const std::uint32_t fields = data[3] % 5u;
  const std::string body(reinterpret_cast<const char*>(data) + 4, size - 4);
  vect_readers(std::to_string(count) + "\n" + body, count);
  table_readers(body, cols, rows, fields);
  utf16_readers(body, count, fields);
  return 0;
}
