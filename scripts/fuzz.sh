#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, ASan and UBSan (only the readers of untrusted
# files, never the GUI) and runs each fuzz_<ext> for SECONDS (default 60) from a seed corpus of
# the project's own *.<ext> files, with fuzz/fuzz_<ext>.dict where there is one. Exits 1 on any
# finding (crash, memory error, undefined behaviour, leak, time-out, out of memory); the input
# that found it is kept as build-fuzz/findings/<target>-*.
# Usage: scripts/fuzz.sh [SECONDS]   (FUZZ_BUILD_DIR, default build-fuzz/; QUILLON, the quillon
# program whose demo model seeds the JSON import, default build/src/quillon, built when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages

SECONDS_EACH=${1:-60}
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLON_FUZZ=ON -DQUILLON_BUILD_TESTS=OFF -DQUILLON_BUILD_BENCH=OFF >/dev/null
TARGETS=$(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
# shellcheck disable=SC2086
cmake --build "$BUILD" -j "$(nproc)" --target $TARGETS

WORK=$BUILD/fuzz-work
FINDINGS=$BUILD/findings
rm -rf "$WORK"
mkdir -p "$WORK/seeds" "$FINDINGS"
python3 tests/data/viewer/make_hostile.py "$WORK/seeds"
# The sound workbooks of the tests too; the crafted ones of hostile/ are the tests' business
# (some are slow by design).
find tests/data/viewer -path '*/hostile' -prune -o -type f \( -iname '*.xls' -o -iname '*.xlsx' \) \
  -exec cp {} "$WORK/seeds/" \;
python3 tests/data/model_exchange/make_json_cases.py "$WORK/seeds"
# The demonstration model as `quillon export` writes it, every version.
QUILLON=${QUILLON:-build/src/quillon}
if [ ! -x "$QUILLON" ]; then
  cmake -S . -B build -G Ninja >/dev/null
  cmake --build build -j "$(nproc)" --target quillon
  QUILLON=build/src/quillon
fi
"$QUILLON" --data "$WORK/demo" demo >/dev/null
"$QUILLON" --data "$WORK/demo" systems | while IFS=$'\t' read -r id name version; do
  "$QUILLON" --data "$WORK/demo" export "$name" --version "$version" \
    --output "$WORK/seeds/demo-$id.json"
done

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for target in $TARGETS; do
  kind=${target#fuzz_}
  corpus=$WORK/corpus-$kind
  mkdir -p "$corpus"
  find "$WORK/seeds" -type f -iname "*.$kind" -exec cp {} "$corpus/" \;
  dict=()
  [ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")
  log=$WORK/$target.log
  echo "== $target: ${SECONDS_EACH}s from $(ls "$corpus" | wc -l) seeds"
  if "$BUILD/fuzz/$target" -max_total_time="$SECONDS_EACH" -timeout=25 -rss_limit_mb=2048 \
      -max_len=200000 -print_final_stats=1 -artifact_prefix="$FINDINGS/$target-" "${dict[@]}" \
      "$corpus" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "   no finding: ${runs:-?} runs, $(grep -o 'exec/s: [0-9]*' "$log" | tail -1)"
  else
    status=1
    echo "   FINDING (log: $log):"
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -20 || tail -30 "$log"
  fi
done
exit $status
