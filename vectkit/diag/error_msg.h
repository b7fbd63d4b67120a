// The toolkit's error reporters. A report is one line on standard error, prefixed
// with the program's name once a command-line parser has recorded it; then one
// character of standard input is read and discarded (the user's Enter) and the
// reporter returns. Reporters never end the process: their callers decide.
#pragma once

namespace vectkit {

// The name the program was started under, in each width; empty until a
// command-line parser copies element 0 of the command line in. Nothing keeps the
// two in step: a reporter uses its own width's name when set, else the other's.
extern char prog_name[1024];
extern wchar_t prog_name_t[1024];

// One-part report about `subject`, usually a file name or a short message.
void error_msg(const char* subject);

// Two-part report: `subject` (a file name, say) and what went wrong with it.
void error_msg2(const char* subject, const char* detail);

// Wide twins. A report written in the other width carries each argument converted
// by the toolkit's width rule and cut to 1023 units.
void error_msg_t(const wchar_t* subject);
void error_msg2_t(const wchar_t* subject, const wchar_t* detail);

}  // namespace vectkit
