// numpy's .npy files for the six vector and matrix records. The format is
// numpy's own and is followed as numpy writes it:
//
//   "\x93NUMPY", major and minor version bytes, the header length as a
//   little-endian unsigned (2 bytes in version 1.0, 4 in 2.0 and 3.0), then the
//   header: a Python dict literal such as
//     {'descr': '<f8', 'fortran_order': False, 'shape': (3, 4), }
//   padded with blanks and ended by '\n' so that the data starts at a multiple of
//   64 bytes; then the elements in C order.
//
// Version 1.0 is written unless the header outgrows its 2-byte length. Matrices
// are written through their row views, so a record in a power view writes what
// its rows expose. Readers check the whole header before they allocate anything,
// bound the shape by the bytes the file really holds, read into a fresh record
// and hand it over only once every element has arrived. A 2-D array that numpy
// stored in Fortran order (np.save of a transposed array) is read into rows.
#include <algorithm>
#include <bit>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "vectkit/containers/container_file_internal.h"
#include "vectkit/containers/vect_c.h"
#include "vectkit/containers/vect_d.h"
#include "vectkit/containers/vect_i.h"
#include "vectkit/containers/vects_c.h"
#include "vectkit/containers/vects_d.h"
#include "vectkit/containers/vects_i.h"
#include "vectkit/diag/error_msg.h"
#include "vectkit/files/file_close.h"

namespace vectkit {

namespace {

using internal::close_written;
using internal::Mode;

// ---- Element types ----

// numpy's type text for an element: byte order, kind, size. The order is the
// host's, since the elements go to the file as they lie in memory.
template <class T>
std::string descr_of() {
  const char order = std::endian::native == std::endian::little ? '<' : '>';
  if constexpr (std::is_same_v<T, double>) return std::string{order} + "f8";
  if constexpr (std::is_same_v<T, int>) return std::string{order} + "i4";
  if constexpr (std::is_same_v<T, std::complex<double>>) return std::string{order} + "c16";
}

static_assert(sizeof(int) == 4 && sizeof(std::complex<double>) == 16, "element sizes of the .npy types");

// ---- Reports ----

void report(const char* name, const std::string& why) { error_msg2(name, why.c_str()); }

// The reasons are ASCII, so widening them unit by unit is exact.
void report(const wchar_t* name, const std::string& why) {
  const std::wstring wide(why.begin(), why.end());
  error_msg2_t(name, wide.c_str());
}

// ---- Header ----

constexpr char kMagic[] = "\x93NUMPY";
constexpr std::size_t kMagicLen = 6;
// A header longer than this is not one numpy would write (it refuses more than
// 10000 bytes by default); the bound keeps a corrupt length from allocating.
constexpr std::uint32_t kHeaderMax = 1u << 20;

std::string shape_text(const std::uint64_t* shape, int dims) {
  std::string s = "(";
  for (int d = 0; d < dims; d++) {
    if (d > 0) s += ", ";
    s += std::to_string(shape[d]);
  }
  if (dims == 1) s += ",";  // a Python 1-tuple needs its comma
  return s + ")";
}

// The bytes before the data: magic, version, length and the padded dict.
std::string npy_prefix(const std::string& descr, const std::uint64_t* shape, int dims) {
  const std::string dict =
      "{'descr': '" + descr + "', 'fortran_order': False, 'shape': " + shape_text(shape, dims) + ", }";
  for (std::size_t len_bytes : {std::size_t{2}, std::size_t{4}}) {
    const std::size_t fixed = kMagicLen + 2 + len_bytes;
    const std::size_t unpadded = fixed + dict.size() + 1;  // + the final '\n'
    const std::size_t total = (unpadded + 63) / 64 * 64;
    const std::size_t header = total - fixed;
    if (len_bytes == 2 && header > 0xFFFF) continue;
    std::string out(kMagic, kMagicLen);
    out += static_cast<char>(len_bytes == 2 ? 1 : 2);
    out += '\0';
    for (std::size_t b = 0; b < len_bytes; b++) out += static_cast<char>((header >> (8 * b)) & 0xFF);
    out += dict;
    out.append(total - out.size() - 1, ' ');
    out += '\n';
    return out;
  }
  return {};  // not reached: a 4-byte length holds any dict built here
}

// What a header said, once parsed.
struct Header {
  std::string descr;        // the 'descr' text
  bool fortran = false;     // the 'fortran_order' value
  std::uint64_t shape[3];   // the first dims of the 'shape' tuple
  int dims = -1;            // entries of the tuple (-1: no 'shape' key seen)
  bool have_descr = false;  // 'descr' was present
  bool have_order = false;  // 'fortran_order' was present
};

// A reader of the dict literal numpy writes: string keys, a string, a bool and a
// tuple of whole numbers. Anything else is a malformed header.
class DictParser {
 public:
  explicit DictParser(std::string_view text) : s_(text) {}

