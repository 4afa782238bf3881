#!/usr/bin/env bash
# Floods a relay on loopback with malformed datagrams while two headless games play in its arena,
# then tells whether the relay stayed up and the match went on. Everything goes to 127.0.0.1,
# is bounded in count and time, and stops by itself (about 20 seconds).
#   scripts/relay-flood.sh [COUNT] [RATE]      (defaults: 100000 datagrams, 20000 a second)
set -euo pipefail
cd "$(dirname "$0")/.."
COUNT="${1:-100000}"
RATE="${2:-20000}"
BUILD="${BUILD:-build/release}"
GAME="$BUILD/game/quillfire"
RELAY="$BUILD/services/relay/quillfire-relay"
FLOOD="$BUILD/services/relay/quillfire-relay-flood"
for program in "$GAME" "$RELAY" "$FLOOD"; do
  [[ -x "$program" ]] || { echo "relay-flood: $program is missing; build first (scripts/build.sh release)" >&2; exit 1; }
done

WORK="$(mktemp -d)"
RELAY_PID=""
cleanup() {
  [[ -n "$RELAY_PID" ]] && kill "$RELAY_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

"$RELAY" --host 127.0.0.1 --port 0 >"$WORK/relay.json" 2>"$WORK/relay.log" &
RELAY_PID=$!
for _ in $(seq 50); do
  PORT="$(sed -n 's/.*serving on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$WORK/relay.log")"
  [[ -n "$PORT" ]] && break
  sleep 0.1
done
[[ -n "${PORT:-}" ]] || { echo "relay-flood: the relay did not start" >&2; exit 1; }

# Two games, 16 seconds each; the flood starts once both are in the arena.
FRAMES=960
for who in a b; do
  mkdir -p "$WORK/$who/data" "$WORK/$who/config"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$GAME" --headless --realtime --relay "127.0.0.1:$PORT" \
    --scene MultiplayerScene --autoplay --summary --frames "$FRAMES" \
    --data-dir "$WORK/$who/data" --config-dir "$WORK/$who/config" >"$WORK/$who/out.txt" 2>"$WORK/$who/log.txt" &
  echo $! >"$WORK/$who/pid"
  sleep 0.5
done
sleep 3

"$FLOOD" --port "$PORT" --count "$COUNT" --rate "$RATE" --seconds 30 >"$WORK/flood.json"
RELAY_UP_AFTER_FLOOD=no
kill -0 "$RELAY_PID" 2>/dev/null && RELAY_UP_AFTER_FLOOD=yes

for who in a b; do wait "$(cat "$WORK/$who/pid")" || true; done
kill -TERM "$RELAY_PID"
wait "$RELAY_PID" || true
RELAY_PID=""

python3 - "$WORK" "$RELAY_UP_AFTER_FLOOD" <<'EOF'
import bisect, json, statistics, sys
work, up = sys.argv[1], sys.argv[2]
def last_json(path):
    lines = [l for l in open(path).read().splitlines() if l.strip()]
    return json.loads(lines[-1]) if lines else {}
relay, flood = last_json(work + "/relay.json"), last_json(work + "/flood.json")
games = {who: last_json("%s/%s/out.txt" % (work, who)) for who in "ab"}
chars = {who: {c["owner"]: c for c in g.get("arena", {}).get("characters", [])} for who, g in games.items()}
ok = up == "yes"
print("flood: sent %d datagrams (%d raw, %d as messages of a connection) in %.1f s; the relay closed that connection %d times"
      % (flood["sent"], flood["raw"], flood["framed"], flood["seconds"], flood["closedByRelay"]))
print("relay: up after the flood: %s; counted %d malformed datagrams and %d malformed messages, closed %d connections for them; "
      "forwarded %d states" % (up, relay["malformedDatagrams"], relay["malformedMessages"], relay["closedForMalformed"], relay["statesForwarded"]))
for seer, other in (("b", "a"), ("a", "b")):
    copies = [c for c in chars[seer].values() if not c["mine"]]
    owners = [c for c in chars[other].values() if c["mine"]]
    if not copies or not owners:
        print("%s never saw %s's character" % (seer.upper(), other.upper()))
        ok = False
        continue
    copy, own = copies[0]["trace"], owners[0]["trace"]
    times = [s[0] for s in own]
    errors = []
    for t, x, y in copy:
        i = bisect.bisect_left(times, t)
        if 0 < i < len(times):
            (t0, x0, y0), (t1, x1, y1) = own[i - 1], own[i]
            f = (t - t0) / (t1 - t0) if t1 > t0 else 0.0
            errors.append(((x - x0 - (x1 - x0) * f) ** 2 + (y - y0 - (y1 - y0) * f) ** 2) ** 0.5)
    moving = len({round(s[1], 1) for s in copy[-120:]}) > 5
    print("%s's copy on %s: %d samples over %.1f s of the relay's clock, median error %.3f units, 90th percentile %.3f, "
          "still moving at the end: %s" % (other.upper(), seer.upper(), len(errors), copy[-1][0] - copy[0][0],
                                           statistics.median(errors) if errors else float("nan"),
                                           sorted(errors)[int(len(errors) * 0.9)] if errors else float("nan"),
                                           "yes" if moving else "no"))
    ok = ok and bool(errors) and moving and statistics.median(errors) < 0.5
print("result: " + ("the relay stayed up and the match went on" if ok else "FAILED"))
sys.exit(0 if ok else 1)
EOF
