// Log_File: a log kept open across records. Every record is a values part, the
// one-line parameter echo (put_param_line) and a line feed; records are appended in
// call order. The caller picks the open mode ("a" to extend an existing log). A
// write that fails (a full device) stops the records; Close reports it once.
//
// Threads: safe from several threads on distinct records and files, while no
// thread changes the parameter table (each record's echo reads it).
#pragma once

#include <cstdint>
#include <cstdio>

namespace vectkit {

struct Log_File {
  std::FILE* stream;  // the open log; null when the open failed, and after Close
  std::int32_t wide;  // 0 when opened by a narrow name, 1 by a wide name
  char* name;         // heap copy of the narrow name, for Close's report; else null
  wchar_t* name_t;    // heap copy of the wide name, for Close's report; else null

  // Opens `file_name` through file_open (whose reports cover a failure); wide is 0.
  Log_File(const char* file_name, const char* mode);
  // Opens `file_name` through file_open_t; wide is 1. A file that did not exist before
  // gets the byte-order mark U+FEFF as its first unit when the stream is a wide
  // binary one (a 'b' in the mode). A byte stream has no unit form the mark could
  // announce, so it gets none; nor does an existing file.
  Log_File(const wchar_t* file_name, const wchar_t* mode);

  // One record each; the values part is shown in quotes. Overloads with a narrow
  // label write it with narrow output, the others with wide output. Each does
  // nothing when the log is not open or a write to it has failed.
  void Put(const char* label, int value);                                       // "%d\t[%s]\t"
  void Put(const wchar_t* label, int value);                                    // "%d\t[%s]\t"
  void Put(const char* label, unsigned long value);                             // "%lu\t[%s]\t"
  void Put(const wchar_t* label, unsigned long value);                          // "%lu\t[%s]\t"
  void Put(const char* label, double value);                                    // "%f\t[%s]\t"
  void Put(double value);                                                       // "%f\t"
  void Put(double value, int model_size);                                       // "%f\tMODEL_SIZE:%5d\t"
  void Put(double value1, double value2);                                       // "%f\t%f\t"
  void Put(double value1, double value2, double value3);                        // "%f\t%f\t%f\t"
  void Put(const wchar_t* label, double value);                                 // "%f\t[%s]\t"
  void Put(const wchar_t* label, double value1, double value2);                 // "%f\t%f\t[%s]\t"
  void Put(const wchar_t* label, double value1, double value2, double value3);  // "%f\t%f\t%f\t[%s]\t"

  // Flushes the stream; nothing when the log is not open.
  void Flush();
  // Closes the stream and forgets it and the name, so a second Close does nothing.
  // If a write or the close failed, reports error_msg2(name, "write failed")
  // (error_msg2_t for a wide name) once, with the key wait. A log that is never
  // closed keeps its stream and its name copy.
  void Close();
};

}  // namespace vectkit