  // Fills `h`; false at the first thing that is not part of such a dict.
  bool parse(Header& h) {
    skip();
    if (!eat('{')) return false;
    for (;;) {
      skip();
      if (eat('}')) break;
      std::string key;
      if (!string(key)) return false;
      skip();
      if (!eat(':')) return false;
      skip();
      if (key == "descr" && !h.have_descr) {
        if (!string(h.descr)) return false;
        h.have_descr = true;
      } else if (key == "fortran_order" && !h.have_order) {
        if (!boolean(h.fortran)) return false;
        h.have_order = true;
      } else if (key == "shape" && h.dims < 0) {
        if (!tuple(h)) return false;
      } else {
        return false;  // an unknown or repeated key
      }
      skip();
      if (eat(',')) continue;
      skip();
      if (!eat('}')) return false;
      break;
    }
    // Only the padding and the final line end may follow.
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\n')) pos_++;
    return pos_ == s_.size() && h.have_descr && h.have_order && h.dims >= 0;
  }

 private:
  void skip() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n')) pos_++;
  }
  bool eat(char c) {
    if (pos_ < s_.size() && s_[pos_] == c) {
      pos_++;
      return true;
    }
    return false;
  }
  // A quoted text without escapes (no numpy type text or key holds one).
  bool string(std::string& out) {
    if (pos_ >= s_.size() || (s_[pos_] != '\'' && s_[pos_] != '"')) return false;
    const char quote = s_[pos_++];
    const std::size_t end = s_.find(quote, pos_);
    if (end == std::string_view::npos) return false;
    out.assign(s_.substr(pos_, end - pos_));
    if (out.find('\\') != std::string::npos) return false;
    pos_ = end + 1;
    return true;
  }
  bool boolean(bool& out) {
    if (s_.substr(pos_, 4) == "True") {
      out = true;
      pos_ += 4;
      return true;
    }
    if (s_.substr(pos_, 5) == "False") {
      out = false;
      pos_ += 5;
      return true;
    }
    return false;
  }
  // A whole number that fits 64 bits; a trailing L (Python 2's long) is allowed.
  bool number(std::uint64_t& out) {
    const std::size_t start = pos_;
    out = 0;
    while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') {
      const auto digit = static_cast<std::uint64_t>(s_[pos_] - '0');
      if (out > (UINT64_MAX - digit) / 10) return false;
      out = out * 10 + digit;
      pos_++;
    }
    if (pos_ == start) return false;
    eat('L');
    return true;
  }
  // "()", "(n,)", "(n, m)", ... ; more than three entries is refused here, as no
  // record of the toolkit has that many.
  bool tuple(Header& h) {
    if (!eat('(')) return false;
    h.dims = 0;
    for (;;) {
      skip();
      if (eat(')')) return true;
      if (h.dims == 3) return false;
      if (!number(h.shape[h.dims])) return false;
      h.dims++;
      skip();
      if (eat(')')) return h.dims != 1;  // "(n)" is no tuple in Python
      if (!eat(',')) return false;
    }
  }

  std::string_view s_;   // the header text
  std::size_t pos_ = 0;  // next unread character
};

// Where the elements of a checked header stand.
struct Layout {
  std::uint64_t shape[2];  // the first dims entries are the shape, each within 32 bits
  bool fortran;            // a 2-D array stored column after column
  bool sized;              // the file's size is known and covers the shape
};

