#include "vectkit/diag/safe_alloc.h"

#include <cstdio>
#include <cstdlib>

#include "platform/console.h"
#include "vectkit/diag/error_msg.h"

namespace vectkit {

namespace {

// A negative count widens to a huge unsigned size that no heap grants.
std::size_t as_request(std::int32_t size) {
  std::size_t n = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(size));
  // malloc(0) may return null, which safe_alloc would take for exhausted memory.
  return n == 0 ? 1 : n;
}

}  // namespace

void* safe_alloc(std::int32_t size) {
  void* p = std::malloc(as_request(size));
  if (p != nullptr) return p;
  error_msg("alloc : out of memory!!!");
  std::fputs("Hit any key.", stderr);
  vectkit::internal::key_wait();
  std::exit(-1);
}

void* safe_realloc(void* block, std::int32_t size) {
  // The report does not end the call: realloc is still tried with the huge size.
  if (size < 0) error_msg(" realloc : bad size!!!");
  void* p = std::realloc(block, as_request(size));
  if (p == nullptr) error_msg(" realloc : out of memory!!!");
  return p;
}

}  // namespace vectkit
