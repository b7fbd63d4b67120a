/*
 * Writes a log as tab-separated records, one line each, to a stream that stays open between calls.
 * A constructor opens the stream and keeps a copy of the file name; a Put overload then checks the
 * stream, writes its values and leaves the parameter echo and line feed to end_narrow or end_wide.
 * The stream's own error flag carries a failure from one call to the next: later records are
 * skipped, and Close reports it using the saved name.
 */
#include "vectkit/textfiles/log_file.h"

#include "platform/wide_stream.h"
#include "vectkit/files/file_close.h"
#include "vectkit/files/file_open.h"
#include "vectkit/files/file_query.h"
#include "vectkit/params/param_echo.h"
#include "vectkit/strings/str_dup.h"

namespace vectkit {

namespace {

using vectkit::internal::wide_fprintf;
using vectkit::internal::wide_putc;

// A record is written only to an open log whose writes have all gone through so
// far; after a failure the rest would be lost anyway, and Close reports it.
bool writable(std::FILE* fp) { return fp != nullptr && std::ferror(fp) == 0; }

}  // namespace

// ---------------------------------------------------------------------------
// Life cycle

Log_File::Log_File(const char* file_name, const char* mode)
    : stream(file_open(file_name, mode)), wide(0), name(nullptr), name_t(nullptr) {
  // The name is copied just for an open log, so after a failed open there is nothing for Close to
  // release.
  if (stream != nullptr) name = str_dup(file_name);
}

Log_File::Log_File(const wchar_t* file_name, const wchar_t* mode)
    : stream(nullptr), wide(1), name(nullptr), name_t(nullptr) {
  // Asked before the open, which would create the file.
  bool existed = file_exists_t(file_name) != 0;
  stream = file_open_t(file_name, mode);
  if (stream == nullptr) return;
  name_t = str_dup_t(file_name);
  // The mark must be the first unit of the file; written when extending an existing log, it would
  // land in the middle of the text.
  if (!existed && vectkit::internal::wide_binary(stream)) wide_putc(L'\xFEFF', stream);
}

void Log_File::Flush() {
  // A failed flush leaves the stream's error flag set, which Close reports once.
  if (stream != nullptr) (void)std::fflush(stream);
}

void Log_File::Close() {
  if (stream == nullptr) return;
  // Whichever name copy is set selects the matching close call. The copies are deleted further
  // down because the close needs the name for its report.
  if (name_t != nullptr) {
    file_close_t(stream, name_t);
  } else {
    file_close(stream, name);
  }
  // A null stream is what turns later Put, Flush and Close calls into no-ops.
  stream = nullptr;
  delete[] name;
  delete[] name_t;
  name = nullptr;
  name_t = nullptr;
}

// ---------------------------------------------------------------------------
// Records: values part, echo, line feed in the record's width

namespace {

void end_narrow(std::FILE* fp) {
  put_param_line(fp);
  std::fputc('\n', fp);
}

// Differs from end_narrow in the line feed alone: on a wide binary stream it must be a whole
// UTF-16 unit, not a single byte.
void end_wide(std::FILE* fp) {
  put_param_line(fp);
  wide_putc(L'\n', fp);
}

}  // namespace

void Log_File::Put(const char* label, int value) {
  // Tested once per record, so a failure inside this record takes effect from the next call on.
  // Put("count", 7) writes 7, a tab, [count] and a tab before the echo.
  if (!writable(stream)) return;
  std::fprintf(stream, "%d\t[%s]\t", value, label);
  end_narrow(stream);
}

void Log_File::Put(const wchar_t* label, int value) {
  if (!writable(stream)) return;
  wide_fprintf(stream, L"%d\t[%ls]\t", value, label);
  end_wide(stream);
}

void Log_File::Put(const char* label, unsigned long value) {
  if (!writable(stream)) return;
  std::fprintf(stream, "%lu\t[%s]\t", value, label);
  end_narrow(stream);
}

void Log_File::Put(const wchar_t* label, unsigned long value) {
  if (!writable(stream)) return;
  wide_fprintf(stream, L"%lu\t[%ls]\t", value, label);
  end_wide(stream);
}

// %f keeps six decimals, so 0.1234567 is logged as 0.123457 and 0.0000001 as 0.000000.
void Log_File::Put(const char* label, double value) {
  if (!writable(stream)) return;
  std::fprintf(stream, "%f\t[%s]\t", value, label);
  end_narrow(stream);
}

void Log_File::Put(double value) {
  if (!writable(stream)) return;
  wide_fprintf(stream, L"%f\t", value);
  end_wide(stream);
}

// The type of the second argument picks the overload: Put(0.5, 42) comes here and pads the size to
// five places, while Put(0.5, 42.0) logs two plain values.
void Log_File::Put(double value, int model_size) {
  if (!writable(stream)) return;
  wide_fprintf(stream, L"%f\tMODEL_SIZE:%5d\t", value, model_size);
  end_wide(stream);
}

void Log_File::Put(double value1, double value2) {
  if (!writable(stream)) return;
  wide_fprintf(stream, L"%f\t%f\t", value1, value2);
  end_wide(stream);
}

void Log_File::Put(double value1, double value2, double value3) {
  if (!writable(stream)) return;
  wide_fprintf(stream, L"%f\t%f\t%f\t", value1, value2, value3);
  end_wide(stream);
}

void Log_File::Put(const wchar_t* label, double value) {
  if (!writable(stream)) return;
  wide_fprintf(stream, L"%f\t[%ls]\t", value, label);
  end_wide(stream);
}

// The label comes after the values, so its column moves with their number: second for one value,
// third here, fourth for three.
void Log_File::Put(const wchar_t* label, double value1, double value2) {
  if (!writable(stream)) return;
  wide_fprintf(stream, L"%f\t%f\t[%ls]\t", value1, value2, label);
  end_wide(stream);
}

void Log_File::Put(const wchar_t* label, double value1, double value2, double value3) {
  if (!writable(stream)) return;
  wide_fprintf(stream, L"%f\t%f\t%f\t[%ls]\t", value1, value2, value3, label);
  end_wide(stream);
}

}  // namespace vectkit
