// Fuzzes the readers that size a record by its file: read_npy and load_txt, into
// matrices of doubles, ints and complex values and a vector of doubles. The first
// byte picks the form of the file: even, the rest of the input as it is; odd, the
// rest after a .npy magic string and version 1.0, so that the fuzzer is at the
// header's length and dict at once. A read that succeeds must have sized its
// record within what the file's bytes can carry (the elements of a .npy file lie
// past its 10-byte preamble; a text number takes at least two bytes with its
// separator) and with no more empty rows than the readers' bound; a read that
// fails must leave the record as it was. A matrix of doubles read from a .npy file
// is written back and read again, bit for bit. The sanitizers watch every read and
// every allocation: a shape the file does not bear out must not reach one.
#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "fuzz_support.h"
#include "vectkit/containers/container_file_internal.h"
#include "vectkit/containers/vect_d.h"
#include "vectkit/containers/vects_c.h"
#include "vectkit/containers/vects_d.h"
#include "vectkit/containers/vects_i.h"

using namespace vectkit;

namespace {

std::string file_name;   // the file every input is written to
std::string again_name;  // where a matrix that was read is written back

constexpr char kNpyMagic[] = "\x93NUMPY\x01\x00";
constexpr std::size_t kNpyMagicLen = sizeof kNpyMagic - 1;

// What `bytes` of file can carry at `per` bytes an element after `overhead`.
std::uint64_t room(std::size_t bytes, std::size_t overhead, std::size_t per) {
  return bytes < overhead ? 0 : (bytes - overhead) / per;
}

// Reads into a 1 x 1 matrix with `read` and checks it: sized within `most`
// elements and the empty-row bound when the read succeeded, the 1 x 1 it was when
// it failed. A Vects_d leaves its earlier storage to the caller; the others free
// it as they are sized.
template <class M, class Read>
void check_matrix_read(Read read, std::uint64_t most) {
  M m;
  m.size(1, 1);
  M old = m;
  if (read(m)) {
    FUZZ_CHECK(std::uint64_t{m.rows} * m.cols <= most);
    FUZZ_CHECK(m.cols > 0 || m.rows <= internal::kMaxEmptyRows);
    if constexpr (std::is_same_v<M, Vects_d>) old.dealloc();
  } else {
    FUZZ_CHECK(m.row == old.row && m.rows == 1 && m.cols == 1);
  }
  m.dealloc();
}

template <class M>
void read_matrix_npy(std::size_t bytes) {
  using T = std::remove_pointer_t<decltype(M().row->vec)>;
  check_matrix_read<M>([](M& m) { return m.read_npy(file_name.c_str()); }, room(bytes, 10, sizeof(T)));
}

template <class M>
void load_matrix_txt(std::size_t bytes) {
  const std::size_t numbers = std::is_same_v<M, Vects_c> ? 2 : 1;  // a complex value is two
  check_matrix_read<M>([](M& m) { return m.load_txt(file_name.c_str()); }, (bytes + 1) / 2 / numbers);
}

bool same_bits(const Vects_d& a, const Vects_d& b) {
  if (a.rows != b.rows || a.cols != b.cols) return false;
  for (std::uint32_t i = 0; i < a.rows; i++) {
    if (a.cols > 0 && std::memcmp(a.row[i].vec, b.row[i].vec, a.cols * sizeof(double)) != 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vectkit_fuzz::quiet_stdin();
  const std::string dir = vectkit_fuzz::scratch_dir("vectkit-shaped");
  file_name = dir + "/f.npy";
  again_name = dir + "/again.npy";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const bool npy_form = (data[0] & 1) != 0;
  std::FILE* out = std::fopen(file_name.c_str(), "wb");
  FUZZ_CHECK(out != nullptr);
  if (npy_form) std::fwrite(kNpyMagic, 1, kNpyMagicLen, out);
  std::fwrite(data + 1, 1, size - 1, out);
  FUZZ_CHECK(std::fclose(out) == 0);
  const std::size_t bytes = (npy_form ? kNpyMagicLen : 0) + size - 1;

  read_matrix_npy<Vects_d>(bytes);
  read_matrix_npy<Vects_i>(bytes);
  read_matrix_npy<Vects_c>(bytes);
  load_matrix_txt<Vects_d>(bytes);
  load_matrix_txt<Vects_c>(bytes);

  Vect_d v;
  v.alloc(1);
  Vect_d old = v;  // a Vect_d leaves its earlier storage to the caller
  if (v.read_npy(file_name.c_str())) {
    FUZZ_CHECK(v.num <= room(bytes, 10, sizeof(double)));
    old.dealloc();
  } else {
    FUZZ_CHECK(v.vec == old.vec && v.num == 1);
  }
  v.dealloc();
  if (v.load_txt(file_name.c_str())) {
    FUZZ_CHECK(v.num <= (bytes + 1) / 2);
    v.dealloc();
  }

  // What was read writes back to the same values.
  Vects_d m;
  if (m.read_npy(file_name.c_str())) {
    FUZZ_CHECK(m.write_npy(again_name.c_str()));
    Vects_d back;
    FUZZ_CHECK(back.read_npy(again_name.c_str()));
    FUZZ_CHECK(same_bits(m, back));
    back.dealloc();
    m.dealloc();
  }
  return 0;
}
