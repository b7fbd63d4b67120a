#include "vectkit/audio/audio_file.h"

#include <bit>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/file_names.h"
#include "platform/file_system.h"
#include "vectkit/audio/audio_file_internal.h"
#include "vectkit/diag/error_msg.h"

namespace vectkit {

namespace vi = internal;

// ---- Shared pieces of the two readers ----

double* internal::Decoded::room(std::size_t n) {
  if (capacity - frames >= n) return values.get() + frames;
  std::size_t grown = capacity < 4096 ? 4096 : capacity * 2;
  if (grown < frames + n) grown = frames + n;
  std::unique_ptr<double[]> bigger(new (std::nothrow) double[grown]);
  if (bigger == nullptr) return nullptr;
  if (frames > 0) std::memcpy(bigger.get(), values.get(), frames * sizeof(double));
  values = std::move(bigger);
  capacity = grown;
  return values.get() + frames;
}

std::string internal::check_channel(std::int32_t channel, std::int32_t channels) {
  if (channel >= -1 && channel < channels) return "";
  return "channel " + vi::decimal(channel) + " asked of a file of " + vi::decimal(channels) +
         " channels (give -1 for their mean, or 0 .. " + vi::decimal(channels - 1) + ")";
}

namespace {

// ---- The WAV reader ----
//
// A RIFF file is a 12-byte header ("RIFF", a size, "WAVE") and then chunks, each
// an id, a 32-bit little-endian size and a body padded to an even length. The
// RIFF size is not trusted (writers that stream leave it 0 or 0xFFFFFFFF): chunks
// are read until "data", each by its own size.

std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::uint32_t le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint64_t le64(const unsigned char* p) {
  return static_cast<std::uint64_t>(le32(p)) | static_cast<std::uint64_t>(le32(p + 4)) << 32;
}

constexpr std::uint16_t kTagPcm = 1;
constexpr std::uint16_t kTagFloat = 3;
constexpr std::uint16_t kTagExtensible = 0xFFFE;

// The fixed part of an extensible fmt chunk's sub-format GUID after its first two
// bytes, which hold the format tag it stands for: the tail shared by every
// KSDATAFORMAT_SUBTYPE built from a tag (…-0000-0010-8000-00AA00389B71).
constexpr unsigned char kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The fmt chunk's fields that decide the decoding. An extensible chunk keeps 40
// bytes that matter: 16 of the plain chunk, the extension size, the valid bits, the
// channel mask and the GUID.
constexpr std::uint32_t kFmtPlain = 16;
constexpr std::uint32_t kFmtExtensible = 40;

enum class Encoding { u8, s16, s24, s32, f32, f64 };

struct Format {
  Encoding encoding = Encoding::s16;
  std::uint16_t channels = 0;
  std::uint32_t sample_rate = 0;
  std::uint16_t block = 0;  // bytes per frame
};

// The outcome of a reader: empty `reason` on success. `other_encoding` marks a
// well-formed WAV file in an encoding only libsndfile decodes.
struct Outcome {
  std::string reason;
  bool other_encoding = false;
};

std::string hex16(std::uint16_t v) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string s = "0x";
  for (int shift = 12; shift >= 0; shift -= 4) s += kDigits[v >> shift & 0xF];
  return s;
}

Outcome parse_format(const unsigned char* b, std::uint32_t size, Format* f) {
  std::uint16_t tag = le16(b);
  const std::uint16_t channels = le16(b + 2);
  const std::uint32_t rate = le32(b + 4);
  const std::uint16_t block = le16(b + 12);
  const std::uint16_t bits = le16(b + 14);
  if (tag == kTagExtensible) {
    if (size < kFmtExtensible) {
      return {"extensible fmt chunk of " + vi::decimal(size) + " bytes, fewer than 40"};
    }
    if (std::memcmp(b + 26, kGuidTail, sizeof kGuidTail) != 0) return {"extensible fmt chunk of an unknown sub-format"};
    tag = le16(b + 24);
  }
  if (tag == kTagPcm) {
    static const Encoding kPcm[] = {Encoding::u8, Encoding::s16, Encoding::s24, Encoding::s32};
    if (bits == 0 || bits % 8 != 0 || bits > 32) return {"PCM of " + vi::decimal(bits) + " bits per sample"};
    f->encoding = kPcm[bits / 8 - 1];
  } else if (tag == kTagFloat) {
    if (bits != 32 && bits != 64) return {"IEEE float of " + vi::decimal(bits) + " bits per sample"};
    f->encoding = bits == 32 ? Encoding::f32 : Encoding::f64;
  } else {
    return {"format tag " + hex16(tag) + ": not PCM or IEEE float", true};
  }
  if (channels == 0) return {"fmt chunk of no channels"};
  if (rate == 0 || rate > 0x7FFFFFFFu) return {"sample rate of " + vi::decimal(rate) + " frames per second"};
  if (block != channels * (bits / 8u)) {
    return {"block of " + vi::decimal(block) + " bytes for " + vi::decimal(channels) + " channels of " +
            vi::decimal(bits) + " bits"};
  }
  f->channels = channels;
  f->sample_rate = rate;
  f->block = block;
  return {};
}

// Passes over `n` bytes: by seeking in a regular file (a seek past the end is no
// error; the next read finds the end), by reading in anything else.
bool skip(std::FILE* fp, std::uint64_t n, bool regular) {
  if (regular) return std::fseek(fp, static_cast<long>(n), SEEK_CUR) == 0;
  unsigned char buf[4096];
  while (n > 0) {
    const std::size_t want = n < sizeof buf ? static_cast<std::size_t>(n) : sizeof buf;
    const std::size_t got = std::fread(buf, 1, want, fp);
    n -= got;
    if (got < want) return std::ferror(fp) == 0;  // the end: the caller's next read finds it
  }
  return true;
}

// The sample at `p` as a double, PCM scaled to [-1, 1).
template <Encoding E>
double sample_at(const unsigned char* p) {
  if constexpr (E == Encoding::u8) {
    return (static_cast<double>(p[0]) - 128.0) / 128.0;
  } else if constexpr (E == Encoding::s16) {
    return static_cast<double>(static_cast<std::int16_t>(le16(p))) / 32768.0;
  } else if constexpr (E == Encoding::s24) {
    // The three bytes into the top of a 32-bit word, so the sign lands in place;
    // the word is the sample times 2^8, so over 2^31 it gives the sample over 2^23.
    const auto word =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 | static_cast<std::uint32_t>(p[1]) << 16 |
                                  static_cast<std::uint32_t>(p[2]) << 24);
    return static_cast<double>(word) / 2147483648.0;
  } else if constexpr (E == Encoding::s32) {
    return static_cast<double>(static_cast<std::int32_t>(le32(p))) / 2147483648.0;
  } else if constexpr (E == Encoding::f32) {
    return static_cast<double>(std::bit_cast<float>(le32(p)));
  } else {
    return std::bit_cast<double>(le64(p));
  }
}

