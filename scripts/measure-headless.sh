#!/usr/bin/env bash
# The whole headless process, start-up included: stage 1-1 with the autopilot from a fresh save
# (and again on the save it left), five runs each; prints the median of game seconds per wall
# second and the save writes of the second run. Bounded: each run is stopped after 60 s.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
GAME="${QUILLFIRE_BIN:-$ROOT/build/release/game/quillfire}"
[ -x "$GAME" ] || { echo "measure-headless: build the game first: $GAME is missing" >&2; exit 1; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

run() {  # data folder -> "<game seconds> <wall seconds>"
  local start end summary
  start=$(date +%s.%N)
  summary=$(timeout 60 "$GAME" --headless --world 1 --stage 1 --autoplay --summary --data-dir "$1/data" \
    --config-dir "$1/config" 2>/dev/null | tail -1)
  end=$(date +%s.%N)
  local game
  game=$(sed -E 's/.*"gameSeconds":([0-9.]+).*/\1/' <<<"$summary")
  awk -v g="$game" -v a="$start" -v b="$end" 'BEGIN { printf "%s %.4f\n", g, b - a }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

fresh=(); warm=()
for i in 1 2 3 4 5; do
  dir="$WORK/run$i"; mkdir -p "$dir"
  fresh+=("$(run "$dir" | awk '{ print $1 / $2 }')")
  warm+=("$(run "$dir" | awk '{ print $1 / $2 }')")
done
printf 'headless stage 1-1, whole process: %.0fx real time from a fresh save, %.0fx on a kept save (medians of 5)\n' \
  "$(printf '%s\n' "${fresh[@]}" | median)" "$(printf '%s\n' "${warm[@]}" | median)"
if command -v strace >/dev/null; then
  writes=$(timeout 60 strace -f -e trace=rename -o "$WORK/trace" "$GAME" --headless --world 1 --stage 1 --autoplay \
    --data-dir "$WORK/run1/data" --config-dir "$WORK/run1/config" >/dev/null 2>&1; grep -c 'Quillfire.dat.tmp' "$WORK/trace" || true)
  echo "save writes in a run on a kept save: $writes"
fi
