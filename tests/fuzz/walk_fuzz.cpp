// Fuzzes the directory walk and the guarded opens over arbitrary names, inside a
// scratch tree. A name is first resolved here by its components alone ('/' and
// '\' both separate, "." stays, ".." climbs); names that would leave the tree at
// any point, a rooted name included, are skipped. Every other name must keep the
// toolkit inside the tree: the directory calls run through a SystemCalls table
// whose directory opens, mkdirat and fopen refuse, report and abort on any path
// that resolves outside it (taken from the directory handle it is given), so a
// wrong walk is caught before it makes anything there, even on the machine that
// runs the fuzzer. After each call the working directory must be the one it
// started in, no directory handle may be left open, and a stream handed back must
// be the file the name names.
//
// The first byte picks the call and how the wide names are made: one unit per
// byte (widened as the toolkit widens narrow text), or UTF-16LE pairs.
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/console.h"
#include "platform/file_names.h"
#include "platform/file_system.h"
#include "vectkit/files/file_open.h"
#include "vectkit/files/make_dir.h"

using namespace vectkit;

namespace {

namespace vi = vectkit::internal;

std::string home;   // the working directory of the fuzzer itself, between calls
std::string root;   // the scratch tree, a real path without links
std::string start;  // the working directory of every call: three levels below root
constexpr int kStartDepth = 3;
// Longer names are cut here, so that no path the walk can reach outgrows what
// getcwd can tell (PATH_MAX) even with every unit three bytes of UTF-8.
constexpr std::size_t kNameMax = 1200;
int report_fd = -1;  // the real standard error, while the toolkit's reports go nowhere
int quiet_fd = -1;   // /dev/null

// The directory a handle of the directory calls stands for.
std::string dir_of(int dir) {
  char buf[PATH_MAX];
  if (dir == vi::kWorkingDir) {
    if (::getcwd(buf, sizeof buf) == nullptr) std::abort();
    return buf;
  }
  const std::string link = "/proc/self/fd/" + std::to_string(dir);
  const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
  if (n <= 0) std::abort();
  return std::string(buf, static_cast<std::size_t>(n));
}

// `path` from the directory `dir`, "." and ".." resolved by name; the tree has no
// links, so this is where the kernel goes too.
std::string resolve(const char* path, int dir = vi::kWorkingDir) {
  std::string full;
  if (path[0] != '/') full = dir_of(dir) + "/";
  full += path;
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= full.size()) {
    std::size_t end = full.find('/', at);
    if (end == std::string::npos) end = full.size();
    std::string part = full.substr(at, end - at);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  std::string out;
  for (const auto& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

bool inside(const std::string& path) { return path == root || path.rfind(root + "/", 0) == 0; }

// Called from inside the toolkit: reports on the real standard error and aborts,
// so libFuzzer keeps the input. The call itself is never made.
void refuse(const char* call, const char* path, int dir = vi::kWorkingDir) {
  if (inside(resolve(path, dir))) return;
  ::dup2(report_fd, STDERR_FILENO);  // libFuzzer's own lines about the crash, too
  std::fprintf(stderr, "walk_fuzz: %s(\"%s\") resolves to %s, outside %s\n", call, path, resolve(path, dir).c_str(),
               root.c_str());
  std::abort();
}

vi::SystemCalls real;  // the calls the guarded ones make

int guarded_open_dir_at(int dir, const char* path) {
  refuse("open_dir_at", path, dir);
  return real.open_dir_at(dir, path);
}
int guarded_mkdirat(int dir, const char* path) {
  refuse("mkdirat", path, dir);
  return real.mkdirat(dir, path);
}
std::FILE* guarded_fopen(const char* path, const char* mode) {
  refuse("fopen", path);
  return real.fopen(path, mode);
}

// The descriptors open now: a walk must give back every handle it took.
int open_descriptors() {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)e;
    ++n;
  }
  return n;
}

// Whether the name, taken component by component from the start directory,
// stays in the tree all the way. The units are the name's, so '.' is only the
// unit 0x2E and the separators only 0x2F and 0x5C, as in the file-name rule.
template <typename Ch>
bool stays_inside(const std::basic_string<Ch>& name) {
  if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return false;
  int depth = kStartDepth;
  std::size_t at = 0;
  while (at <= name.size()) {
    std::size_t end = at;
    while (end < name.size() && name[end] != '/' && name[end] != '\\') ++end;
    const std::size_t n = end - at;
    if (n == 2 && name[at] == '.' && name[at + 1] == '.') {
      if (--depth < 0) return false;
    } else if (n > 0 && !(n == 1 && name[at] == '.')) {
      ++depth;
    }
    at = end + 1;
  }
  return true;
}

// Clears the tree and makes the start directory again.
void fresh_tree() {
  std::error_code ec;
  if (::chdir(root.c_str()) != 0) std::abort();
  for (const auto& e : std::filesystem::directory_iterator(root)) std::filesystem::remove_all(e.path(), ec);
  std::filesystem::create_directories(start, ec);
  if (::chdir(start.c_str()) != 0) std::abort();
}

// The toolkit's reports (one per failed directory, one per failed open) would
// fill the log of every run; they go to /dev/null while a call runs.
void quiet_stderr(bool quiet) {
  std::fflush(stderr);
  if (::dup2(quiet ? quiet_fd : report_fd, STDERR_FILENO) < 0) std::abort();
}

bool is_regular_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vectkit_fuzz::quiet_stdin();
  root = std::filesystem::canonical(vectkit_fuzz::scratch_dir("vectkit-walk")).string();
  home = std::filesystem::current_path().string();
  start = root + "/a/b/c";
  report_fd = ::dup(STDERR_FILENO);
  quiet_fd = ::open("/dev/null", O_WRONLY);
  if (report_fd < 0 || quiet_fd < 0) std::abort();
  // Sanitizer reports keep the real standard error while the toolkit's go quiet.
  __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(report_fd)));
  std::FILE* console = std::fopen("/dev/null", "w");
  if (console == nullptr) std::abort();
  vi::set_console_stream(console);
  auto& calls = vi::system_calls();
  real = calls;
  calls.open_dir_at = guarded_open_dir_at;
  calls.mkdirat = guarded_mkdirat;
  calls.fopen = guarded_fopen;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned op = data[0] % 10;
  const bool pairs = (data[0] / 10) % 2 == 1;
  std::string narrow;
  for (std::size_t i = 1; i < size && data[i] != 0 && narrow.size() < kNameMax; ++i) {
    narrow += static_cast<char>(data[i]);
  }
  std::wstring wide;
  if (pairs) {
    for (std::size_t i = 1; i + 1 < size && wide.size() < kNameMax; i += 2) {
      auto unit = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
      if (unit == 0) break;
      wide += unit;
    }
  } else {
    for (char c : narrow) wide += static_cast<wchar_t>(static_cast<unsigned>(static_cast<int>(c)) & 0xFFFFu);
  }
  const bool is_wide = op >= 3 && op != 6 && op != 7 && op != 8;
  if (is_wide ? !stays_inside(wide) : !stays_inside(narrow)) return 0;

  fresh_tree();
  const int descriptors = open_descriptors();
  std::FILE* fp = nullptr;
  quiet_stderr(true);
  switch (op) {
    case 0:
      fp = file_open(narrow.c_str(), "w");
      break;
    case 1:
      fp = file_open(narrow.c_str(), "a");
      break;
    case 2:
      fp = file_open(narrow.c_str(), "wb");
      break;
    case 3:
      fp = file_open_t(wide.c_str(), L"w");
      break;
    case 4:
      fp = file_open_t(wide.c_str(), L"r");
      break;
    case 5:
      fp = file_open_t(wide.c_str(), L"rb");
      break;
    case 6:
      make_dir(narrow.data(), '/', '\\');
      break;
    case 7:
      make_dir(narrow.data(), '/');
      break;
    case 8:
      make_dir(narrow.data(), '\\');
      break;
    default:
      make_dir_t(wide.data(), L'\\', L'/');
  }
  quiet_stderr(false);

  char cwd[PATH_MAX];
  FUZZ_CHECK(::getcwd(cwd, sizeof cwd) != nullptr && start == cwd);
  FUZZ_CHECK(open_descriptors() == descriptors + (fp != nullptr ? 1 : 0));
  if (fp != nullptr) {
    std::fclose(fp);
    // A stream handed back is the file its name names, in the tree.
    const std::string path = is_wide ? vi::path_of(wide.c_str()) : vi::path_of(narrow.c_str());
    FUZZ_CHECK(inside(resolve(path.c_str())) && is_regular_file(path));
  }
  // libFuzzer names its corpus and artifacts from where it was started.
  if (::chdir(home.c_str()) != 0) std::abort();
  return 0;
}
