#!/usr/bin/env bash
# Plays one headless match per seed for each role and adds up their --report figures.
#   scripts/report-seeds.sh [FIRST LAST [OUT_DIR [BINARY]]]   (default seeds 1..100)
# Writes OUT_DIR/hider.json and OUT_DIR/hunter.json (sums over the seeds, with the mean match
# time and the stuck share worked out) and prints them. Extra options for the game can be given
# in $GAME_ARGS (for example "--bot idle").
set -euo pipefail
first=${1:-1}
last=${2:-100}
out=${3:-build/report-seeds}
bin=${4:-build/release/app/hideandseek}
jobs=${JOBS:-6}
mkdir -p "$out/runs"

# Adds two reports: numbers are summed, except the longest episode, which is the larger one.
merge='
def add2($a; $b; $k):
  if ($a|type) == "object" or ($b|type) == "object" then
    reduce ((($a // {}) + ($b // {})) | keys[]) as $key
      ({}; .[$key] = add2($a[$key]; $b[$key]; $key))
  elif $a == null then $b elif $b == null then $a
  elif ($k|startswith("max")) then ([$a, $b] | max)
  else $a + $b end;
def finish:
  with_entries(.value |= (
    .meanMatchSeconds = (if .matches > 0 then .playSeconds / .matches else 0 end)
    | .actors |= with_entries(.value.stuckPercent =
        (if .value.seconds > 0 then 100 * .value.stuckSeconds / .value.seconds else 0 end))));
reduce .[] as $r ({}; add2(.; $r; "")) | finish'

for role in hider hunter; do
  seq "$first" "$last" | xargs -P "$jobs" -I{} sh -c \
    "'$bin' --headless --role $role --seed {} --matches 1 ${GAME_ARGS:-} \
       --data-dir '$out/runs/$role-{}.d' --report '$out/runs/$role-{}.json' >/dev/null"
  jq -s "$merge" "$out"/runs/"$role"-*.json > "$out/$role.json"
  jq . "$out/$role.json"
done
