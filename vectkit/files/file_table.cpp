#include "vectkit/files/file_table.h"

#include <cstdlib>
#include <cstring>

#include "vectkit/diag/error_msg.h"
#include "vectkit/files/file_close.h"
#include "vectkit/files/file_open.h"
#include "vectkit/strings/str_dup.h"

namespace vectkit {

File_Table* file_table = nullptr;

namespace {

// The runtime would flush the streams at exit too, but silently: a file that
// could not be written would go unnoticed.
void close_table() {
  File_Table* t = file_table;
  if (t == nullptr) return;  // a program (a test) that gave its table back
  for (int i = 0; i < t->num; ++i) {
    if (t->handles[i] != nullptr) file_close(t->handles[i], t->names.vec[i]);
    t->handles[i] = nullptr;
  }
}

}  // namespace

void file_table_init(int n) {
  if (file_table != nullptr) return;
  if (n < 1) n = 1;
  File_Table* t = new File_Table;
  t->num = n;
  t->handles = new std::FILE*[static_cast<std::size_t>(n)]();
  str_list_init(&t->names, static_cast<std::uint32_t>(n));
  str_list_init(&t->modes, static_cast<std::uint32_t>(n));
  file_table = t;
  // Without the handler exit() still flushes and closes the streams; only the
  // report of a write that fails there would be lost.
  (void)std::atexit(close_table);
}

int file_table_open(const char* name, const char* mode) {
  if (file_table == nullptr) file_table_init(kFileTableDefault);
  File_Table* t = file_table;
  int free_slot = -1;
  for (int i = 0; i < t->num; ++i) {
    if (t->names.vec[i] == nullptr) {
      if (free_slot < 0) free_slot = i;
    } else if (std::strcmp(t->names.vec[i], name) == 0) {
      return i;
    }
  }
  if (free_slot < 0) {
    error_msg("File Handle is full!!");
    std::exit(-1);
  }
  t->names.vec[free_slot] = str_dup(name);
  t->modes.vec[free_slot] = str_dup(mode);
  t->handles[free_slot] = file_open(name, mode);
  return free_slot;
}

void file_table_puts(const char* name, const char* text) {
  const int slot = file_table_open(name, "w");  // may create the table
  std::FILE* fp = file_table->handles[slot];
  if (fp != nullptr) std::fprintf(fp, "%s\n", text);
}

}  // namespace vectkit
