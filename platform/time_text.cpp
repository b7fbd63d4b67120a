/*
 * Reads the clock, or a fixed time from the environment, and turns seconds into a fixed-width line
 * of local time. Both text functions check the buffer first, then have format build the narrow
 * text in a local array and copy it out only on success, so a failure leaves the caller's buffer
 * empty. The wide one differs only in widening the text as it copies.
 */
#include "platform/time_text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/wide_text.h"

namespace vectkit::internal {
namespace {

const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The narrow text into a buffer of kTimeTextSize, or an error code.
int format(char (&out)[kTimeTextSize], std::int64_t t) {
  std::time_t tt = static_cast<std::time_t>(t);
  std::tm parts;
  if (localtime_r(&tt, &parts) == nullptr) return EINVAL;
  int year = parts.tm_year + 1900;
  // Four digits keep the text at exactly 25 characters plus the terminator, which fills
  // kTimeTextSize.
  if (year < 0 || year > 9999) return EINVAL;
  if (std::snprintf(out, sizeof out, "%s %s %02d %02d:%02d:%02d %04d\n", kDays[parts.tm_wday], kMonths[parts.tm_mon],
                    parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, year) < 0) {
    return EINVAL;
  }
  return 0;
}

}  // namespace

std::int64_t time_now() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::int64_t time_for_outputs() {
  const char* fixed = std::getenv("SOURCE_DATE_EPOCH");
  // strtoll would also take leading blanks or a sign, so the first character must be a digit.
  if (fixed != nullptr && *fixed >= '0' && *fixed <= '9') {
    char* end = nullptr;
    // strtoll reports overflow only through errno and does not clear it on success.
    errno = 0;
    const long long t = std::strtoll(fixed, &end, 10);
    if (*end == '\0' && errno == 0) return t;
  }
  return time_now();
}

int time_text(char* buf, std::size_t size, std::int64_t t) {
  if (buf == nullptr) return EINVAL;
  if (size > 0) buf[0] = '\0';
  if (size < kTimeTextSize) return ERANGE;
  char text[kTimeTextSize];
  int err = format(text, t);
  if (err != 0) return err;
  for (std::size_t i = 0; i < kTimeTextSize; ++i) buf[i] = text[i];
  return 0;
}

int time_text_t(wchar_t* buf, std::size_t size, std::int64_t t) {
  if (buf == nullptr) return EINVAL;
  if (size > 0) buf[0] = L'\0';
  if (size < kTimeTextSize) return ERANGE;
  char text[kTimeTextSize];
  int err = format(text, t);
  if (err != 0) return err;
  widen_text(buf, kTimeTextSize, text);
  return 0;
}

}  // namespace vectkit::internal
