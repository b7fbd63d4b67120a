// The process-wide table of output files kept open by name, so that a line can be
// written to a file by naming it (file_table_puts). A name takes the first free
// slot on first use and keeps it, and the mode it was first opened with, for the
// rest of the process. The table never closes a stream while the program runs; at
// normal process exit every stream is closed through file_close, which reports a
// file whose writes failed ("write failed", with its key wait).
// Thread-hostile: the table is process-wide; use it from one thread at a time,
// or before other threads start.
#pragma once

#include <cstdio>

#include "vectkit/strings/str_list.h"

namespace vectkit {

struct File_Table {
  std::FILE** handles;  // one stream per slot; null while free, or when the open failed
  str_list names;       // file name per slot (new[] copies); null marks a free slot
  str_list modes;       // mode of the first open per slot (new[] copies)
  int num;              // number of slots
};

// The table, or null until it is created.
extern File_Table* file_table;

// Slots a table gets when it is first used without file_table_init.
inline constexpr int kFileTableDefault = 64;

// Creates the table with `n` free slots (at least 1). Does nothing when the table
// exists already: its names keep their slots.
void file_table_init(int n);

// The slot that holds `name` (compared byte for byte; `mode` is not compared),
// opening it with file_open and `mode` into the first free slot on first use.
// When the open fails (reported by file_open) the slot keeps the name and a null
// stream. When every slot is in use, "File Handle is full!!" is reported through
// error_msg (one key wait) and the process ends with status -1 (255), nothing
// opened. Creates the table (kFileTableDefault slots) if need be.
int file_table_open(const char* name, const char* mode);

// Writes `text` and "\n" to the file `name`, opened on first use with mode "w".
// Nothing is written for a slot whose file could not be created.
void file_table_puts(const char* name, const char* text);

}  // namespace vectkit
