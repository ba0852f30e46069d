#!/usr/bin/env bash
# Line coverage of the fuzz targets' own readers: builds the targets once more with llvm-cov's
# instrumentation (build/fuzz-cov), replays each target's corpus (the checked-in seeds and
# whatever scripts/fuzz.sh added in build/fuzz/corpus) and prints llvm-cov's report for the
# sources that target reads with.
# Usage: scripts/fuzz-coverage.sh [NAME...]   RS_FUZZ_JOBS sets the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

names=("$@")
[ ${#names[@]} -eq 0 ] && names=(data_file loader settings sim_options script)
declare -A sources=(
  [data_file]="platform/assets/DataFile.cpp"
  [loader]="platform/assets"
  [settings]="platform/prefs/SettingsText.cpp"
  [sim_options]="app/lib/SimOptions.cpp"
  [script]="app/lib/Script.cpp"
)
jobs=${RS_FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
build=build/fuzz-cov
CC=clang-14 CXX=clang++-14 cmake -S fuzz -B $build -G Ninja -DRS_FUZZ_COVERAGE=ON >/dev/null
cmake --build $build --parallel "$jobs" --target $(printf 'fuzz_%s ' "${names[@]}")

for name in "${names[@]}"; do
  if [ -z "${sources[$name]:-}" ]; then
    echo "fuzz-coverage: no target '$name'" >&2
    exit 2
  fi
  profile=$build/$name.profraw
  corpora=(fuzz/corpus/$name)
  [ -d build/fuzz/corpus/$name ] && corpora+=(build/fuzz/corpus/$name)
  ASAN_OPTIONS=detect_leaks=0 LLVM_PROFILE_FILE=$profile "$build/fuzz_$name" -runs=0 "${corpora[@]}" >/dev/null 2>&1
  llvm-profdata-14 merge -sparse "$profile" -o "$build/$name.profdata"
  echo "== fuzz_$name (${sources[$name]})"
  # The report's columns: file, regions (3), functions (3), lines (total, missed, cover), branches (3).
  llvm-cov-14 report "$build/fuzz_$name" -instr-profile="$build/$name.profdata" \
    $(find ${sources[$name]} -name '*.cpp' | sort) |
    awk -v root="$PWD/" 'NF == 13 && $1 != "Filename" {
      sub(root, "", $1); printf "  %-40s %5d lines, %5d not run: %s\n", $1, $8, $9, $10 }'
done
