// The checked end of a file the toolkit wrote. A failed write (a full device, a
// lost medium) sets the stream's error flag and fails again at the close, when
// the buffer is flushed; writers may write on without checking each call, or stop
// early once ferror(fp) is set, and learn here, once per file, whether it holds
// everything they wrote.
// Safe from several threads on distinct streams.
#pragma once

#include <cstdio>

namespace vectkit {

// Closes `fp`. If any write to it or the close itself failed, `name` is reported
// through error_msg2(name, "write failed"), with the reporter's key wait, and -1
// is returned; otherwise 0. A null `fp` (an open that failed and was reported
// already) returns -1 and reports nothing.
int file_close(std::FILE* fp, const char* name);

// The wide twin: the report goes through error_msg2_t(name, L"write failed").
int file_close_t(std::FILE* fp, const wchar_t* name);

// Closes a stream that was only read. Nothing the caller did can be lost at such
// a close, so its result is not a failure of the caller's work: nothing is
// reported. A null `fp` does nothing.
void file_close_read(std::FILE* fp);

}  // namespace vectkit