template <Encoding E>
void convert(const unsigned char* src, std::size_t frames, const Format& f, std::int32_t channel, double* dst) {
  constexpr std::size_t kBytes[] = {1, 2, 3, 4, 4, 8};
  constexpr std::size_t bytes = kBytes[static_cast<int>(E)];
  const std::size_t block = f.block;
  vi::mix_frames(frames, f.channels, channel, dst, [&](std::size_t frame, std::int32_t c) {
    return sample_at<E>(src + frame * block + static_cast<std::size_t>(c) * bytes);
  });
}

void convert(const unsigned char* src, std::size_t frames, const Format& f, std::int32_t channel, double* dst) {
  switch (f.encoding) {
    case Encoding::u8:
      return convert<Encoding::u8>(src, frames, f, channel, dst);
    case Encoding::s16:
      return convert<Encoding::s16>(src, frames, f, channel, dst);
    case Encoding::s24:
      return convert<Encoding::s24>(src, frames, f, channel, dst);
    case Encoding::s32:
      return convert<Encoding::s32>(src, frames, f, channel, dst);
    case Encoding::f32:
      return convert<Encoding::f32>(src, frames, f, channel, dst);
    case Encoding::f64:
      return convert<Encoding::f64>(src, frames, f, channel, dst);
  }
}

