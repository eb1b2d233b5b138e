#!/usr/bin/env bash
# kill -9 loop over saves: starts the game headless on one data folder, again and again, each
# time playing short matches that take a prop out of the save (one save a match), and kills it
# with SIGKILL at a random moment. After every kill Data.txt must be a file the game wrote:
# whole, one line, its thirteen keys in order, and the prop stock never higher than before.
#   scripts/kill-saves.sh [KILLS=300]     (KILL_EXE=... to use another build)
set -uo pipefail
cd "$(dirname "$0")/.."
kills=${1:-300}
exe=${KILL_EXE:-build/asan/app/hideandseek}
dir=$(mktemp -d /tmp/hs-kill.XXXXXX)
stock=1000000
printf '%s' "{\"money\":1000,\"day\":1,\"day2\":1,\"level\":1,\"levelPrg\":0,\"unlockCharacter\":[true,true,true,true,true,true,true],\"characterChip\":[0,0,0,0,0],\"bloodBag\":$stock,\"speedShoes\":$stock,\"perspectivePowder\":$stock,\"flashCamera\":$stock,\"ITill\":$stock,\"invisibleClothes\":$stock}" >"$dir/Data.txt"
int='-?[0-9]+'
form="^\\{\"money\":$int,\"day\":$int,\"day2\":$int,\"level\":$int,\"levelPrg\":$int,\"unlockCharacter\":\\[(true|false)(,(true|false))*\\],\"characterChip\":\\[$int(,$int)*\\],\"bloodBag\":$int,\"speedShoes\":$int,\"perspectivePowder\":$int,\"flashCamera\":$int,\"ITill\":$int,\"invisibleClothes\":$int\\}\$"
bad=0 changed=0 last=$stock
for k in $(seq 1 "$kills"); do
  "$exe" --headless --matches 100000 --give-up-after 0 --props bloodBag --seed "$k" \
    --data-dir "$dir" >/dev/null 2>&1 &
  pid=$!
  # Between 1 and 7 seconds: past the boot (two seconds under the sanitizers), somewhere
  # among the saves (about one a second).
  sleep "1.$(printf '%03d' $((RANDOM % 1000)))"
  sleep $((RANDOM % 6))
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  text=$(cat "$dir/Data.txt")
  if [ "$(wc -l <"$dir/Data.txt")" -ne 0 ] || ! grep -qE "$form" <<<"$text"; then
    echo "kill $k: Data.txt is not a file the game wrote: $text"
    cp "$dir/Data.txt" "$dir/bad-$k.txt"
    bad=$((bad + 1))
    continue
  fi
  now=$(grep -oE '"bloodBag":-?[0-9]+' <<<"$text" | cut -d: -f2)
  if [ "$now" -gt "$last" ]; then
    echo "kill $k: the stock went up from $last to $now"
    bad=$((bad + 1))
  fi
  [ "$now" -ne "$last" ] && changed=$((changed + 1))
  last=$now
done
echo "kill loop: $kills kills, $bad bad files, saves between kills in $changed of them," \
  "$((stock - last)) saves in all, folder $dir"
[ "$bad" -eq 0 ] && rm -rf "$dir"
exit $((bad > 0))
