#!/usr/bin/env bash
# Crash check of the gold shop: buys gold packs through the game (headless, the store's window
# answered "approve") and kills the game with SIGKILL at a random moment after the store has
# approved the purchase, then starts it again so that what the store still holds is handed
# over. At the end the gold in the save must be exactly the sum of the packs the store lists as
# completed, with none pending: nothing paid twice, nothing lost.
#
#   scripts/purchase-crash.sh [RUNS]      (default 60; BUILD=build/release)
#
# Everything runs on loopback against a store of its own on a free port, in a temporary
# folder; every game run is limited to 20 seconds and the script ends by itself.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build/release}
RUNS=${1:-60}
GAME=$BUILD/game/quillfire
STORE_EXE=$BUILD/services/store/quillfire-store
ASSETS=$BUILD/packaged
for tool in "$GAME" "$STORE_EXE"; do
  [[ -x $tool ]] || { echo "missing $tool: build first (cmake --build --preset release)" >&2; exit 2; }
done

WORK=$(mktemp -d)
STORE_PID=
cleanup() {
  [[ -n $STORE_PID ]] && kill "$STORE_PID" 2>/dev/null && wait "$STORE_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

"$STORE_EXE" --port 0 --db "$WORK/store.db" >"$WORK/store.out" 2>&1 &
STORE_PID=$!
PORT=
for _ in $(seq 50); do
  PORT=$(grep -o 'listening on 127.0.0.1:[0-9]*' "$WORK/store.out" 2>/dev/null | grep -o '[0-9]*$' || true)
  [[ -n $PORT ]] && break
  sleep 0.1
done
[[ -n $PORT ]] || { echo "the store did not start" >&2; exit 2; }
URL=http://127.0.0.1:$PORT

# The game's options for a run of SCRIPT; the frame limit bounds the run as well.
options() {
  echo --headless --assets-dir "$ASSETS" --data-dir "$WORK/data" --config-dir "$WORK/config" \
    --scene MenuScene --ui-script "$1" --store "$URL" --frames 1000000
}
game() { timeout 20 "$GAME" $(options "$1") >/dev/null 2>&1; }
install() { cat "$WORK/data/StoreInstall" 2>/dev/null || true; }
purchases() { curl -s --max-time 2 "$URL/store/v1/purchases?install=$(install)"; }
gold_of() { echo "${1#gold}"; }

printf 'wait-scene MenuScene\nwait 200000\n' >"$WORK/recover.txt"
PACKS=(15000 40000 100000 240000 560000 1280000)
mkfifo "$WORK/log"
kills=0 finished=0 creditedNotCompleted=0
declare -A killedWhile=([awaiting]=0 [pending]=0 [completed]=0)

for run in $(seq "$RUNS"); do
  card=$((RANDOM % ${#PACKS[@]} + 1))  # the armory's gold tab lists the packs in this order
  shop="Canvas/Armory/Panel/ArmoryShop"
  printf 'wait-scene MenuScene\nclick "Canvas/TabBar/ArmoryButton"\nclick "%s/Tabs/Gold"\nwait-widget "%s/Lists/Gold/Content/Card%s/BuyButton"\nclick "%s/Lists/Gold/Content/Card%s/BuyButton"\nwait-widget "Pop Ups/Holder/PopUpOk/OkButton"\nclick "Pop Ups/Holder/PopUpOk/OkButton"\nwait 200000\n' \
    "$shop" "$shop" "$card" "$shop" "$card" >"$WORK/buy.txt"
  # Started directly, so that the kill reaches the game itself; its log lines come through the
  # pipe as they are written.
  "$GAME" $(options "$WORK/buy.txt") --store-outcome approve >/dev/null 2>"$WORK/log" &
  pid=$!
  killed=
  # The purchase takes a few milliseconds from its start to "complete": the kill lands 0 to
  # 6 ms after the start, before, during or after the store's approval and the save's write.
  while IFS= read -r -t 20 line; do
    if [[ $line == *"Purchasing product"* ]]; then
      sleep "0.00$((RANDOM % 7))"
      kill -9 "$pid" 2>/dev/null && killed=1
      break
    fi
  done <"$WORK/log"
  kill -9 "$pid" 2>/dev/null || true  # a run that overstays its 20 s
  { wait "$pid"; } 2>/dev/null || true
  if [[ -n $killed ]]; then
    kills=$((kills + 1))
    last=$(purchases | jq -c '.purchases[-1] // {}')
    state=$(echo "$last" | jq -r '.state // "awaiting"')
    killedWhile[$state]=$((${killedWhile[$state]:-0} + 1))
    # Paid into the save but not yet completed at the store: the store hands it over again.
    transaction=$(echo "$last" | jq -r '.transaction // ""')
    if [[ $state == pending ]] && "$GAME" save show --data-dir "$WORK/data" 2>/dev/null |
      jq -e --arg t "$transaction" '(.CreditedPurchaseIds // []) | index($t) != null' >/dev/null; then
      creditedNotCompleted=$((creditedNotCompleted + 1))
    fi
  else
    finished=$((finished + 1))
  fi
  game "$WORK/recover.txt" || true  # what the store still holds is handed over at this start
done
game "$WORK/recover.txt" || true

listing=$(purchases)
expected=0
while read -r product; do
  [[ -n $product ]] && expected=$((expected + $(gold_of "$product")))
done < <(echo "$listing" | jq -r '.purchases[] | select(.state == "completed") | .product')
completed=$(echo "$listing" | jq '[.purchases[] | select(.state == "completed")] | length')
pending=$(echo "$listing" | jq '[.purchases[] | select(.state == "pending")] | length')
found=$("$GAME" save show --data-dir "$WORK/data" | jq -r '.Gold // "0"')

echo "runs $RUNS, killed $kills (the purchase then awaiting approval: ${killedWhile[awaiting]}, approved and pending:" \
  "${killedWhile[pending]} (of which already in the save: $creditedNotCompleted), completed:" \
  "${killedWhile[completed]}), ran to the end $finished"
echo "store: $completed completed, $pending pending; gold expected $expected, found $found"
if [[ $found != "$expected" || $pending != 0 ]]; then
  echo "FAIL: the gold does not match the completed purchases" >&2
  exit 1
fi
echo "OK: nothing paid twice, nothing lost"
