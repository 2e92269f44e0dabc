#!/usr/bin/env bash
# motion-cpu.sh [SECONDS [GAME]]: what drawing in motion costs in a real window. Each case runs under a fresh
# Xvfb (540 x 960), started once before to warm the caches (the renderer trial, the rasters), then again
# with scripts/present-shim.c preloaded; after a warm-up (3 s, 10 s for the map: the way to it first) it
# measures SECONDS (default 10, at most 30: the level's clock runs out after that). Cases, side by side with
# the minimal program on SDL's software renderer (scripts/min-sdl.c, before and after):
#   chains  a level, a chain drawn continuously: grown over seven pieces and shrunk again, never released
#   map     the level map scrolled continuously: flicked down through the levels and back up
#   title   the still title screen
# For each: the share of one core the game used, the X server's share beside it (it copies what the game
# hands it), presents a second and the game's processor time a presented frame.
# With ROUNDS=N the cases (and the reference) run N times, alternated; GAME defaults to
# build/release/glimmerdrop. Needs Xvfb (scripts/install-deps).
set -u
secs=${1:-10}
root=$(cd "$(dirname "$0")/.." && pwd)
game=${2:-$root/build/release/glimmerdrop}
rounds=${ROUNDS:-1}
[ "$secs" -le 30 ] 2>/dev/null || { echo "motion-cpu: SECONDS is 1 to 30" >&2; exit 2; }
tools=$(mktemp -d)
data=$(mktemp -d)
trap 'rm -rf "$tools" "$data"' EXIT
cc -O2 "$root/scripts/min-sdl.c" -o "$tools/min-sdl" $(sdl2-config --cflags --libs) || exit 1
cc -O2 -shared -fPIC "$root/scripts/present-shim.c" -o "$tools/present-shim.so" -ldl || exit 1
export XDG_CACHE_HOME=$data/cache

# The grid places of a level's board at 540 x 960, in screen pixels: columns left to right, rows bottom up.
column_x=(80 144 205 270 335 399 462)
row_y=(700 641 583 523 464 404 341)
frames_needed=$(((10 + secs + 5) * 60))

# A chain on row 3 (painted one colour), grown to seven pieces and shrunk back to one, a step every second
# frame, until the measured span is long over. The clock lets a finger link pieces once it has started.
chains_script() {
  echo "seconds 2"
  for c in 0 1 2 3 4 5 6; do echo "set-piece $c 3 5 0"; done
  echo "frames 2"
  echo "down ${column_x[0]} ${row_y[3]}"
  echo "frames 2"
  local done=0 c
  while [ $done -lt $frames_needed ]; do
    for c in 1 2 3 4 5 6 5 4 3 2 1 0; do
      echo "move ${column_x[$c]} ${row_y[3]}"
      echo "frames 2"
    done
    done=$((done + 24))
  done
}

# From the title to the level map, then flicks: a finger drags the map 500 pixels in 50 frames and lets go,
# it glides 40 frames; four flicks down through the levels, four back up, until the span is long over.
map_script() {
  echo "seconds 4"
  echo "tap playGameButton"
  echo "frames 130"
  echo "tap Theme0"
  echo "frames 140"
  local done=0 flick i from step
  while [ $done -lt $frames_needed ]; do
    for flick in down down down down up up up up; do
      if [ $flick = down ]; then from=800 step=-10; else from=300 step=10; fi
      echo "down 270 $from"
      echo "frames 1"
      for i in $(seq 1 50); do
        echo "move 270 $((from + i * step))"
        echo "frames 1"
      done
      echo "up 270 $((from + 50 * step))"
      echo "frames 40"
      done=$((done + 91))
    done
  done
}

chains_script >"$tools/chains.script"
map_script >"$tools/map.script"