// Reads and checks everything before the data. On success the stream stands at
// the first element. A regular file's size bounds the header and the shape
// before anything is allocated; a stream whose size says nothing (a pipe, a
// wide binary stream) is read with the header bounded and the elements staged
// as they arrive (read_staged), so nothing beyond what the file holds is
// allocated either way. Otherwise the reason is reported with the name and
// false returned.
template <class Name>
bool read_header(std::FILE* fp, Name name, const std::string& want_descr, std::size_t elem, int want_dims,
                 Layout* out) {
  std::int64_t file_bytes = 0;
  out->sized = internal::regular_file_size(fp, &file_bytes) == 0;
  unsigned char fixed[kMagicLen + 2];
  if (std::fread(fixed, 1, sizeof fixed, fp) != sizeof fixed || std::memcmp(fixed, kMagic, kMagicLen) != 0) {
    report(name, "not a .npy file");
    return false;
  }
  const int major = fixed[kMagicLen];
  const int minor = fixed[kMagicLen + 1];
  if (major < 1 || major > 3 || minor != 0) {
    report(name, ".npy version " + std::to_string(major) + "." + std::to_string(minor) + " is not supported");
    return false;
  }
  const std::size_t len_bytes = major == 1 ? 2 : 4;
  unsigned char len[4] = {0, 0, 0, 0};
  if (std::fread(len, 1, len_bytes, fp) != len_bytes) {
    report(name, "truncated .npy header");
    return false;
  }
  std::uint32_t header_len = 0;  // little-endian, whatever the host's order
  for (std::size_t b = len_bytes; b-- > 0;) header_len = header_len << 8 | std::uint32_t{len[b]};
  const std::uint64_t data_start = sizeof fixed + len_bytes + std::uint64_t{header_len};
  if (header_len > kHeaderMax || (out->sized && data_start > static_cast<std::uint64_t>(file_bytes))) {
    report(name, "truncated .npy header");
    return false;
  }
  std::string text(header_len, '\0');
  if (std::fread(text.data(), 1, header_len, fp) != header_len) {
    report(name, "truncated .npy header");
    return false;
  }
  Header h;
  if (text.empty() || text.back() != '\n' || !DictParser(text).parse(h)) {
    report(name, "malformed .npy header");
    return false;
  }
  if (h.descr != want_descr) {
    report(name, "holds '" + h.descr + "' elements, not '" + want_descr + "'");
    return false;
  }
  if (h.dims != want_dims) {
    report(name,
           "holds an array of shape " + shape_text(h.shape, h.dims) + ", not " + std::to_string(want_dims) + "-D");
    return false;
  }
  // A 1-D array lies the same way in either order.
  out->fortran = h.fortran && h.dims == 2;
  bool empty = false;
  for (int d = 0; d < h.dims; d++) {
    if (h.shape[d] > UINT32_MAX) {
      report(name, "shape " + shape_text(h.shape, h.dims) + " is too large for the record");
      return false;
    }
    out->shape[d] = h.shape[d];
    empty = empty || h.shape[d] == 0;
  }
  if (h.dims == 2 && h.shape[1] == 0 && h.shape[0] > internal::kMaxEmptyRows) {
    report(name, "holds " + std::to_string(h.shape[0]) + " empty rows, more than " +
                     std::to_string(internal::kMaxEmptyRows) + " are read");
    return false;
  }
  if (!out->sized) return true;
  // The elements must be in the file: checked factor by factor, so the product
  // is never formed beyond what the file could hold.
  const std::uint64_t room = (static_cast<std::uint64_t>(file_bytes) - data_start) / elem;
  std::uint64_t count = 1;
  for (int d = 0; d < h.dims && !empty; d++) {
    if (count > room / h.shape[d]) {
      report(name, "shorter than its shape " + shape_text(h.shape, h.dims));
      return false;
    }
    count *= h.shape[d];
  }
  return true;
}

