// The formats beyond the toolkit's own WAV reader, through libsndfile when the
// build has it (VECTKIT_SNDFILE defined on this file); otherwise the refusal.
#include "vectkit/audio/audio_file_internal.h"

#ifdef VECTKIT_SNDFILE

#include <sndfile.h>

#include <vector>

namespace vectkit::internal {
namespace {

// libsndfile reads through these callbacks over the stream read_audio opened, so
// the name was resolved once, by the toolkit's rule, and nothing else opens it.
struct Source {
  std::FILE* fp;      // the open stream
  sf_count_t length;  // its size in bytes
};

sf_count_t source_length(void* user) { return static_cast<Source*>(user)->length; }

sf_count_t source_seek(sf_count_t offset, int whence, void* user) {
  std::FILE* fp = static_cast<Source*>(user)->fp;
  if (std::fseek(fp, static_cast<long>(offset), whence) != 0) return -1;
  return std::ftell(fp);
}

sf_count_t source_read(void* ptr, sf_count_t count, void* user) {
  if (count <= 0) return 0;
  return static_cast<sf_count_t>(std::fread(ptr, 1, static_cast<std::size_t>(count), static_cast<Source*>(user)->fp));
}

sf_count_t source_write(const void*, sf_count_t, void*) { return 0; }

sf_count_t source_tell(void* user) { return std::ftell(static_cast<Source*>(user)->fp); }

}  // namespace

bool have_sndfile() { return true; }

std::string read_sndfile(std::FILE* fp, std::int64_t size, std::int32_t channel, Decoded& out) {
  if (std::fseek(fp, 0, SEEK_SET) != 0) return "cannot seek back to its start";
  Source source{fp, size};
  SF_VIRTUAL_IO io{source_length, source_seek, source_read, source_write, source_tell};
  SF_INFO sf_info{};
  SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &sf_info, &source);
  // The reason of a failed open is kept process-wide by libsndfile, where another
  // thread's open may overwrite it; so this line says no more than what failed.
  if (sf == nullptr) return "not a format libsndfile reads";
  std::string why;
  if (sf_info.channels < 1 || sf_info.samplerate < 1) {
    why = "libsndfile gives " + decimal(sf_info.channels) + " channels at " + decimal(sf_info.samplerate) +
          " frames per second";
  } else {
    why = check_channel(channel, sf_info.channels);
  }
  if (why.empty()) {
    out.sample_rate = sf_info.samplerate;
    out.channels = sf_info.channels;
    // Integer encodings scaled to [-1, 1) as the WAV reader scales them (libsndfile
    // divides by 2^(bits-1) too); float encodings come as stored.
    sf_command(sf, SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);
    const auto channels = static_cast<std::size_t>(sf_info.channels);
    const std::size_t chunk = channels >= 65536 ? 1 : 65536 / channels;  // frames per read
    std::vector<double> buf(chunk * channels);
    for (;;) {
      const sf_count_t got = sf_readf_double(sf, buf.data(), static_cast<sf_count_t>(chunk));
      if (got <= 0) break;
      const auto frames = static_cast<std::size_t>(got);
      // The header's frame count is no bound here (a stream may not know it), so
      // the read stops at what a Vect_d holds.
      if (out.frames + frames > kMaxFrames) {
        why = "more frames than a Vect_d holds";
        break;
      }
      double* dst = out.room(frames);
      if (dst == nullptr) {
        why = "not enough memory for " + decimal(out.frames + frames) + " frames";
        break;
      }
      mix_frames(frames, sf_info.channels, channel, dst,
                 [&](std::size_t f, std::int32_t c) { return buf[f * channels + static_cast<std::size_t>(c)]; });
      out.frames += frames;
    }
    const int error = sf_error(sf);
    if (why.empty() && error != SF_ERR_NO_ERROR) why = std::string("libsndfile: ") + sf_error_number(error);
  }
  sf_close(sf);
  return why;
}

}  // namespace vectkit::internal

#else  // built without libsndfile

namespace vectkit::internal {

bool have_sndfile() { return false; }

std::string read_sndfile(std::FILE*, std::int64_t, std::int32_t, Decoded&) {
  return "this build reads no formats but WAV (it has no libsndfile)";
}

}  // namespace vectkit::internal

#endif