// The frames of a data chunk that declares `declared` bytes, read in chunks of
// about 64 KiB. A regular file's size bounds the claim before anything is
// allocated; any other stream is read until the claim or its end, the buffer
// growing with what arrives. Only whole frames are kept.
Outcome read_data(std::FILE* fp, std::uint64_t declared, bool regular, std::int64_t file_size, const Format& f,
                  std::int32_t channel, vi::Decoded& out) {
  // parse_format lets no block of 0 bytes through; the analyser does not follow
  // it there, and a division by zero is no way to learn otherwise.
  if (f.block == 0) return {"fmt chunk of a block of 0 bytes"};
  std::uint64_t wanted = declared / f.block;
  if (regular) {
    const long at = std::ftell(fp);
    const std::uint64_t left = at >= 0 && at < file_size ? static_cast<std::uint64_t>(file_size - at) : 0;
    if (left / f.block < wanted) wanted = left / f.block;
    if (wanted > 0 && out.room(static_cast<std::size_t>(wanted)) == nullptr) {
      return {"not enough memory for " + vi::decimal(wanted) + " frames"};
    }
  }
  const std::size_t chunk = 65536u / f.block;  // frames per read; a block is below 64 KiB
  std::vector<unsigned char> bytes(chunk * f.block);
  while (out.frames < wanted) {
    const std::size_t want = wanted - out.frames < chunk ? static_cast<std::size_t>(wanted - out.frames) : chunk;
    const std::size_t got = std::fread(bytes.data(), f.block, want, fp);
    if (got == 0) break;  // the end (room(0) of a buffer not yet made is null)
    double* dst = out.room(got);
    if (dst == nullptr) return {"not enough memory for " + vi::decimal(out.frames + got) + " frames"};
    convert(bytes.data(), got, f, channel, dst);
    out.frames += got;
    if (got < want) break;
  }
  if (std::ferror(fp) != 0) return {"read error in the data chunk"};
  return {};
}

// Reads the chunks after the 12-byte header up to the data chunk and decodes it.
Outcome read_wav(std::FILE* fp, bool regular, std::int64_t file_size, std::int32_t channel, vi::Decoded& out) {
  Format f;
  bool have_format = false;
  for (;;) {
    unsigned char head[8];
    if (std::fread(head, 1, sizeof head, fp) < sizeof head) {
      if (std::ferror(fp) != 0) return {"read error in the chunk list"};
      return {have_format ? "no data chunk" : "no fmt chunk"};
    }
    const std::uint32_t size = le32(head + 4);
    const std::uint64_t padded = std::uint64_t{size} + (size & 1u);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      if (have_format) return {"a second fmt chunk"};
      if (size < kFmtPlain) return {"fmt chunk of " + vi::decimal(size) + " bytes, fewer than 16"};
      unsigned char body[kFmtExtensible] = {};
      const std::uint32_t kept = size < kFmtExtensible ? size : kFmtExtensible;
      if (std::fread(body, 1, kept, fp) < kept) return {"fmt chunk cut short by the end of the file"};
      Outcome o = parse_format(body, size, &f);
      if (!o.reason.empty()) return o;
      const std::string bad_channel = vi::check_channel(channel, f.channels);
      if (!bad_channel.empty()) return {bad_channel};
      have_format = true;
      if (!skip(fp, padded - kept, regular)) return {"read error in the fmt chunk"};
    } else if (std::memcmp(head, "data", 4) == 0) {
      if (!have_format) return {"data chunk before the fmt chunk"};
      out.sample_rate = static_cast<std::int32_t>(f.sample_rate);
      out.channels = f.channels;
      return read_data(fp, size, regular, file_size, f, channel, out);
    } else if (!skip(fp, padded, regular)) {
      return {"read error in the chunk list"};
    }
  }
}

