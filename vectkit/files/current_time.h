// The calendar clock and its text under the toolkit's own names, the stand-ins of
// _time64 and _ctime64_s / _wctime64_s; they add nothing to the platform's calls
// (platform/time_text.h).
// Safe from any thread (the local time is taken with localtime_r).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vectkit {

// Seconds since 1970-01-01 00:00:00 UTC.
std::int64_t current_time();

// "Www Mmm dd hh:mm:ss yyyy\n" for `*t` in local time, into `buf` of `size`
// characters (26 are needed). Returns 0, or an error code with `buf` empty.
int time_to_text(char* buf, std::size_t size, const std::int64_t* t);
int time_to_text_t(wchar_t* buf, std::size_t size, const std::int64_t* t);

}  // namespace vectkit
