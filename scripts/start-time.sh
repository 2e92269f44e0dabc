#!/usr/bin/env bash
# start-time.sh [RUNS [GAME]]: exec to first present of the game's title in a window under a fresh Xvfb,
# warm (the renderer trial and the rasters already in the cache, as on a player's later starts). Each run
# is timed from just before the exec to the wall clock the game logs with its first shown frame; prints
# every run and the median.
# Needs Xvfb (scripts/install-deps).
set -u
runs=${1:-9}
root=$(cd "$(dirname "$0")/.." && pwd)
game=${2:-$root/build/release/glimmerdrop}
work=$(mktemp -d)
trap 'kill $xpid 2>/dev/null; rm -rf "$work"' EXIT
fifo=$work/fd; mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$fifo" >/dev/null 2>&1 & xpid=$!
read -r disp <"$fifo"
export DISPLAY=:$disp SDL_AUDIODRIVER=dummy GLIMMERDROP_CACHE_DIR=$work/cache
data=$work/data
"$game" --data-dir "$data" >/dev/null 2>&1 & warm=$!  # fills the cache
sleep 3; kill $warm; wait $warm 2>/dev/null
times=()
for i in $(seq "$runs"); do
  log=$work/run$i.log
  ( echo "$EPOCHREALTIME" >"$work/t0"; exec "$game" --data-dir "$data" 2>"$log" >/dev/null ) & pid=$!
  for _ in $(seq 200); do grep -q "first frame shown" "$log" 2>/dev/null && break; sleep 0.05; done
  kill $pid 2>/dev/null; wait $pid 2>/dev/null
  shown=$(sed -n 's/.*first frame shown .*wall clock \([0-9.]*\) s.*/\1/p' "$log" | head -1)
  [ -n "$shown" ] || { echo "run $i: no first frame logged"; continue; }
  ms=$(awk -v a="$(cat "$work/t0")" -v b="$shown" 'BEGIN { printf "%.1f", (b - a) * 1000 }')
  echo "run $i: exec to first present $ms ms"
  times+=("$ms")
  sleep 0.3
done
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END { if (NR) printf "median %.1f ms (range %.1f-%.1f) over %d runs\n", a[int((NR+1)/2)], a[1], a[NR], NR }'
