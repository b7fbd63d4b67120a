// vectkit-features: recordings in, power-vector files out, on every core.
//
//   vectkit-features [-dim 512] [-hop 256] [-window hann] [-floor -20]
//                    [-format txt|bin|npy] [-out features] [-jobs 0] [-shard 1/1]
//                    input...
//
// Each input word is a recording, a folder (searched for recordings at any depth)
// or a list file of recordings and folders. The sorted list is cut into -shard's
// n slices and this run takes the k-th, so n runs on n machines together write
// every output once. Each recording becomes one file under -out, named after it.
// Outputs depend on nothing but the recording and the settings that shape the
// numbers: not on -jobs, the shard, the order of the words or the machine. Text
// files begin with the parameter header, which records those settings and, as
// every toolkit text file, the time it was written (SOURCE_DATE_EPOCH fixes it).
//
// Standard error shows progress when it is a terminal and ends with one summary
// line; the inputs that failed follow it, one per line. Exit status 0 when every
// input of the run was written, 1 when any failed (the others are written all the
// same), 2 for a command line or configuration it cannot run.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <latch>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "feature_extract.h"
#include "feature_inputs.h"
#include "feature_options.h"
#include "platform/memory_hint.h"
#include "platform/terminal.h"
#include "vectkit/diag/error_msg.h"
#include "vectkit/files/make_dir.h"
#include "vectkit/params/config_file.h"
#include "vectkit/params/param_table.h"
#include "vectkit/params/parse_args.h"
#include "vectkit/params/string_vect.h"
#include "vectkit/strings/str_list.h"

using namespace vectkit;
using namespace vectkit::features;

