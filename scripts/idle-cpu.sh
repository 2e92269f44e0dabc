#!/usr/bin/env bash
# idle-cpu.sh [SECONDS [GAME]]: the game's window under a fresh Xvfb, side by side with a minimal SDL program
# that only clears and presents a window of the same size (scripts/min-sdl.c). For each: the share of one
# core over SECONDS (default 10) after a 3 s warm-up, and the peak resident memory. Cases: the still title
# screen, a level running (pieces settling, the clock ticking), the same level paused with Esc, and the
# reference before and after. GAME defaults to build/release/glimmerdrop.
# With WARM=1 each game case is started once on its display before it is measured, as a player's later
# starts are: the renderer trial and the rasters are then read from the cache (a fresh one per run).
# Needs Xvfb and xdotool (scripts/install-deps).
set -u
secs=${1:-10}
root=$(cd "$(dirname "$0")/.." && pwd)
game=${2:-$root/build/release/glimmerdrop}
ref=$(mktemp -d)/min-sdl
cc -O2 "$root/scripts/min-sdl.c" -o "$ref" $(sdl2-config --cflags --libs) || exit 1

measure() {  # measure NAME KEYS COMMAND...: KEYS (or -) are typed into the window after the warm-up
    local name=$1 keys=$2; shift 2
    # A display number the server picks itself, so runs beside other X servers never share one.
    local fifo; fifo=$(mktemp -u); mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$fifo" >/dev/null 2>&1 & local xpid=$!
    local disp; read -r disp <"$fifo"; rm -f "$fifo"; disp=:$disp
    if [ "${WARM:-0}" = 1 ] && [ "$name" != reference ]; then
        DISPLAY=$disp SDL_AUDIODRIVER=dummy "$@" >/dev/null 2>&1 & local warm=$!
        sleep 2; kill $warm 2>/dev/null; wait $warm 2>/dev/null
    fi
    DISPLAY=$disp SDL_AUDIODRIVER=dummy "$@" >/tmp/idle-cpu-$name.log 2>&1 & local pid=$!
    sleep 3
    if [ "$keys" != - ]; then
        DISPLAY=$disp xdotool search --sync --pid "$pid" windowfocus key $keys >/dev/null 2>&1
        sleep 1
    fi
    local t0 t1 hwm
    t0=$(awk '{print $14+$15}' /proc/$pid/stat 2>/dev/null) || { echo "$name: exited during warm-up"; kill $xpid; return; }
    sleep "$secs"
    t1=$(awk '{print $14+$15}' /proc/$pid/stat)
    hwm=$(awk '/VmHWM/{print $2}' /proc/$pid/status)
    kill $pid 2>/dev/null; wait $pid 2>/dev/null; kill $xpid 2>/dev/null; wait $xpid 2>/dev/null
    awk -v n="$name" -v h="$hwm" -v a="$t0" -v b="$t1" -v t="$(getconf CLK_TCK)" -v s="$secs" \
        'BEGIN { printf "%-14s CPU %5.1f %% of one core, peak RSS %4.0f MB\n", n, 100*(b-a)/t/s, h/1024 }'
}

data=$(mktemp -d)
export XDG_CACHE_HOME=$data/cache
# A player who has seen the tutorial: the level starts at once.
for d in level paused; do
    printf 'pref Tutorial int 0\nframes 1\n' | "$game" --headless --script - --data-dir "$data/$d" >/dev/null 2>&1
done
measure reference - "$ref" 540 960
measure title - "$game" --data-dir "$data/title" --scene welcome
measure level - "$game" --data-dir "$data/level" --level 1
measure paused Escape "$game" --data-dir "$data/paused" --level 1
measure reference - "$ref" 540 960
rm -rf "$data" "$(dirname "$ref")"
