// Fuzzes the readers of the toolkit's small files over arbitrary file contents:
// name lists (both widths), input-file lists (both widths) and whole-file loads.
// The input becomes a file; beyond the sanitizers' checks every reader must stay
// within what the file holds: no more names than lines, no name longer than a
// line may be, no byte that the file does not have.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "vectkit/files/small_files.h"
#include "vectkit/textfiles/in_files.h"
#include "vectkit/textfiles/text_files.h"
#include "vectkit/textin/tokenizer.h"

using namespace vectkit;

namespace {

std::string file_name;
std::wstring file_name_t;

void remove_file() { std::remove(file_name.c_str()); }

void write_input(const std::uint8_t* data, std::size_t size) {
  std::FILE* fp = std::fopen(file_name.c_str(), "wb");
  FUZZ_CHECK(fp != nullptr);
  FUZZ_CHECK(std::fwrite(data, 1, size, fp) == size);
  FUZZ_CHECK(std::fclose(fp) == 0);
}

// Each name comes from one line, which is at least its length and a line end.
// Only a line that begins with a NUL reads as empty, and the wide name list
// passes over those (`empty_ok` false).
template <typename Char>
void check_names(Char** vec, std::uint32_t num, std::size_t units, bool empty_ok = true) {
  FUZZ_CHECK(num <= units / 2 + 1);
  for (std::uint32_t i = 0; i < num; ++i) {
    FUZZ_CHECK(vec[i] != nullptr);
    const std::size_t n = std::char_traits<Char>::length(vec[i]);
    FUZZ_CHECK(empty_ok || n >= 1);
    FUZZ_CHECK(n <= static_cast<std::size_t>(kLineMax) && n <= units);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vectkit_fuzz::quiet_stdin();
  file_name = "/tmp/vectkit-fuzz-text-" + std::to_string(::getpid()) + ".txt";
  file_name_t.assign(file_name.begin(), file_name.end());
  std::atexit(remove_file);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  write_input(data, size);

  std::size_t n = 99;
  char* text = load_text(file_name.c_str(), &n);
  FUZZ_CHECK(text != nullptr && n == size);
  FUZZ_CHECK(std::memcmp(text, data, size) == 0 && text[size] == '\0');
  delete[] text;

  str_list list;
  read_name_list(file_name.c_str(), &list);
  check_names(list.vec, list.num, size);
  str_list_free(list.vec, list.num);

  // The wide list reads two bytes a unit.
  str_list_t list_t;
  read_name_list_t(file_name_t.c_str(), &list_t);
  check_names(list_t.vec, list_t.num, size / 2, false);
  str_list_free_t(list_t.vec, list_t.num);

  // A list file's names lose their extension: each is shorter than its line.
  str_list* in = read_in_list(".txt", file_name.c_str());
  FUZZ_CHECK(in != nullptr);
  check_names(in->vec, in->num, size);
  for (std::uint32_t i = 0; i < in->num; ++i) FUZZ_CHECK(std::strlen(in->vec[i]) + 4 <= size);
  str_list_free(in->vec, in->num);
  delete in;

  str_list_t* in_t = read_in_list_t(L".txt", file_name_t.c_str());
  FUZZ_CHECK(in_t != nullptr);
  check_names(in_t->vec, in_t->num, size);
  str_list_free_t(in_t->vec, in_t->num);
  delete in_t;
  return 0;
}
