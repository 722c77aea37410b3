#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer with AddressSanitizer and UBSan) into build-fuzz/ and
# runs them side by side for SECONDS each (default 60), from their seeds in fuzz/corpus/ and what
# earlier runs found (build-fuzz/corpus/). Fails, naming the input, on a crash, a sanitizer report,
# a hang or a property that does not hold.
#
#   bash tools/fuzz.sh [SECONDS [TARGET...]]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_codec fuzz_mltt fuzz_connection fuzz_mklexicon fuzz_mkcatalogue)

bash tools/setup.sh
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz --target "${targets[@]}" -j"$(nproc)"

declare -A pids
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t" "build-fuzz/findings/$t"
  # -close_fd_mask=2 silences the builders' own messages; libFuzzer and the targets keep theirs.
  "build-fuzz/fuzz/$t" "build-fuzz/corpus/$t" "fuzz/corpus/$t" -dict="fuzz/$t.dict" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=2 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/findings/$t/" > "build-fuzz/$t.log" 2>&1 &
  pids[$t]=$!
done

passed=0 failed=0
for t in "${targets[@]}"; do
  if wait "${pids[$t]}"; then
    passed=$((passed + 1))
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/$t.log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "build-fuzz/$t.log")
    echo "$t: passed, $runs runs in ${seconds} s ($rate a second), corpus $(ls "build-fuzz/corpus/$t" | wc -l) inputs"
  else
    failed=$((failed + 1))
    echo "$t: FAILED (build-fuzz/$t.log)"
    grep -E -A3 '^==== property failed|ERROR: (libFuzzer|AddressSanitizer)|runtime error' "build-fuzz/$t.log" | head -20 || true
    for f in $(sed -n 's/.*Test unit written to //p' "build-fuzz/$t.log"); do
      echo "  input: $f   (run again: build-fuzz/fuzz/$t $f)"
    done
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