// ---- The front: open, recognise, dispatch ----

// What differs between the widths: how the name becomes a path (both by the
// platform's file-name rule, as file_open and file_open_t) and the report.
struct Narrow {
  using Char = char;
  static std::string path(const char* name) { return vi::path_of(name); }
  static void report(const char* name, const std::string& why) { error_msg2(name, why.c_str()); }
};

struct Wide {
  using Char = wchar_t;
  static std::string path(const wchar_t* name) { return vi::path_of(name); }
  // The reasons are ASCII, so each byte is its own unit.
  static void report(const wchar_t* name, const std::string& why) {
    const std::wstring wide(why.begin(), why.end());
    error_msg2_t(name, wide.c_str());
  }
};

constexpr std::size_t kHeader = 12;  // "RIFF", size, "WAVE"

// The reading of an open stream; `sndfile` says whether libsndfile may take what
// the toolkit's reader does not.
Outcome read_open(std::FILE* fp, std::int32_t channel, vi::Decoded& out, bool sndfile) {
  std::int64_t file_size = 0;
  const bool regular = vi::regular_file_size(fp, &file_size) == 0;
  unsigned char head[kHeader];
  const std::size_t got = std::fread(head, 1, kHeader, fp);
  if (got < kHeader) {
    if (std::ferror(fp) != 0) return {"read error"};
    return {got == 0 ? "empty file" : "too short for an audio file: " + vi::decimal(got) + " bytes"};
  }
  Outcome o;
  if (std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) {
    o = read_wav(fp, regular, file_size, channel, out);
    if (!o.other_encoding || !sndfile) return o;
    out = vi::Decoded{};
  } else if (!sndfile) {
    return {"not a RIFF WAVE file (other formats need a build with libsndfile)"};
  }
  // libsndfile seeks about in the file it reads; a pipe or a device is no such file.
  if (!regular) {
    if (o.reason.empty()) return {"not a RIFF WAVE file, and other formats are read only from regular files"};
    return {o.reason + " (other encodings are read only from regular files)"};
  }
  const std::string why = vi::read_sndfile(fp, file_size, channel, out);
  if (!why.empty()) return {o.reason.empty() ? why : o.reason + "; " + why};
  return {};
}

template <class W>
bool read_named(const typename W::Char* name, Vect_d& samples, Audio_Info* info, std::int32_t channel) {
  // The quiet open: file_open's "rb" would end the process on a missing file.
  std::FILE* fp = vi::open_file(W::path(name).c_str(), "rb");
  if (fp == nullptr) {
    W::report(name, "cannot be opened for reading");
    return false;
  }
  vi::Decoded out;
  Outcome o = read_open(fp, channel, out, vi::have_sndfile());
  (void)std::fclose(fp);  // read only: nothing to lose at the close
  if (o.reason.empty() && out.frames > vi::kMaxFrames) o.reason = "more frames than a Vect_d holds";
  if (!o.reason.empty()) {
    W::report(name, o.reason);
    return false;
  }
  if (out.values == nullptr) {
    out.values.reset(new (std::nothrow) double[0]);
    if (out.values == nullptr) {
      W::report(name, "not enough memory");
      return false;
    }
  }
  samples.num = static_cast<std::uint32_t>(out.frames);
  samples.vec = out.values.release();
  if (info != nullptr) *info = Audio_Info{out.sample_rate, out.channels, static_cast<std::int64_t>(out.frames)};
  return true;
}

}  // namespace

std::string internal::read_builtin(std::FILE* fp, std::int32_t channel, Decoded& out) {
  return read_open(fp, channel, out, false).reason;
}

bool read_audio(const char* name, Vect_d& samples, Audio_Info* info, std::int32_t channel) {
  return read_named<Narrow>(name, samples, info, channel);
}

bool read_audio_t(const wchar_t* name, Vect_d& samples, Audio_Info* info, std::int32_t channel) {
  return read_named<Wide>(name, samples, info, channel);
}

}  // namespace vectkit
