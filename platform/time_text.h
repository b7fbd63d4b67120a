// Calendar time and its 24-character text, the stand-ins for _time64 and
// _ctime64_s / _wctime64_s. The text is "Www Mmm dd hh:mm:ss yyyy\n" in local time
// with English names whatever the locale, the day always two digits with a leading
// zero ("Sat Mar 02 09:05:07 2024\n"), as the Windows runtime writes it. glibc's
// ctime pads the day with a blank instead, so it is not used.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vectkit::internal {

// Seconds since 1970-01-01 00:00:00 UTC.
std::int64_t time_now();

// The time an output file records: the whole number of seconds that the
// environment variable SOURCE_DATE_EPOCH holds (the convention of reproducible
// builds, for runs whose outputs are compared byte for byte), else time_now().
// A variable that is not such a number is ignored.
std::int64_t time_for_outputs();

// Room the text needs: 24 characters, the line feed and the terminator.
inline constexpr std::size_t kTimeTextSize = 26;

// Writes the text of `t` into `buf` of `size` characters. Returns 0; or, leaving
// `buf` empty (when it has room for that), EINVAL for a null `buf` or a time
// whose year is not four digits, ERANGE when `size` < kTimeTextSize.
int time_text(char* buf, std::size_t size, std::int64_t t);

// The same in wide characters.
int time_text_t(wchar_t* buf, std::size_t size, std::int64_t t);

}  // namespace vectkit::internal
