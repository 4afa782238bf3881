#!/usr/bin/env bash
# Measures the game in a window as a player meets it, beside a comparable SDL2 platform game:
# starts a virtual display (Xvfb, 1280x720), runs stage 1-1 with the autopilot in a window and
# Debian's Blob Wars in the same display for the same time, reads each one's CPU time and peak
# memory from /proc, and prints both and the ratios. Also prints the game's start-up to its title
# scene and its stage load, as the game's log shows them.
#
# Usage: scripts/measure-window.sh [seconds]   (default 20; at most 120)
# Needs a release build (scripts/build.sh). Installs what it needs on demand (see MEASURE_PACKAGES);
# these are not build dependencies. Everything it starts is stopped when it ends.
set -euo pipefail

SECONDS_TO_RUN="${1:-20}"
if ! [[ "$SECONDS_TO_RUN" =~ ^[0-9]+$ ]] || [ "$SECONDS_TO_RUN" -lt 5 ] || [ "$SECONDS_TO_RUN" -gt 120 ]; then
  echo "measure-window: seconds must be a whole number from 5 to 120" >&2
  exit 2
fi
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
GAME="${QUILLFIRE_BIN:-$ROOT/build/release/game/quillfire}"  # another build of the game may be named
MEASURE_PACKAGES=(xvfb blobwars)
BLOBWARS=/usr/games/blobwars

if [ ! -x "$GAME" ]; then
  echo "measure-window: build the game first (scripts/build.sh): $GAME is missing" >&2
  exit 1
fi

missing=()
for pkg in "${MEASURE_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "measure-window: installing ${missing[*]}"
  SUDO=()
  [ "$(id -u)" -eq 0 ] || SUDO=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  if ! timeout 300 "${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
    timeout 300 "${SUDO[@]}" apt-get update
    timeout 300 "${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
  fi
fi

WORK="$(mktemp -d)"
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  sleep 0.5
  for pid in "${PIDS[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

# A free display number, and the virtual display on it (local socket only).
DISPLAY_NUMBER=""
for n in $(seq 90 120); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then DISPLAY_NUMBER=$n; break; fi
done
[ -n "$DISPLAY_NUMBER" ] || { echo "measure-window: no free display number" >&2; exit 1; }
Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x720x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 1 100); do
  [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ] && break
  sleep 0.05
done
[ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ] || { echo "measure-window: Xvfb did not start" >&2; cat "$WORK/xvfb.log" >&2; exit 1; }
export DISPLAY=":$DISPLAY_NUMBER"
export SDL_AUDIODRIVER=dummy

# Each log line of the game with the time it arrived, to read the start-up and the stage load.
stamp_lines() {
  while IFS= read -r line; do printf '%s %s\n' "$(date +%s.%N)" "$line"; done
}

GAME_START=$(date +%s.%N)
"$GAME" --world 1 --stage 1 --autoplay --data-dir "$WORK/game-data" --config-dir "$WORK/game-config" \
  2> >(stamp_lines >"$WORK/game.log") >/dev/null &
GAME_PID=$!
PIDS+=($GAME_PID)
mkdir -p "$WORK/blobwars-home"
HOME="$WORK/blobwars-home" "$BLOBWARS" >"$WORK/blobwars.log" 2>&1 &
BLOB_PID=$!
PIDS+=($BLOB_PID)

sleep "$SECONDS_TO_RUN"

ticks=$(getconf CLK_TCK)
# CPU seconds (user + system, every thread) and peak resident memory in MB of a running process.
cpu_seconds() { awk -v t="$ticks" '{ sub(/^.*\) /, ""); print ($12 + $13) / t }' "/proc/$1/stat"; }
peak_mb() { awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
alive() { [ -d "/proc/$1" ] && ! grep -q '^State:.*Z' "/proc/$1/status" 2>/dev/null; }

for name in GAME BLOB; do
  pid_var="${name}_PID"
  if ! alive "${!pid_var}"; then
    echo "measure-window: $name ended before the measurement was taken" >&2
    [ "$name" = GAME ] && tail -20 "$WORK/game.log" >&2
    [ "$name" = BLOB ] && tail -20 "$WORK/blobwars.log" >&2
    exit 1
  fi
done

game_cpu=$(cpu_seconds "$GAME_PID"); game_rss=$(peak_mb "$GAME_PID")
blob_cpu=$(cpu_seconds "$BLOB_PID"); blob_rss=$(peak_mb "$BLOB_PID")
game_threads=$(awk '/^Threads:/ { print $2 }' "/proc/$GAME_PID/status")
game_gl=$(grep -c -E 'libGL|libGLX|libEGL|dri' "/proc/$GAME_PID/maps" || true)

title_at=$(awk '/Scene loaded: TitleScene/ { print $1; exit }' "$WORK/game.log")
stage_at=$(awk '/Scene loaded: GameScene/ { print $1; exit }' "$WORK/game.log")
renderer=$(awk '/Renderer:/ { $1 = ""; print; exit }' "$WORK/game.log")

awk -v s="$SECONDS_TO_RUN" -v gc="$game_cpu" -v gr="$game_rss" -v bc="$blob_cpu" -v br="$blob_rss" \
    -v t0="$GAME_START" -v tt="${title_at:-0}" -v ts="${stage_at:-0}" -v th="$game_threads" -v gl="$game_gl" \
    -v rn="$renderer" 'BEGIN {
  printf "Measured for %d s in Xvfb 1280x720\n", s
  printf "%-22s %10s %14s\n", "", "CPU cores", "peak RSS MB"
  printf "%-22s %10.3f %14.1f\n", "Quillfire stage 1-1", gc / s, gr
  printf "%-22s %10.3f %14.1f\n", "Blob Wars", bc / s, br
  printf "%-22s %10.3f %14.3f\n", "ratio (game / Blob)", (bc > 0 ? gc / bc : 0), (br > 0 ? gr / br : 0)
  printf "game renderer:%s; threads %d; GL mappings %d\n", rn, th, gl
  if (tt > 0) printf "start-up to the title scene: %.0f ms\n", (tt - t0) * 1000; else print "start-up: title scene not seen"
  if (ts > 0 && tt > 0) printf "stage load (title scene to game scene): %.0f ms\n", (ts - tt) * 1000; else print "stage load: game scene not seen"
}'
