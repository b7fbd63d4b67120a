#include "vectkit/files/file_close.h"

#include "vectkit/diag/error_msg.h"

namespace vectkit {

namespace {

// fclose is called whatever the error flag says, so the stream is always given
// back; its own result covers the last flush.
bool close_failed(std::FILE* fp) {
  const bool write_failed = std::ferror(fp) != 0;
  const bool close_failed = std::fclose(fp) != 0;
  return write_failed || close_failed;
}

}  // namespace

int file_close(std::FILE* fp, const char* name) {
  if (fp == nullptr) return -1;
  if (!close_failed(fp)) return 0;
  error_msg2(name, "write failed");
  return -1;
}

int file_close_t(std::FILE* fp, const wchar_t* name) {
  if (fp == nullptr) return -1;
  if (!close_failed(fp)) return 0;
  error_msg2_t(name, L"write failed");
  return -1;
}

void file_close_read(std::FILE* fp) {
  if (fp == nullptr) return;
  if (std::fclose(fp) != 0) {
    // A read stream has no buffered output to lose; the descriptor is gone either way.
  }
}

}  // namespace vectkit