// Reads `count` elements into `stage`, growing it only as they arrive (at most
// a mebibyte ahead of them), so a shape that the stream does not hold never
// makes a large allocation. True when all arrived.
template <class T>
bool read_staged(std::FILE* fp, std::uint64_t count, std::vector<T>& stage) {
  constexpr std::uint64_t kStep = (std::uint64_t{1} << 20) / sizeof(T);
  while (stage.size() < count) {
    const std::size_t have = stage.size();
    const auto want = static_cast<std::size_t>(count - have < kStep ? count - have : kStep);
    stage.resize(have + want);
    const std::size_t got = std::fread(stage.data() + have, sizeof(T), want, fp);
    if (got < want) {
      stage.resize(have + got);
      return false;
    }
  }
  return true;
}

// ---- Writing ----

// One row pointer and length per line of the file: a vector is one line.
template <class T, class Name, class RowOf>
bool write_npy_as(Name name, const std::uint64_t* shape, int dims, std::uint32_t lines, std::uint32_t per_line,
                  RowOf row_of) {
  std::FILE* fp = internal::open(name, Mode::write_bin);
  if (fp == nullptr) return false;
  const internal::WriteBuffer buffer(fp, internal::bytes_of(lines, per_line, sizeof(T)));
  const std::string prefix = npy_prefix(descr_of<T>(), shape, dims);
  bool ok = std::fwrite(prefix.data(), 1, prefix.size(), fp) == prefix.size();
  for (std::uint32_t i = 0; ok && i < lines && per_line > 0; i++) {
    ok = std::fwrite(row_of(i), sizeof(T), per_line, fp) == per_line;
  }
  // A failed write has set the stream's error flag, so the close reports it once.
  return close_written(fp, name) == 0 && ok;
}

template <class V, class Name>
bool write_vector(const V& v, Name name) {
  using T = std::remove_pointer_t<decltype(v.vec)>;
  const std::uint64_t shape[1] = {v.num};
  return write_npy_as<T>(name, shape, 1, 1, v.num, [&](std::uint32_t) { return v.vec; });
}

template <class M, class Name>
bool write_matrix(const M& m, Name name) {
  using T = std::remove_pointer_t<decltype(m.row[0].vec)>;
  const std::uint64_t shape[2] = {m.rows, m.cols};
  return write_npy_as<T>(name, shape, 2, m.row == nullptr ? 0 : m.rows, m.cols,
                         [&](std::uint32_t i) { return m.row[i].vec; });
}

// ---- Reading ----

// Whether sizing the record gives its earlier storage back (the int and complex
// records) or leaves it to the caller (the double records), as alloc and size do.
template <class R>
constexpr bool kSizingFrees = !std::is_same_v<R, Vect_d> && !std::is_same_v<R, Vects_d>;

template <class V, class Name>
bool read_vector(V& v, Name name) {
  using T = std::remove_pointer_t<decltype(v.vec)>;
  std::FILE* fp = internal::open(name, Mode::read_bin);
  if (fp == nullptr) return false;
  Layout at;
  if (!read_header(fp, name, descr_of<T>(), sizeof(T), 1, &at)) {
    file_close_read(fp);
    return false;
  }
  const auto n = static_cast<std::uint32_t>(at.shape[0]);
  std::vector<T> stage;
  V fresh;
  bool whole = false;
  try {
    whole = at.sized || read_staged(fp, n, stage);
    if (whole) {
      fresh.alloc(n);
      if (!at.sized) {
        std::copy(stage.begin(), stage.end(), fresh.vec);
      } else if (n > 0) {
        // The file may have shrunk since its size was taken.
        whole = std::fread(fresh.vec, sizeof(T), n, fp) == n;
      }
    }
  } catch (const std::bad_alloc&) {
    file_close_read(fp);
    report(name, internal::kNoMemory);
    return false;
  }
  file_close_read(fp);
  if (!whole) {
    fresh.dealloc();
    report(name, "shorter than its shape " + shape_text(at.shape, 1));
    return false;
  }
  if constexpr (kSizingFrees<V>) v.dealloc();
  v.num = fresh.num;
  v.vec = fresh.vec;
  return true;
}

