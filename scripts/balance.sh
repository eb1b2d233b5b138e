#!/usr/bin/env bash
# Pictures of the game's balance: N seeded headless matches for each role and each AI
# generation (--ai direct and --ai fsm), one match per seed with --report and --trace, drawn
# as one PNG: win rate by role and ending, match length, machines decoded over the match's
# minutes, stuck time by kind of actor.
#   scripts/balance.sh N [OUT.png]        (default docs/balance.png)
# Uses the release build (built when needed) and Debian's python3-matplotlib (installed when
# missing). Runs $JOBS matches at once (default 6). The runs stay in build/balance/ for a look.
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:?usage: scripts/balance.sh N [OUT.png]}
out=${2:-docs/balance.png}
jobs=${JOBS:-6}
case "$n" in '' | *[!0-9]*) echo "balance.sh: N must be a number" >&2; exit 2 ;; esac
[ "$n" -ge 1 ] || { echo "balance.sh: N must be 1 or more" >&2; exit 2; }

scripts/deps.sh
if ! dpkg-query -W -f='${Status}' python3-matplotlib 2>/dev/null | grep -q "install ok installed"; then
  echo "balance.sh: installing python3-matplotlib"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends python3-matplotlib
fi

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target hideandseek >/dev/null
bin=$PWD/build/release/app/hideandseek
runs=build/balance
rm -rf "$runs"
mkdir -p "$runs"

# One match: its report, and of its trace only the lines the pictures read (the trace's motion
# lines would fill the disk).
play() {
  local role=$1 ai=$2 seed=$3 name="$runs/$1-$2-$3"
  "$bin" --headless --role "$role" --ai "$ai" --seed "$seed" --matches 1 \
    --report "$name.json" --trace "$name.trace" --data-dir "$name.data" >"$name.out" 2>"$name.err" ||
    echo "balance.sh: $role $ai seed $seed exited $?" >&2
  grep -E '"event":"(play_start|machine_decoded|match_end)"' "$name.trace" >"$name.events" || true
  rm -rf "$name.trace" "$name.data"
}
export -f play
export bin runs
for ai in direct fsm; do
  for role in hider hunter; do
    for seed in $(seq 1 "$n"); do echo "$role $ai $seed"; done
  done
done | xargs -P "$jobs" -n 3 bash -c 'play "$@"' _
echo "balance.sh: $((4 * n)) matches played"

mkdir -p "$(dirname "$out")"
/usr/bin/python3 scripts/balance_plot.py "$runs" "$out"