namespace {

constexpr const char* kProgram = "vectkit-features";

int usage() {
  std::fprintf(stderr,
               "usage: %s [-dim 512] [-hop 256] [-window hann|gauss|none] [-floor -20]\n"
               "       [-format txt|bin|npy] [-out features] [-jobs 0] [-shard 1/1] input...\n"
               "  inputs are recordings, folders of recordings and list files; \"%s ?\" lists the\n"
               "  parameters, which a configuration file (-config) may set too\n",
               kProgram, kProgram);
  return 2;
}

// The words of the command line, its options set in the table; empty when there
// are none.
std::vector<std::string> parse_words(int argc, char** argv) {
  std::vector<std::string> words;
  str_list* list = parse_args_list(argc, argv);
  if (list == nullptr) return words;
  for (std::uint32_t i = 0; i < list->num; i++) words.emplace_back(list->vec[i]);
  str_list_free(list->vec, list->num);
  delete list;
  return words;
}

// What became of one input of this run.
struct Outcome {
  bool ok = false;     // the output was written whole
  std::string reason;  // why not, when !ok
};

// "m:ss" (or "h:mm:ss") of a number of seconds.
std::string clock_text(double seconds) {
  const long s = std::lround(seconds);
  char buf[32];
  if (s >= 3600) {
    (void)std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  } else {
    (void)std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
  }
  return buf;
}

void show_progress(std::size_t done, std::size_t total, double elapsed) {
  const double rate = elapsed > 0.0 ? static_cast<double>(done) / elapsed : 0.0;
  const std::string left = rate > 0.0 ? clock_text(static_cast<double>(total - done) / rate) : "?";
  std::fprintf(stderr, "\r%zu/%zu files, %.1f files/s, %s left   ", done, total, rate, left.c_str());
  (void)std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
  // A batch program waits for no key and reads nothing from standard input:
  // reports print and the run goes on.
  set_key_wait(false);
  // Every worker sizes and frees a matrix and a signal per file: kept, their
  // memory is not faulted in again for each file (fifteen workers ran at half
  // their rate on those faults).
  internal::keep_freed_blocks();

  add_feature_params();
  // The options first, for -config: parse_args prints no parameter list, so that
  // "-list 1" shows the list once, after the file, from the second pass.
  if (string_Vect* first = parse_args(argc, argv)) {
    first->dispose();
    delete first;
  }
  // The configuration file, then the command line again, so that what the command
  // line says wins over the file.
  read_config(get_param_str("config"));
  const std::vector<std::string> words = parse_words(argc, argv);
  if (words.empty()) return usage();
  // Reports and text headers name the program, not the path it was started by, so
  // that a run from another folder writes the same headers.
  (void)std::snprintf(prog_name, sizeof prog_name, "%s", kProgram);
  for (std::size_t i = 0; i <= std::strlen(kProgram); i++) prog_name_t[i] = static_cast<wchar_t>(kProgram[i]);

  Feature_Settings s;
  std::string why;
  if (!read_settings(&s, &why)) {
    std::fprintf(stderr, "%s: %s\n", kProgram, why.c_str());
    return 2;
  }
  // The header of a text file records the settings that shape its numbers. Where
  // the files go, how many threads made them and which shard they came from do
  // not, and would make runs differ: they are recorded empty.
  for (const char* run_only : {"out", "jobs", "shard", "config"}) set_param(run_only, "");

  const std::vector<std::string> all = gather_inputs(words);
  if (all.empty()) {
    std::fprintf(stderr, "%s: no recordings in the inputs\n", kProgram);
    return 1;
  }
  // Output names over the whole list, so that every shard refuses the same ones:
  // two recordings that would write one file both fail.
  std::vector<std::string> outputs(all.size());
  std::map<std::string, std::size_t> first_of;
  std::vector<std::string> clash(all.size());
  for (std::size_t i = 0; i < all.size(); i++) {
    outputs[i] = output_name(all[i], s.out, s.format);
    auto [at, fresh] = first_of.emplace(outputs[i], i);
    if (!fresh) {
      clash[i] = "writes " + outputs[i] + " as " + all[at->second] + " does";
      if (clash[at->second].empty()) clash[at->second] = "writes " + outputs[i] + " as " + all[i] + " does";
    }
  }

  std::size_t begin = 0;
  std::size_t end = 0;
  shard_slice(all.size(), s.shard, &begin, &end);
  const std::size_t total = end - begin;

  // The folder is made here, once: the workers' opens then never walk a path.
  std::string folder = s.out + "/";
  make_dir(folder.data(), '/', '\\');
  if (!is_folder(s.out)) {
    std::fprintf(stderr, "%s: cannot make the output folder %s\n", kProgram, s.out.c_str());
    return 1;
  }

  std::vector<Outcome> outcomes(total);
  std::atomic<std::size_t> next{0};
  std::mutex mu;
  std::condition_variable finished;
  std::size_t done = 0;  // guarded by mu
  const auto start = std::chrono::steady_clock::now();
  // The workers wait here until all of them exist. Each thread's stack is a new
  // mapping, which waits for the address space's lock while running workers
  // fault in their first file's memory and hold it: started one after another
  // behind running workers, the last of 15 began its first file 8 to 15 ms after
  // the first.
  std::latch gate(1);
  auto work = [&] {
    gate.wait();
    for (;;) {
      const std::size_t k = next.fetch_add(1);
      if (k >= total) return;
      const std::size_t i = begin + k;
      Outcome& o = outcomes[k];  // this worker's alone
      if (!clash[i].empty()) {
        o.reason = clash[i];
      } else {
        o.ok = extract_features(all[i], outputs[i], s, &o.reason);
      }
      {
        std::lock_guard<std::mutex> lock(mu);
        done++;
      }
      finished.notify_one();
    }
  };
  const bool progress = internal::is_terminal(stderr);
  {
    std::size_t jobs = s.jobs != 0 ? s.jobs : std::max(1u, std::thread::hardware_concurrency());
    jobs = std::min(jobs, std::max<std::size_t>(total, 1));
    std::vector<std::jthread> workers;
    {
      // Opened when every worker exists, and also when starting one fails, so
      // that those already started can finish and be joined.
      struct Opener {
        std::latch& gate;
        ~Opener() { gate.count_down(); }
      } opener{gate};
      for (std::size_t j = 0; j < jobs; j++) workers.emplace_back(work);
    }
    std::unique_lock<std::mutex> lock(mu);
    // The last line shows every file done, also when the work ended before the
    // first wait.
    bool shown_all = false;
    while (progress ? !shown_all : done < total) {
      if (done < total) finished.wait_for(lock, std::chrono::milliseconds(250));
      if (progress) {
        const std::chrono::duration<double> t = std::chrono::steady_clock::now() - start;
        show_progress(done, total, t.count());
        shown_all = done == total;
      }
    }
  }  // the workers are joined here
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (progress) std::fputs("\n", stderr);

  std::size_t failed = 0;
  for (const Outcome& o : outcomes) failed += o.ok ? 0 : 1;
  std::string shard;
  if (s.shard.n > 1) shard = " (shard " + std::to_string(s.shard.k) + "/" + std::to_string(s.shard.n) + ")";
  const double seconds = elapsed.count();
  std::fprintf(stderr, "%s: %zu of %zu files written%s in %.1f s, %.1f files/s%s\n", kProgram, total - failed, total,
               shard.c_str(), seconds, seconds > 0.0 ? static_cast<double>(total) / seconds : 0.0,
               failed > 0 ? "; failed:" : "");
  for (std::size_t k = 0; k < total; k++) {
    if (!outcomes[k].ok) std::fprintf(stderr, "  %s: %s\n", all[begin + k].c_str(), outcomes[k].reason.c_str());
  }
  return failed == 0 ? 0 : 1;
}
