#!/usr/bin/env bash
# fuzz/run.sh BUILD_DIR SECONDS: runs fuzz_bmp from BUILD_DIR for SECONDS
# on a copy of the seed corpus. Fails, keeping the input that did it in
# BUILD_DIR/fuzz-artifacts, when the fuzzer finds a crash.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS" >&2
  exit 2
fi
build=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
target="$build/fuzz/fuzz_bmp"
if [ ! -x "$target" ]; then
  echo "run.sh: $target is not built (configure with -DCMAKE_CXX_COMPILER=clang++ -DSEA_FUZZ=ON)" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$here/corpus" "$work/corpus"
mkdir -p "$build/fuzz-artifacts"

if ! "$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/" "$work/corpus"; then
  echo "run.sh: fuzz_bmp failed; the input is in $build/fuzz-artifacts" >&2
  exit 1
fi
