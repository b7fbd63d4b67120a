// The toolkit's error reporters. A report is one line on standard error, prefixed
// with the program's name once a command-line parser has recorded it; then one
// character of standard input is read and discarded (the user's Enter) and the
// reporter returns. Reporters never end the process: their callers decide.
//
// The same key wait follows the toolkit's other console messages. A program run
// unattended with standard input left open would stop at the first one for good:
// set_key_wait(false), or VECTKIT_KEY_WAIT=0 in the environment, turns every wait
// off, and the messages and exits stay as they are.
//
// Threads: the reporters are safe from any thread; each writes its line whole
// (no other report lands inside it) and then waits for its own key. prog_name,
// prog_name_t and the key-wait switch are process-wide: they are set once (the
// name by a command-line parser) before other threads start.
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

// Turns the key wait after every report and console message on (the default) or
// off, for the whole process and from any thread. With the waits off nothing
// reads standard input; every message is still written and every exit still
// happens. Until this is called, the first wait looks at the environment:
// VECTKIT_KEY_WAIT=0 turns the waits off, any other value or none leaves them on.
// A call wins over the environment, whenever it comes.
void set_key_wait(bool on);

}  // namespace vectkit
