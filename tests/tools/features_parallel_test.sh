#!/usr/bin/env bash
# features_parallel_test.sh PROGRAM MAKE_RECORDINGS WORK
# The README's recipe on one machine: GNU parallel runs four shards of
# vectkit-features at once, and their outputs must be those of one run, byte for
# byte, in every format. Exit status 77 (skipped) when GNU parallel is missing.
set -euo pipefail
prog=$1
make_recordings=$2
work=$3

if ! command -v parallel > /dev/null; then
  echo "skipped: GNU parallel is not installed (apt-get install parallel)"
  exit 77
fi

rm -rf "$work"
mkdir -p "$work/rec/sub"
cd "$work"
"$make_recordings" rec 17
# Text headers carry the time of writing; fixing it makes every run's bytes
# comparable, as the README tells users who compare runs.
export SOURCE_DATE_EPOCH=1700000000
for format in txt bin npy; do
  "$prog" -format "$format" -jobs 2 -out "single-$format" rec < /dev/null
  parallel --will-cite -j 4 "$prog" -format "$format" -jobs 2 -out "sharded-$format" -shard {}/4 rec \
    ::: 1 2 3 4 < /dev/null
  test "$(find "single-$format" -type f | wc -l)" -eq 17
  diff -r "single-$format" "sharded-$format"
done
echo "4 shards under GNU parallel wrote what one run wrote, in txt, bin and npy"
