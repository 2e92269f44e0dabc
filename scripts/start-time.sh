#!/usr/bin/env bash
# start-time.sh [RUNS [GAME]]: exec to first present of the game's title in a window under a fresh Xvfb,
# warm (the renderer trial and the rasters already in the cache, as on a player's later starts), in turn
# with the reference: a minimal SDL program on SDL's software renderer (scripts/min-sdl.c), the path the
# game picks under Xvfb. Each run is timed from just before the exec to the wall clock the program logs
# with its first shown frame; prints every run, then each side's median and range.
# Needs Xvfb (scripts/install-deps).
set -u
runs=${1:-9}
root=$(cd "$(dirname "$0")/.." && pwd)
game=${2:-$root/build/release/glimmerdrop}
work=$(mktemp -d)
trap 'kill $xpid 2>/dev/null; rm -rf "$work"' EXIT
cc -O2 "$root/scripts/min-sdl.c" -o "$work/min-sdl" $(sdl2-config --cflags --libs) || exit 1
fifo=$work/fd; mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$fifo" >/dev/null 2>&1 & xpid=$!
read -r disp <"$fifo"
export DISPLAY=:$disp SDL_AUDIODRIVER=dummy GLIMMERDROP_CACHE_DIR=$work/cache
data=$work/data
"$game" --data-dir "$data" >/dev/null 2>&1 & warm=$!  # fills the cache
sleep 3; kill $warm; wait $warm 2>/dev/null

timed() {  # timed LOG COMMAND...: prints the ms from the exec to the logged first present, or nothing
  local log=$1; shift
  ( echo "$EPOCHREALTIME" >"$work/t0"; exec "$@" 2>"$log" >/dev/null ) & local pid=$!
  for _ in $(seq 200); do grep -q "first frame shown" "$log" 2>/dev/null && break; sleep 0.05; done
  kill $pid 2>/dev/null; wait $pid 2>/dev/null
  local shown; shown=$(sed -n 's/.*first frame shown .*wall clock \([0-9.]*\) s.*/\1/p' "$log" | head -1)
  [ -n "$shown" ] && awk -v a="$(cat "$work/t0")" -v b="$shown" 'BEGIN { printf "%.1f", (b - a) * 1000 }'
}
summary() {  # summary NAME TIMES...
  local name=$1; shift
  printf '%s\n' "$@" | sort -n | awk -v n="$name" '{a[NR]=$1} END { if (NR)
    printf "%-9s median %.1f ms (range %.1f-%.1f) over %d runs\n", n, a[int((NR+1)/2)], a[1], a[NR], NR }'
}
game_times=() ref_times=()
for i in $(seq "$runs"); do
  g=$(timed "$work/game$i.log" "$game" --data-dir "$data")
  sleep 0.3
  r=$(timed "$work/ref$i.log" "$work/min-sdl" --software --first-present 540 960)
  sleep 0.3
  echo "run $i: exec to first present: game ${g:-(none logged)} ms, reference ${r:-(none logged)} ms"
  [ -n "$g" ] && game_times+=("$g")
  [ -n "$r" ] && ref_times+=("$r")
done
summary game "${game_times[@]}"
summary reference "${ref_times[@]}"
