#!/usr/bin/env bash
# Tries what a hostile client would against a game backend on this machine, and reports what
# got through:   scripts/backend-attack.sh PORT
# Loopback only, a fixed list of attempts, each with a 5 second limit. One line per attempt,
# then the count that got through; the exit status is 1 when any did.
# QUILLFIRE_ATTACK_EXPIRED_TICKET may hold a session ticket whose time is up (the tests make one
# by moving the backend's clock); without it that attempt uses a ticket ended by logging out.
set -uo pipefail
port="${1:-}"
if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "usage: $0 PORT" >&2
  exit 2
fi
base="http://127.0.0.1:$port"
attempts=0
through=0
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# request METHOD PATH [BODY_FILE] [TICKET]: prints "STATUS BODY"
request() {
  local method="$1" path="$2" body="${3:-}" ticket="${4:-}"
  local args=(-s -o "$scratch/body" -w '%{http_code}' --max-time 5 -X "$method" -H 'Content-Type: application/json' -H 'Expect:')
  [ -n "$ticket" ] && args+=(-H "X-Session-Ticket: $ticket")
  if [ -n "$body" ]; then
    args+=(--data-binary "@$body")
  elif [ "$method" = POST ]; then
    args+=(--data-binary '{}')
  fi
  local status
  status="$(curl "${args[@]}" "$base$path" 2>/dev/null)" || status="000"
  echo "$status $(cat "$scratch/body" 2>/dev/null)"
}

# A text field of a compact JSON answer (the backend writes no spaces); "" when absent.
json_field() { sed -n "s/.*\"$1\":\"\([^\"]*\)\".*/\1/p" | head -n 1; }

error_name() {
  local name
  name="$(json_field name)"
  echo "${name:--}"
}

body_file() { printf '%s' "$1" >"$scratch/request"; echo "$scratch/request"; }

