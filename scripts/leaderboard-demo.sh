#!/usr/bin/env bash
# The leaderboards and the daily reward end to end: a standalone backend on loopback seeded
# with 12 players, then three headless runs of the game on one save. The first logs in, opens
# the kills board (the player's rank is shown) and collects its reward, and collects the daily
# share, advert, invite and rating rewards; the second, the same backend day, collects nothing;
# the third, with the backend's clock a day on, collects the board's and the daily rewards
# again (the rating only once ever). The gold in the save is checked after each run.
#   scripts/leaderboard-demo.sh [BUILD_DIR]
set -euo pipefail
build="${1:-build/release}"
game="$build/game/quillfire"
backend="$build/services/backend/quillfire-backend"
work="$(mktemp -d "${TMPDIR:-/tmp}/quillfire-leaderboard.XXXXXX")"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
backend_pid=""
stop_backend() { if [ -n "$backend_pid" ]; then kill "$backend_pid" 2>/dev/null || true; wait "$backend_pid" 2>/dev/null || true; fi; backend_pid=""; }
trap 'stop_backend; rm -rf "$work"' EXIT

port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')"
base="http://127.0.0.1:$port"
start_backend() {  # clock offset in seconds
    "$backend" --port "$port" --db "$work/backend.db" --clock-offset "$1" > "$work/backend.log" 2>&1 &
    backend_pid=$!
    for _ in $(seq 1 50); do
        curl -fsS -m 1 "$base/v1/health" > /dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "demo: the backend did not start" >&2; cat "$work/backend.log" >&2; exit 1
}
call() {  # METHOD PATH BODY [TICKET]
    curl -fsS -m 5 -X "$1" -H 'Content-Type: application/json' ${4:+-H "X-Session-Ticket: $4"} -d "$3" "$base$2"
}

start_backend 0
# Twelve rivals with 1000, 990, ... 890 kills; the player's 985 kills are third.
for i in $(seq 0 11); do
    ticket="$(call POST /v1/login/device "{\"deviceId\":\"seeded-player-$i\",\"createAccount\":true}" | python3 -c 'import json,sys; print(json.load(sys.stdin)["sessionTicket"])')"
    call POST /v1/player/display-name "{\"displayName\":\"Rival $i\"}" "$ticket" > /dev/null
    call POST /v1/player/statistics "{\"statistics\":{\"EnemyKills\":$((1000 - 10 * i))}}" "$ticket" > /dev/null
done

data="$work/data/quillfire"
save_gold() { "$game" save show --data-dir "$data" | python3 -c 'import json,sys; print(json.load(sys.stdin)["Gold"])'; }
run() {  # SCRIPT_FILE
    "$game" --headless --scene MenuScene --backend "$base" --social-user ann --data-dir "$data" --ui-script "$1" --summary \
        > "$work/run.log" 2>&1 || { echo "demo: the run of $1 failed" >&2; tail -30 "$work/run.log" >&2; exit 1; }
}

ok='wait-widget "Pop Ups/Holder/PopUpOk/OkButton" 3000
click "Pop Ups/Holder/PopUpOk/OkButton"'
# The answers come over loopback while frames run unpaced: waits are for widgets, and the
# start-up login is given plenty of frames.
board='wait 3000
click "Canvas/Map/SideMenu/LeaderboardButton"
wait-widget "Canvas/Leaderboard/LeaderboardGroup/Scroll/Content/Row0" 3000
wait 60
expect "Canvas/Leaderboard/LeaderboardGroup/PlayerRow/Rank" "3. "
expect "Canvas/Leaderboard/LeaderboardGroup/PlayerRow/Value" "985"'
collect="wait-widget \"Canvas/Leaderboard/LeaderboardGroup/RewardButton\" 3000
click \"Canvas/Leaderboard/LeaderboardGroup/RewardButton\"
$ok"
close='click "Canvas/Leaderboard/LeaderboardGroup/CloseButton"
wait 30
click "Canvas/Map/SideMenu/DailyRewardButton"
wait 120'
claim() { printf 'wait-widget "Canvas/DailyReward/DailyRewardGroup/%s/Button" 3000\nclick "Canvas/DailyReward/DailyRewardGroup/%s/Button"\n%s\n' "$1" "$1" "$ok"; }
script() { printf 'wait-scene MenuScene\n%s\n' "$@" > "$work/script.txt"; run "$work/script.txt"; }

# A save with 985 kills and no gold.
"$game" --headless --frames 2 --data-dir "$data" > /dev/null 2>&1
python3 - "$data" "$game" game/persistence/enum_player_details.h <<'PY'
import json, re, subprocess, sys
data, game, enum_header = sys.argv[1:4]
numbers = dict(re.findall(r"^\s*(\w+) = (\d+),", open(enum_header).read(), re.M))
shown = json.loads(subprocess.run([game, "save", "show", "--data-dir", data], check=True, capture_output=True, text=True).stdout)
shown["TotalEnemyKills"] = "985"
shown["Gold"] = "0"
shown["PlayerName"] = "Ann"  # named already: no name prompt after the login
details = [{"EnumPlayerDetails": int(numbers[name]), "Value": value if isinstance(value, str) else json.dumps(value)}
           for name, value in shown.items()]
open(data + "/import.json", "w").write(json.dumps({"PlayerDataDetails": details}))
subprocess.run([game, "save", "import", data + "/import.json", "--data-dir", data], check=True, capture_output=True)
PY
# ann stayed logged in to the social network from an earlier run: the game logs in at start.
config="$(find "$XDG_CONFIG_HOME" -mindepth 1 -maxdepth 1 -type d | head -1)"
call POST /social/v1/login '{"user":"ann"}' > "$config/social_session.json"
chmod 600 "$config/social_session.json"

expect_gold() {
    local gold; gold="$(save_gold)"
    if [ "$gold" != "$1" ]; then echo "demo: $2: the save holds $gold gold, expected $1" >&2; exit 1; fi
    echo "demo: $2: $gold gold"
}

# Third place pays 2500; the share and the invitation of three friends pay 1000 and 3000, the
# rating 5000; no advert is available until an advert provider is plugged in.
script "$board" "$collect" "$close" "$(claim Share)" "$(claim Invite)" "$(claim Rate)"
expect_gold 11500 "first run"
script "$board" "$close"
expect_gold 11500 "the same day"
stop_backend
start_backend 86400
script "$board" "$collect" "$close" "$(claim Share)"
expect_gold 15000 "a day later"
echo "demo: passed"
