#!/usr/bin/env bash
# Static analysis of the library (vectkit/ and platform/), the test program, the
# tools and the examples: clang-tidy with the checks of .clang-tidy, then
# cppcheck. Any finding fails the run.
#
#   tools/lint.sh            (make lint)
#
# Both read the compile database of a clang build configured here (GCC-only
# options are left out of it by the CMake files). The FFT package has two
# backends; the FFTW one is analysed from a second database when FFTW is present.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cxx=${CLANG_CXX:-clang++-14}
tidy=${CLANG_TIDY:-clang-tidy}

configure() {  # configure <build dir> <extra cmake args...>
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    -DVECTKIT_BENCH=OFF -DBUILD_TESTING=OFF -DVECTKIT_INSTALL=OFF "$@" > /dev/null
}

configure build-lint
sources=$(git ls-files 'vectkit/*.cpp' 'platform/*.cpp' 'app/*.cpp' 'examples/*.cpp' 'tools/*.cpp' | grep -v 'fft_package_fftw.cpp')
fftw_sources=
if pkg-config --exists fftw3 2> /dev/null; then
  configure build-lint-fftw -DVECTKIT_FFTW=ON
  fftw_sources=vectkit/transforms/fft_package_fftw.cpp
fi

# clang-tidy counts on standard error the warnings it did not show; that line is
# dropped (runs side by side may split it, so its tail or a bare count is matched
# too), and everything else it says there (a file that fails to parse) is shown.
tidy_counts='warnings?( and [0-9]+ errors?)? generated\.$|^[0-9]+$'
without_counts() { grep -vE "$tidy_counts" >&2 || true; }

echo "clang-tidy: $(echo $sources $fftw_sources | wc -w) files"
echo $sources | xargs -n 2 -P "$jobs" "$tidy" -p build-lint --quiet 2> >(without_counts)
if [ -n "$fftw_sources" ]; then
  "$tidy" -p build-lint-fftw --quiet $fftw_sources 2> >(without_counts)
fi

# passedByValue: the records are plain handles (a pointer and counts) that the
# toolkit's interface passes by value on purpose: a copy shares the elements, and
# an operation on it writes into the caller's.
echo "cppcheck"
cppcheck_db() {  # cppcheck_db <build dir> [cppcheck options...]
  local db=$1
  shift
  cppcheck --enable=warning,performance,portability --project="$db/compile_commands.json" \
    --inline-suppr --suppress=passedByValue --quiet --error-exitcode=1 -j "$jobs" \
    --template='{file}:{line}: {severity} [{id}] {message}' "$@"
}
cppcheck_db build-lint
if [ -n "$fftw_sources" ]; then
  cppcheck_db build-lint-fftw --file-filter='*fft_package_fftw.cpp'
fi
echo "lint passed"
