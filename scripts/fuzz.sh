#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang, address and undefined-behaviour sanitizers)
# in build/fuzz and runs each for SECONDS (default 10), starting from its checked-in corpus
# fuzz/corpus/NAME. New inputs go to build/fuzz/corpus/NAME, so the checked-in corpora stay
# small; an input that breaks a target is kept in build/fuzz/artifacts/NAME/.
# Usage: scripts/fuzz.sh [SECONDS] [NAME...]   (names: data_file loader settings sim_options script)
# RS_FUZZ_JOBS sets the build's parallel jobs (default: every core); RS_FUZZ_SEED fixes
# libFuzzer's seed, so a short run in ./test explores the same way every time.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-10}
[ $# -gt 0 ] && shift
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "fuzz: SECONDS must be a whole number of at least 1, not '$seconds'" >&2
  exit 2
fi
names=("$@")
[ ${#names[@]} -eq 0 ] && names=(data_file loader settings sim_options script)
for name in "${names[@]}"; do
  if [ ! -f "fuzz/fuzz_$name.cpp" ]; then
    echo "fuzz: no target '$name' (data_file loader settings sim_options script)" >&2
    exit 2
  fi
done
for tool in clang-14 clang++-14; do
  if ! command -v $tool >/dev/null; then
    echo "fuzz: $tool is missing (scripts/install-deps.sh native installs it)" >&2
    exit 1
  fi
done

jobs=${RS_FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
build=build/fuzz
CC=clang-14 CXX=clang++-14 cmake -S fuzz -B $build -G Ninja >/dev/null
cmake --build $build --parallel "$jobs" --target $(printf 'fuzz_%s ' "${names[@]}")

status=0
for name in "${names[@]}"; do
  work=$build/corpus/$name
  artifacts=$build/artifacts/$name/
  log=$build/fuzz_$name.log
  mkdir -p "$work" "$artifacts"
  dict=()
  seed=()
  [ -n "${RS_FUZZ_SEED:-}" ] && seed=(-seed="$RS_FUZZ_SEED")
  [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
  # Leaks count as failures; a slow or greedy input is one too (a hang, a blow-up).
  if ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     "$build/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
       -print_final_stats=1 -artifact_prefix="$artifacts" "${dict[@]}" "${seed[@]}" "$work" "fuzz/corpus/$name" >"$log" 2>&1; then
    result=ok
  else
    result=FAILED
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  found=$(ls "$work" | wc -l)
  echo "fuzz_$name: ${runs:-0} runs in ${seconds} s, ${cov:-0} edges covered, $found inputs found so far: $result"
  if [ $result != ok ]; then
    echo "  log: $log; the input that broke it: $(ls -t "$artifacts" | head -1 | sed "s|^|$artifacts|")"
    grep -E '^(fuzz:|==[0-9]+==ERROR|SUMMARY)|runtime error' "$log" | head -5 | sed 's/^/  /'
  fi
done
exit $status
