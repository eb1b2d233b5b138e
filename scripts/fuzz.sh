#!/usr/bin/env bash
# Runs every fuzz target of tests/fuzz under libFuzzer (clang, AddressSanitizer, UBSan) for a
# while each, and prints the figures. A crash is written into the target's corpus folder
# (tests/fuzz/corpus/<target>/crash-*), where the regression runners of ./test replay it.
#   scripts/fuzz.sh [SECONDS_PER_TARGET=300] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --fuzz
seconds=${1:-300}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(json save_loader preferences native_advert); fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j6 --target "${targets[@]/#/fuzz_}" >/dev/null
status=0
for t in "${targets[@]}"; do
  work=build/fuzz/corpus-work/$t
  mkdir -p "$work"
  log=build/fuzz/$t.log
  # The work corpus grows from the seeds; findings land beside the seeds as regression inputs.
  if build/fuzz/tests/fuzz/fuzz_$t "$work" "tests/fuzz/corpus/$t" \
       -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="tests/fuzz/corpus/$t/" >"$log" 2>&1; then
    result=clean
  else
    result="FINDING (see $log and tests/fuzz/corpus/$t/)"
    status=1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo ?)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo ?)
  corpus=$(ls "$work" | wc -l)
  echo "$t: $result, ${seconds}s, $runs inputs, coverage $cov edges, corpus $corpus files"
done
exit $status
