// Reading recordings into a Vect_d: one channel, or the mean of all, with the
// sample rate and the channel count. Safe from several threads as long as each
// call reads its own file into its own record (a report's key wait reads the
// process's one standard input).
//
// WAV files are read by the toolkit's own reader, in every build: PCM of 8, 16, 24
// and 32 bits, IEEE float of 32 and 64 bits, and WAVE_FORMAT_EXTENSIBLE holding
// either (read through its sub-format GUID), with any number of channels. Builds
// made with libsndfile (the CMake option VECTKIT_SNDFILE) read every other format
// it knows as well (FLAC, Ogg Vorbis, AIFF, ...), and the WAV encodings the
// toolkit's reader does not decode (A-law, mu-law, ADPCM). Without it those files
// are refused with a report.
//
// Names of either width are resolved as file_open and file_open_t resolve them
// (the platform's file-name rule: a backslash separates like a slash), but a file
// that cannot be read is reported and refused, never the end of the process, and
// a read makes no directories.
#pragma once

#include <cstdint>

#include "vectkit/containers/vect_d.h"

namespace vectkit {

// What read_audio found in the file.
struct Audio_Info {
  std::int32_t sample_rate;  // frames per second
  std::int32_t channels;     // channels in the file
  std::int64_t frames;       // frames read (samples per channel)
};

// Reads one channel (`channel` 0-based) or, with channel = -1, the mean of all
// channels (their sum in channel order divided by the count), as doubles: PCM
// scaled to [-1, 1) (8-bit samples as (x - 128) / 128, wider ones as x / 2^(bits-1);
// a 24-bit sample in a 32-bit container counts as 32-bit), float files as stored.
// `samples` is allocated to the frame count, as Vect_d::alloc would (storage held
// before is not given back; a file of no frames gives num 0 and storage of none).
// `info`, when given, receives the rate, the channels and the frames read.
//
// The header is read and checked before anything is allocated, and the data is
// read by its declared size with a bound: a data chunk that claims more than the
// file holds is read as far as the file goes (whole frames; a torn last frame is
// dropped), never allocated to the claim. Chunks other than "fmt " and "data" are
// skipped by their sizes, odd sizes padded to even.
//
// Returns true on success. On failure reports the name and the reason through
// error_msg2 (error_msg2_t for a wide name), with its one key wait, leaves
// `samples` and `info` untouched and returns false; it never ends the process.
// Reasons include: the file cannot be opened; it is too short for a header; it
// is not a RIFF WAVE file (in builds without libsndfile); the fmt chunk is
// missing, short or inconsistent; the encoding is not one listed above; `channel`
// is neither -1 nor below the channel count; more frames than a Vect_d holds.
bool read_audio(const char* name, Vect_d& samples, Audio_Info* info = nullptr, std::int32_t channel = -1);
bool read_audio_t(const wchar_t* name, Vect_d& samples, Audio_Info* info = nullptr, std::int32_t channel = -1);

}  // namespace vectkit