template <class M, class Name>
bool read_matrix(M& m, Name name) {
  using T = std::remove_pointer_t<decltype(m.row[0].vec)>;
  std::FILE* fp = internal::open(name, Mode::read_bin);
  if (fp == nullptr) return false;
  Layout at;
  if (!read_header(fp, name, descr_of<T>(), sizeof(T), 2, &at)) {
    file_close_read(fp);
    return false;
  }
  const auto rows = static_cast<std::uint32_t>(at.shape[0]);
  const auto cols = static_cast<std::uint32_t>(at.shape[1]);
  if constexpr (std::is_same_v<M, Vects_d>) {
    // A Vects_d always has a row 0, through which its buffer is given back.
    if (rows == 0) {
      file_close_read(fp);
      report(name, "holds no rows; a Vects_d needs at least one");
      return false;
    }
  }
  // Straight into the rows when the file is known to hold them in row order;
  // otherwise through a stage: column order is transposed from it.
  const bool direct = at.sized && !at.fortran;
  std::vector<T> stage;
  M fresh;
  bool whole = false;
  try {
    whole = direct || read_staged(fp, std::uint64_t{rows} * cols, stage);
    if (whole) fresh.size(cols, rows);
  } catch (const std::bad_alloc&) {
    file_close_read(fp);
    report(name, internal::kNoMemory);
    return false;
  }
  for (std::uint32_t i = 0; whole && i < rows && cols > 0; i++) {
    T* r = fresh.row[i].vec;
    if (direct) {
      whole = std::fread(r, sizeof(T), cols, fp) == cols;
    } else {
      for (std::uint32_t j = 0; j < cols; j++) {
        const std::size_t at_j = static_cast<std::size_t>(j);
        const std::size_t at_i = static_cast<std::size_t>(i);
        r[j] = stage[at.fortran ? at_j * rows + at_i : at_i * cols + at_j];
      }
    }
  }
  file_close_read(fp);
  if (!whole) {
    if (fresh.row != nullptr) fresh.dealloc();
    report(name, "shorter than its shape " + shape_text(at.shape, 2));
    return false;
  }
  if constexpr (kSizingFrees<M>) m.dealloc();
  m = fresh;
  return true;
}

}  // namespace

// ---- The members ----

bool Vect_d::write_npy(const char* name) const { return write_vector(*this, name); }
bool Vect_d::write_npy(const wchar_t* name) const { return write_vector(*this, name); }
bool Vect_d::read_npy(const char* name) { return read_vector(*this, name); }
bool Vect_d::read_npy(const wchar_t* name) { return read_vector(*this, name); }

bool Vect_i::write_npy(const char* name) const { return write_vector(*this, name); }
bool Vect_i::write_npy(const wchar_t* name) const { return write_vector(*this, name); }
bool Vect_i::read_npy(const char* name) { return read_vector(*this, name); }
bool Vect_i::read_npy(const wchar_t* name) { return read_vector(*this, name); }

bool Vect_c::write_npy(const char* name) const { return write_vector(*this, name); }
bool Vect_c::write_npy(const wchar_t* name) const { return write_vector(*this, name); }
bool Vect_c::read_npy(const char* name) { return read_vector(*this, name); }
bool Vect_c::read_npy(const wchar_t* name) { return read_vector(*this, name); }

bool Vects_d::write_npy(const char* name) const { return write_matrix(*this, name); }
bool Vects_d::write_npy(const wchar_t* name) const { return write_matrix(*this, name); }
bool Vects_d::read_npy(const char* name) { return read_matrix(*this, name); }
bool Vects_d::read_npy(const wchar_t* name) { return read_matrix(*this, name); }

bool Vects_i::write_npy(const char* name) const { return write_matrix(*this, name); }
bool Vects_i::write_npy(const wchar_t* name) const { return write_matrix(*this, name); }
bool Vects_i::read_npy(const char* name) { return read_matrix(*this, name); }
bool Vects_i::read_npy(const wchar_t* name) { return read_matrix(*this, name); }

bool Vects_c::write_npy(const char* name) const { return write_matrix(*this, name); }
bool Vects_c::write_npy(const wchar_t* name) const { return write_matrix(*this, name); }
bool Vects_c::read_npy(const char* name) { return read_matrix(*this, name); }
bool Vects_c::read_npy(const wchar_t* name) { return read_matrix(*this, name); }

}  // namespace vectkit
