#include "vectkit/diag/error_msg.h"

#include <cstdio>
#include <cwchar>

#include "platform/console.h"
#include "platform/stream_hold.h"
#include "platform/wide_stream.h"
#include "platform/wide_text.h"

namespace vectkit {

char prog_name[1024];
wchar_t prog_name_t[1024];

namespace {

using vectkit::internal::key_wait;
using vectkit::internal::narrow_text;
using vectkit::internal::StreamHold;
using vectkit::internal::wide_fprintf;
using vectkit::internal::widen_text;

// Room for one argument converted to the other width: 1023 units and the end.
constexpr std::size_t kCopy = 1024;

bool narrow_name_set() { return prog_name[0] != '\0'; }
bool wide_name_set() { return prog_name_t[0] != L'\0'; }

}  // namespace

void set_key_wait(bool on) { vectkit::internal::set_key_waits(on); }

// Each reporter holds standard error while it writes its line: the wide writer may
// take several writes for one line, and another thread's report must not land
// between them. The hold is let go before the key wait.
//
// The four reporters share their steps but not their lines: the blanks differ from
// one branch to the next ("Error  [" against "Error [", " :  [" against " : ["), and
// those lines are what users and scripts have seen for years, so each is spelled out.

void error_msg(const char* subject) {
  wchar_t subject_t[kCopy];
  widen_text(subject_t, kCopy, subject);
  {
    const StreamHold hold(stderr);
    if (narrow_name_set()) {
      std::fprintf(stderr, "\tError in [%s] : [%s]\n", prog_name, subject);
    } else if (wide_name_set()) {
      wide_fprintf(stderr, L"\tError in [%ls] : [%ls]\n", prog_name_t, subject_t);
    } else {
      std::fprintf(stderr, "\tError [%s]\n", subject);
    }
  }
  key_wait();
}

void error_msg2(const char* subject, const char* detail) {
  wchar_t subject_t[kCopy];
  wchar_t detail_t[kCopy];
  widen_text(subject_t, kCopy, subject);
  widen_text(detail_t, kCopy, detail);
  {
    const StreamHold hold(stderr);
    if (narrow_name_set()) {
      std::fprintf(stderr, "\tError in [%s] : [%s]::[%s]\n", prog_name, subject, detail);
    } else if (wide_name_set()) {
      wide_fprintf(stderr, L"\tError in [%ls] :  [%ls]::[%ls]\n", prog_name_t, subject_t, detail_t);
    } else {
      std::fprintf(stderr, "\tError  [%s]::[%s]\n", subject, detail);
    }
  }
  key_wait();
}

void error_msg_t(const wchar_t* subject) {
  char subject_n[kCopy];
  narrow_text(subject_n, kCopy, subject);
  {
    const StreamHold hold(stderr);
    if (wide_name_set()) {
      wide_fprintf(stderr, L"\tError in [%ls] : [%ls]\n", prog_name_t, subject);
    } else if (narrow_name_set()) {
      std::fprintf(stderr, "\tError in [%s] : [%s]\n", prog_name, subject_n);
    } else {
      wide_fprintf(stderr, L"\tError [%ls]\n", subject);
    }
  }
  key_wait();
}

void error_msg2_t(const wchar_t* subject, const wchar_t* detail) {
  char subject_n[kCopy];
  char detail_n[kCopy];
  narrow_text(subject_n, kCopy, subject);
  narrow_text(detail_n, kCopy, detail);
  {
    const StreamHold hold(stderr);
    if (wide_name_set()) {
      wide_fprintf(stderr, L"\tError in [%ls] : [%ls]::[%ls]\n", prog_name_t, subject, detail);
    } else if (narrow_name_set()) {
      std::fprintf(stderr, "\tError in [%s] : [%s]::[%s]\n", prog_name, subject_n, detail_n);
    } else {
      wide_fprintf(stderr, L"\tError [%ls]::[%ls]\n", subject, detail);
    }
  }
  key_wait();
}

}  // namespace vectkit
