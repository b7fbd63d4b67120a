// The process-wide table of named parameters: the run-time settings every toolkit
// program shares. Each entry is a name and a value, both text, kept twice: once
// narrow and once wide, so that callers of either width read without converting.
// Every setter writes both copies (narrow text widens byte by byte as a signed char,
// wide text narrows to the low byte of each unit); a getter reads its own width.
//
// Entries are appended and never removed. Indices matter to the listings: the
// command-line usage starts at index 1 and the file-header echo at index 2.
//
// Threads: process-wide and thread-hostile. Set parameters from one thread,
// before other threads start; once no thread sets any, the getters may be
// called from any thread.
#pragma once

#include <cstdint>

namespace vectkit {

// Capacities: 256 entries, each name and value at most 1023 units plus the end.
inline constexpr int kParamMax = 256;
inline constexpr int kParamText = 1024;

// Entry i of all four arrays is one parameter; entries 0 .. param_count - 1 are
// valid. They start as "list" = "0", "test" = "0", "config" = "config.dat".
extern char param_name[kParamMax][kParamText];
extern char param_value[kParamMax][kParamText];
extern wchar_t param_name_t[kParamMax][kParamText];
extern wchar_t param_value_t[kParamMax][kParamText];
extern std::int32_t param_count;

// Index of the entry whose name equals `name` exactly (case-sensitive, unit by
// unit, in the caller's width), or -1.
int get_param_index(const char* name);
int get_param_index_t(const wchar_t* name);

// Sets the value of the entry `name`, or appends a new entry at param_count; both
// widths are written. Refusals and cuts keep the two widths in step:
// - a name longer than 1023 units is refused: "parameter name too long, not set";
// - a new name when all 256 entries are used is refused: "parameter table full,
//   not set";
// - a value longer than 1023 units is cut to 1023 and stored: "parameter value too
//   long, cut to 1023".
// Each is reported through error_msg2 (error_msg2_t for the wide setter) with the
// name (its first 1023 units) as the subject, and so waits for a key.
void set_param(const char* name, const char* value);
void set_param_t(const wchar_t* name, const wchar_t* value);

// The value as an int, by the standard decimal conversion: leading white space, a
// sign, digits; text that starts with no number gives 0, a number beyond the int
// range gives INT_MAX or INT_MIN. An unknown name writes
// "Unknown parameter [name] set to 0\n" to standard error and gives 0.
int get_param_int(const char* name);
int get_param_int_t(const wchar_t* name);

// The narrow copy of the value (both twins read it) as a double, plus 0.5, floored
// and made an unsigned 32-bit number: 2.5 gives 3, -0.5 gives 0, and a negative
// result gives the low 32 bits of its signed value (-1 gives 4294967295, -3e9
// gives 1294967296). Results at or above 2^32 give 4294967295, below -2^63 give 0
// (the low bits of that bound), and a value that is not a number gives 0. Unknown
// names: as get_param_int.
std::uint32_t get_param_ulong(const char* name);
std::uint32_t get_param_ulong_t(const wchar_t* name);

// The value as a double by the standard conversion (text that is not a number
// gives 0.0). An unknown name writes "Unknown parameter [name], set to 0.0\n" to
// standard error and gives 0.0.
double get_param_double(const char* name);
double get_param_double_t(const wchar_t* name);

// The stored value of the caller's width, inside the table: valid for the whole
// process, its text changes when the parameter is set again. An unknown name gives
// null after "Unknown parameter [name], set to NULL\n": on standard error for the
// narrow getter, on the console for the wide one.
const char* get_param_str(const char* name);
const wchar_t* get_param_str_t(const wchar_t* name);

// 1 when the stored value is not the empty string, else 0. An unknown name makes
// the string getter's report and gives 0.
int param_is_set(const char* name);
int param_is_set_t(const wchar_t* name);

}  // namespace vectkit
