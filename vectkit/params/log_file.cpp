#include "vectkit/params/log_file.h"

#include "vectkit/files/file_exists.h"
#include "vectkit/files/file_open.h"
#include "vectkit/params/param_echo.h"
#include "vectkit/platform/wide_stream.h"

namespace {

using vectkit::internal::wide_fprintf;
using vectkit::internal::wide_putc;

}  // namespace

// ---------------------------------------------------------------------------
// Life cycle

Log_File::Log_File(const char* name, const char* mode) : stream(file_open(name, mode)), wide(0) {}

Log_File::Log_File(const wchar_t* name, const wchar_t* mode) : stream(nullptr), wide(1) {
  // Asked before the open, which would create the file.
  bool existed = file_exists_t(name) != 0;
  stream = file_open_t(name, mode);
  if (stream != nullptr && !existed && vectkit::internal::wide_binary(stream)) wide_putc(L'\xFEFF', stream);
}

void Log_File::Flush() {
  if (stream != nullptr) std::fflush(stream);
}

void Log_File::Close() {
  if (stream == nullptr) return;
  std::fclose(stream);
  stream = nullptr;
}

// ---------------------------------------------------------------------------
// Records: values part, echo, line feed in the record's width

namespace {

void end_narrow(std::FILE* fp) {
  put_param_line(fp);
  std::fputc('\n', fp);
}

// The line feed goes out as a wide unit: on a UTF-16 stream a single byte would shift every later
// unit by half.
void end_wide(std::FILE* fp) {
  put_param_line(fp);
  wide_putc(L'\n', fp);
}

}  // namespace

void Log_File::Put(const char* label, int value) {
  if (stream == nullptr) return;
  std::fprintf(stream, "%d\t[%s]\t", value, label);
  end_narrow(stream);
}

void Log_File::Put(const wchar_t* label, int value) {
  if (stream == nullptr) return;
  wide_fprintf(stream, L"%d\t[%ls]\t", value, label);
  end_wide(stream);
}

void Log_File::Put(const char* label, unsigned long value) {
  if (stream == nullptr) return;
  std::fprintf(stream, "%lu\t[%s]\t", value, label);
  end_narrow(stream);
}

void Log_File::Put(const wchar_t* label, unsigned long value) {
  if (stream == nullptr) return;
  wide_fprintf(stream, L"%lu\t[%ls]\t", value, label);
  end_wide(stream);
}

void Log_File::Put(const char* label, double value) {
  if (stream == nullptr) return;
  std::fprintf(stream, "%f\t[%s]\t", value, label);
  end_narrow(stream);
}

void Log_File::Put(double value) {
  if (stream == nullptr) return;
  wide_fprintf(stream, L"%f\t", value);
  end_wide(stream);
}

void Log_File::Put(double value, int model_size) {
  if (stream == nullptr) return;
  wide_fprintf(stream, L"%f\tMODEL_SIZE:%5d\t", value, model_size);
  end_wide(stream);
}

void Log_File::Put(double value1, double value2) {
  if (stream == nullptr) return;
  wide_fprintf(stream, L"%f\t%f\t", value1, value2);
  end_wide(stream);
}

void Log_File::Put(double value1, double value2, double value3) {
  if (stream == nullptr) return;
  wide_fprintf(stream, L"%f\t%f\t%f\t", value1, value2, value3);
  end_wide(stream);
}

void Log_File::Put(const wchar_t* label, double value) {
  if (stream == nullptr) return;
  wide_fprintf(stream, L"%f\t[%ls]\t", value, label);
  end_wide(stream);
}

void Log_File::Put(const wchar_t* label, double value1, double value2) {
  if (stream == nullptr) return;
  wide_fprintf(stream, L"%f\t%f\t[%ls]\t", value1, value2, label);
  end_wide(stream);
}

void Log_File::Put(const wchar_t* label, double value1, double value2, double value3) {
  if (stream == nullptr) return;
  wide_fprintf(stream, L"%f\t%f\t%f\t[%ls]\t", value1, value2, value3, label);
  end_wide(stream);
}