# A fresh X server on a display number it picks itself, so runs beside other X servers never share one;
# XDISPLAY=:N names the one to use instead, where the machine's displays are shared out.
start_x() {
  if [ -n "${XDISPLAY:-}" ]; then
    disp=$XDISPLAY
    Xvfb "$disp" -screen 0 1280x1024x24 >/dev/null 2>&1 &
    xpid=$!
    sleep 1
    return
  fi
  local fifo; fifo=$(mktemp -u); mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$fifo" >/dev/null 2>&1 &
  xpid=$!
  read -r disp <"$fifo"; rm -f "$fifo"; disp=:$disp
}

ticks() { awk '{print $14+$15}' "/proc/$1/stat" 2>/dev/null; }
presents() { sed -n 's/.*; presents \([0-9]*\),.*/\1/p' "$1" 2>/dev/null; }

# measure NAME WARMUP DATA COMMAND...: DATA is the case's data folder (- for the reference). The warm start
# runs as long as the measured one, so every picture the span shows is in the cache.
measure() {
  local name=$1 warmup=$2 dir=$3; shift 3
  start_x
  if [ "$dir" != - ]; then
    rm -rf "$dir"; cp -r "$data/seen-tutorial" "$dir"
    DISPLAY=$disp SDL_AUDIODRIVER=dummy "$@" >/dev/null 2>&1 &
    local warm=$!
    sleep $((warmup + secs)); kill $warm 2>/dev/null; wait $warm 2>/dev/null
    rm -rf "$dir"; cp -r "$data/seen-tutorial" "$dir"  # the warm run's progress is not the measured one's
  fi
  local log=$tools/$name.presents
  rm -f "$log"
  DISPLAY=$disp SDL_AUDIODRIVER=dummy LD_PRELOAD=$tools/present-shim.so PRESENT_LOG=$log PRESENT_SKIP_S=0 \
    "$@" >"$tools/$name.log" 2>&1 &
  local pid=$!
  sleep "$warmup"
  local t0 x0 t1 x1 p0 p1
  t0=$(ticks $pid) || { echo "$name: exited during warm-up"; kill $xpid; wait $xpid 2>/dev/null; return; }
  x0=$(ticks $xpid)
  kill -USR1 $pid
  sleep 0.3
  p0=$(presents "$log")
  sleep "$(awk -v s="$secs" 'BEGIN { print s - 0.3 }')"
  t1=$(ticks $pid)
  x1=$(ticks $xpid)
  kill -USR1 $pid
  sleep 0.3
  p1=$(presents "$log")
  kill $pid 2>/dev/null; wait $pid 2>/dev/null; kill $xpid 2>/dev/null; wait $xpid 2>/dev/null
  awk -v n="$name" -v a="$t0" -v b="$t1" -v xa="$x0" -v xb="$x1" -v pa="${p0:-0}" -v pb="${p1:-0}" \
    -v t="$(getconf CLK_TCK)" -v s="$secs" 'BEGIN {
      cpu = (b - a) / t; n_p = pb - pa
      printf "%-10s CPU %5.1f %% of one core (X server %5.1f %%), %5.1f presents a second, ", \
        n, 100 * cpu / s, 100 * (xb - xa) / t / s, n_p / s
      printf "%s ms a presented frame\n", (n_p > 0 ? sprintf("%.2f", 1000 * cpu / n_p) : "-") }'
}

# A player who has seen the tutorial: the level starts at once.
printf 'pref Tutorial int 0\nframes 1\n' |
  "$game" --headless --script - --data-dir "$data/seen-tutorial" >/dev/null 2>&1
for round in $(seq "$rounds"); do
  [ "$rounds" -gt 1 ] && echo "round $round"
  measure reference 3 - "$tools/min-sdl" --software 540 960
  measure chains 3 "$data/chains" \
    "$game" --data-dir "$data/chains" --level 1 --seed 7 --script "$tools/chains.script"
  measure map 10 "$data/map" \
    "$game" --data-dir "$data/map" --scene welcome --seed 7 --script "$tools/map.script"
  measure title 3 "$data/title" "$game" --data-dir "$data/title" --scene welcome
  measure reference 3 - "$tools/min-sdl" --software 540 960
done