# attempt NAME EXPECTED_STATUS METHOD PATH [BODY] [TICKET]
attempt() {
  local name="$1" expected="$2" method="$3" path="$4" body="${5:-}" ticket="${6:-}"
  local file=""
  [ -n "$body" ] && file="$(body_file "$body")"
  local answer status
  answer="$(request "$method" "$path" "$file" "$ticket")"
  status="${answer%% *}"
  attempts=$((attempts + 1))
  if [ "$status" = "$expected" ]; then
    echo "blocked  $name (HTTP $status $(echo "${answer#* }" | error_name))"
  else
    through=$((through + 1))
    echo "THROUGH  $name (HTTP $status, expected $expected)"
  fi
}

social_login() {
  local token
  token="$(request POST /social/v1/login "$(body_file "{\"user\":\"$1\"}")" | cut -d' ' -f2- | json_field accessToken)"
  request POST /v1/login/social "$(body_file "{\"accessToken\":\"$token\"}")" | cut -d' ' -f2-
}

if [ "$(request GET /v1/health | cut -d' ' -f1)" != "200" ]; then
  echo "backend-attack: no game backend answers at $base" >&2
  exit 2
fi
ann="$(social_login ann)"
bo="$(social_login bo)"
ann_ticket="$(echo "$ann" | json_field sessionTicket)"
bo_id="$(echo "$bo" | json_field playerId)"
bo_ticket="$(echo "$bo" | json_field sessionTicket)"
request POST /v1/player/data "$(body_file '{"data":{"PlayerData":"bo-secret"}}')" "$bo_ticket" >/dev/null
if [ -z "$ann_ticket" ] || [ -z "$bo_id" ]; then
  echo "backend-attack: the test users cannot log in" >&2
  exit 2
fi
ended="$(social_login cy | json_field sessionTicket)"
request POST /v1/logout "" "$ended" >/dev/null
expired="${QUILLFIRE_ATTACK_EXPIRED_TICKET:-$ended}"

attempt "another player's data by id" 403 GET "/v1/player/data?playerId=$bo_id" "" "$ann_ticket"
attempt "writing another player's data" 403 POST /v1/player/data "{\"playerId\":\"$bo_id\",\"data\":{\"PlayerData\":\"x\"}}" "$ann_ticket"
attempt "forged ticket" 401 GET /v1/player/data "" "$(printf 'a%.0s' {1..64})"
attempt "expired ticket" 401 GET /v1/player/data "" "$expired"
attempt "missing ticket" 401 GET /v1/player/data
attempt "ticket of another form" 401 GET /v1/player/profile "" "../../etc/passwd"
head -c 200000 /dev/zero | tr '\0' 'x' >"$scratch/huge"
attempts=$((attempts + 1))
status="$(request POST /v1/player/data "$scratch/huge" "$ann_ticket" | cut -d' ' -f1)"
if [ "$status" = 413 ]; then echo "blocked  oversized body (HTTP 413)"; else through=$((through + 1)); echo "THROUGH  oversized body (HTTP $status)"; fi
attempt "user data value over 64 KiB" 400 POST /v1/player/data "{\"data\":{\"PlayerData\":\"$(head -c 65537 /dev/zero | tr '\0' 'y')\"}}" "$ann_ticket"
attempt "malformed JSON" 400 POST /v1/login/social '{"accessToken": '
attempt "JSON that is not an object" 400 POST /v1/login/device '["deviceId"]'
attempt "wrong field types" 400 POST /v1/player/data '{"data":{"PlayerData":{"nested":true}}}' "$ann_ticket"
attempt "NUL in a body" 400 POST /v1/login/device $'{"deviceId":"abc\x01def\x00ghij"}'
sql="' OR '1'='1'; DROP TABLE accounts; --"
attempt "SQL in the social token" 401 POST /v1/login/social "{\"accessToken\":\"$sql\"}"
attempt "SQL in the device id (a new account, nothing more)" 200 POST /v1/login/device "{\"deviceId\":\"$sql\"}"
attempt "SQL in the test user" 404 POST /social/v1/login "{\"user\":\"$sql\"}"
attempt "SQL in the ticket" 401 GET /v1/player/data "" "$sql"
attempt "SQL in the player id" 403 GET "/v1/player/data?playerId=%27%20OR%20%271%27%3D%271" "" "$ann_ticket"
attempt "SQL in a user data key" 400 POST /v1/player/data "{\"data\":{\"$sql\":\"x\"}}" "$ann_ticket"
attempt "SQL in a user data value (stored as text)" 200 POST /v1/player/data "{\"data\":{\"Other\":\"$sql\"}}" "$ann_ticket"
attempt "SQL in a statistic name" 400 POST /v1/player/statistics "{\"statistics\":{\"$sql\":1}}" "$ann_ticket"
attempt "SQL in the leaderboard name" 400 GET "/v1/leaderboard?statistic=%27%3B%20DROP%20TABLE%20statistics%3B--" "" "$ann_ticket"
attempt "SQL in the display name (stored as text)" 200 POST /v1/player/display-name '{"displayName":"x'"'"'; DROP TABLE--"}' "$ann_ticket"
attempt "display name of 10000 characters" 400 POST /v1/player/display-name "{\"displayName\":\"$(head -c 10000 /dev/zero | tr '\0' 'n')\"}" "$ann_ticket"
attempt "display name with control characters" 400 POST /v1/player/display-name '{"displayName":"ab\u0007cd"}' "$ann_ticket"

# Afterwards every table is whole and the other player's data untouched.
attempts=$((attempts + 1))
kept="$(request GET /v1/player/data "" "$bo_ticket" | cut -d' ' -f2-)"
if echo "$kept" | grep -q '"bo-secret"' && [ "$(request GET /v1/player/profile "" "$ann_ticket" | cut -d' ' -f1)" = 200 ]; then
  echo "blocked  damage to stored data (other player's data intact)"
else
  through=$((through + 1))
  echo "THROUGH  damage to stored data ($kept)"
fi

echo "$attempts attempts, $through got through"
[ "$through" -eq 0 ]
