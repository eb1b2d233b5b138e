#!/usr/bin/env bash
# Soak run under the sanitizer build: N seeded matches per role, over both bots, every character
# of the role, loadouts of zero to three props and several give-up times, in parallel. Reports
# crashes, sanitizer reports, hangs and matches that ended without an ending. Then, unless
# SOAK_KILLS=0, a kill -9 loop over saves: the game is killed at random moments while it saves
# and the save file must always be one the game wrote (whole, its thirteen keys in order).
#   scripts/soak.sh N            (default 100)
#   SOAK_JOBS=6 SOAK_KILLS=300 SOAK_TIMEOUT=900 scripts/soak.sh 500
set -uo pipefail
cd "$(dirname "$0")/.."
n=${1:-100}
jobs=${SOAK_JOBS:-6}
kills=${SOAK_KILLS:-300}
timeout_s=${SOAK_TIMEOUT:-900}
exe=build/asan/app/hideandseek
if [ ! -x "$exe" ] || [ -z "${SOAK_NO_BUILD:-}" ]; then
  cmake --preset asan >/dev/null && cmake --build --preset asan -j "$jobs" --target hideandseek >/dev/null
fi
out=$(mktemp -d /tmp/hs-soak.XXXXXX)
echo "soak: $n matches per role, $jobs at a time, logs in $out"

# A save with every prop in stock, so that any loadout can be taken into every match.
stocked='{"money":1000,"day":1,"day2":1,"level":1,"levelPrg":0,"unlockCharacter":[true,true,true,true,true,true,true],"characterChip":[0,0,0,0,0],"bloodBag":1000,"speedShoes":1000,"perspectivePowder":1000,"flashCamera":1000,"ITill":1000,"invisibleClothes":1000}'
one() {  # role seed
  local role=$1 seed=$2 chars bot char loadout giveup dir args rc
  local props=("" bloodBag speedShoes,ITill perspectivePowder,flashCamera,invisibleClothes
               bloodBag,speedShoes,perspectivePowder ITill flashCamera,invisibleClothes)
  local giveups=("" "" 0 5 60 240)
  if [ "$role" = hider ]; then chars=(0 1 2 3); else chars=(4 5 6); fi
  # Bot, character, loadout and give-up time from separate parts of a hash of the seed, so that
  # every combination turns up.
  local h=$((16#$(printf %s "$seed" | md5sum | cut -c1-8)))
  bot=$([ $((h % 2)) -eq 0 ] && echo play || echo idle)
  char=${chars[$(( (h / 2) % ${#chars[@]} ))]}
  loadout=${props[$(( (h / 16) % ${#props[@]} ))]}
  giveup=${giveups[$(( (h / 256) % ${#giveups[@]} ))]}
  dir=$out/data-$role-$seed
  mkdir -p "$dir" && printf '%s' "$stocked" >"$dir/Data.txt"
  args=(--headless --role "$role" --character "$char" --bot "$bot" --seed "$seed" --matches 1
        --data-dir "$dir")
  [ -n "$loadout" ] && args+=(--props "$loadout")
  [ -n "$giveup" ] && args+=(--give-up-after "$giveup")
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
    timeout -s KILL "$timeout_s" "$exe" "${args[@]}" >"$dir/out" 2>"$dir/err"
  rc=$?
  local verdict=ok
  if [ $rc -eq 137 ]; then verdict=hang
  elif grep -qE 'AddressSanitizer|LeakSanitizer|runtime error:|UndefinedBehaviorSanitizer' "$dir/err"; then verdict=sanitizer
  elif [ $rc -gt 128 ]; then verdict=crash
  elif [ $rc -ne 0 ]; then verdict="exit$rc"
  elif ! grep -qE '^match 1: .* reason=(gate|knocked_out|clock|eliminations|machines|give_up) ' "$dir/out"; then verdict=no_ending
  fi
  local reason
  reason=$(grep -oE '^match 1: .* reason=[a-z_]+' "$dir/out" | grep -oE 'reason=[a-z_]+$' | cut -d= -f2)
  echo "$role $seed $bot $char ${loadout:-none} ${giveup:-never} $verdict ${reason:-none}"
  [ "$verdict" = ok ] && rm -rf "$dir"
  return 0
}
export -f one
export out exe stocked timeout_s
start=$(date +%s)
{
  for s in $(seq 1 "$n"); do echo "hider $s"; echo "hunter $s"; done
} | xargs -P "$jobs" -L 1 bash -c 'one "$@"' _ >"$out/results.txt"
end=$(date +%s)
total=$(wc -l <"$out/results.txt")
echo "soak: $total matches in $((end - start)) s"
for v in ok sanitizer crash hang no_ending; do
  printf '  %-10s %s\n' "$v" "$(awk -v v="$v" '$7 == v' "$out/results.txt" | wc -l)"
done
printf '  %-10s %s\n' other "$(awk '$7 !~ /^(ok|sanitizer|crash|hang|no_ending)$/' "$out/results.txt" | wc -l)"
echo "  endings: $(awk '{print $1"/"$8}' "$out/results.txt" | sort | uniq -c | tr '\n' ' ')"
bad=$(awk '$7 != "ok"' "$out/results.txt" | wc -l)
[ "$bad" -gt 0 ] && awk '$7 != "ok"' "$out/results.txt" | head -20

[ "$kills" -gt 0 ] && { scripts/kill-saves.sh "$kills" || bad=$((bad + 1)); }
exit $((bad > 0))
