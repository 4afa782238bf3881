#!/usr/bin/env bash
# Feeds the release build bad input at every door (damaged saves, imports, databases, stages,
# templates, command lines, export targets, a second instance, full and read-only disks) and
# counts per door the inputs tried, the crashes, the hangs and the progress lost. Every input
# runs in a temporary data folder of its own holding a save with a known gold; every command
# runs under `timeout`; the list of inputs is fixed. Exit status 0 when nothing crashed, hung or
# lost data.
#
#   scripts/bad-input.sh            (after scripts/build.sh release)
#   BAD_INPUT_KEEP=1 scripts/bad-input.sh   keeps each input's folder and log for a look
#   QUILLFIRE_GAME=... QUILLFIRE_ASSETS=...  another build's executable and packaged assets
#
# The disk cases need root (a private mount namespace with a small tmpfs); without it they are
# skipped and not counted.
set -uo pipefail
cd "$(dirname "$0")/.."

GAME="${QUILLFIRE_GAME:-$PWD/build/release/game/quillfire}"
ASSETS="${QUILLFIRE_ASSETS:-$PWD/build/release/packaged}"
LIMIT=10   # seconds before a command counts as hung
GOLD=7777777
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

if [ ! -x "$GAME" ] || [ ! -d "$ASSETS" ]; then
  echo "bad-input: build the release preset first (scripts/build.sh release)" >&2
  exit 2
fi

WORK="$(mktemp -d "${TMPDIR:-/tmp}/quillfire-bad-input.XXXXXX")"
if [ -n "${BAD_INPUT_KEEP:-}" ]; then
  echo "bad-input: inputs kept in $WORK"
else
  trap 'rm -rf "$WORK"' EXIT
fi

declare -a DOORS=()
declare -A TRIED=() CRASHES=() HANGS=() LOST=()
door=""
case_dir=""

begin_door() {
  door="$1"
  DOORS+=("$door")
  TRIED[$door]=0 CRASHES[$door]=0 HANGS[$door]=0 LOST[$door]=0
}

# Runs one command of the current input under the time limit; its output goes to the input's
# log. A signal is a crash, the limit a hang.
run() {
  local status
  # The shell's own word on a crash lands in the log too.
  { (timeout --kill-after=5 "$LIMIT" "$@") >>"$case_dir/log" 2>&1 </dev/null; } 2>>"$case_dir/log"
  status=$?
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    HUNG=1
  elif [ "$status" -ge 128 ]; then
    CRASHED=1
  fi
  return "$status"
}

game() { run "$GAME" --headless --assets-dir "${CASE_ASSETS:-$ASSETS}" --data-dir "$case_dir/data" --config-dir "$case_dir/config" "$@"; }
save_cmd() { run "$GAME" save "$@" --data-dir "$case_dir/data"; }

# The gold of the save, as the save tool reads it ("" when it cannot be read).
gold_of() {
  timeout "$LIMIT" "$GAME" save show --data-dir "$case_dir/data" 2>/dev/null </dev/null |
    sed -n 's/^ *"Gold": "\(-\{0,1\}[0-9]*\)".*/\1/p' | head -n 1
}

# A fresh data folder with a save of $GOLD gold and a good backup of it.
begin_input() {
  case_dir="$WORK/$(printf '%03d' "$(( ${#DOORS[@]} * 100 + TRIED[$door] ))")"
  mkdir -p "$case_dir/data" "$case_dir/config"
  CRASHED=0 HUNG=0 CASE_ASSETS=""
  printf '{"PlayerDataDetails":[{"EnumPlayerDetails":4,"Value":"%s"},{"EnumPlayerDetails":16,"Value":"false"}]}\n' \
    "$GOLD" >"$case_dir/start.json"
  "$GAME" save import "$case_dir/start.json" --data-dir "$case_dir/data" >>"$case_dir/log" 2>&1
  # A short start writes the save again, so the first write is kept as its backup.
  "$GAME" --headless --assets-dir "$ASSETS" --data-dir "$case_dir/data" --config-dir "$case_dir/config" \
    --frames 10 >>"$case_dir/log" 2>&1
  SAVE="$case_dir/dataQuillfire.dat"
}

# Ends the input: lost when the save no longer holds at least the gold it started with.
end_input() {
  local gold
  gold="$(gold_of)"
  TRIED[$door]=$(( TRIED[$door] + 1 ))
  [ "$CRASHED" -eq 1 ] && CRASHES[$door]=$(( CRASHES[$door] + 1 ))
  [ "$HUNG" -eq 1 ] && HANGS[$door]=$(( HANGS[$door] + 1 ))
  if [ -z "$gold" ] || [ "$gold" -lt "$GOLD" ]; then
    LOST[$door]=$(( LOST[$door] + 1 ))
    echo "  $door: $1: progress lost (gold now '${gold}')" >>"$WORK/notes"
  fi
  [ "$CRASHED" -eq 1 ] && echo "  $door: $1: crashed" >>"$WORK/notes"
  [ "$HUNG" -eq 1 ] && echo "  $door: $1: hung" >>"$WORK/notes"
}

# A copy of the packaged assets (links, except the files a case replaces).
mirror_assets() {
  CASE_ASSETS="$case_dir/assets"
  cp -rs "$ASSETS" "$CASE_ASSETS"
}
own() { rm -f "$CASE_ASSETS/$1"; cp "$ASSETS/$1" "$CASE_ASSETS/$1"; }
# Replaces text in a file, bytes kept as they are (perl -0777: the whole file at once).
replace_in() { perl -0777 -pi -e "s/$2/$3/" "$1"; }
brackets() { perl -e 'print "[" x 100000, "]" x 100000'; }

# ---------------------------------------------------------------- damaged save, read-only tools
begin_door "save show/export, damaged"
for damage in truncated zero-length random; do
  for tool in show export; do
    begin_input
    case "$damage" in
      truncated) truncate -s 700 "$SAVE" ;;
      zero-length) : >"$SAVE" ;;
      random) perl -e 'srand(24); print map { chr(int(rand(256))) } 1..3000' >"$SAVE" ;;
    esac
    if [ "$tool" = show ]; then save_cmd show; else save_cmd export "$case_dir/out.json"; fi
    game --frames 60          # the game's own load restores the backup
    game --frames 60
    end_input "$damage save, save $tool, then two starts"
  done
done

# ---------------------------------------------------------------- JSON nested 100 000 deep
begin_door "JSON nested deeply"
brackets >"$WORK/deep.txt"
DEEP="$(cat "$WORK/deep.txt")"   # for printf, a shell builtin: too long for a command's arguments
# Puts the deep value in place of the match.
deep_in() {
  DEEP_FILE="$WORK/deep.txt" perl -0777 -pi -e \
    'BEGIN { open(my $f, "<", $ENV{DEEP_FILE}) or die; local $/; $deep = <$f>; } s/'"$2"'/$deep/' "$1"
}
for where in import stored-list scene template map registry; do
  begin_input
  case "$where" in
    import)
      printf '{"PlayerDataDetails":%s}' "$DEEP" >"$case_dir/deep.json"
      save_cmd import "$case_dir/deep.json" ;;
    stored-list)
      # A list JSON the import takes, with a deep extra member that rides along into the save.
      printf '{"PlayerDataDetails":[{"EnumPlayerDetails":2,"Value":"{\\"ArmoryWeaponModels\\":[{\\"EnumWeapon\\":0,\\"Level\\":1,\\"IsUnlocked\\":true,\\"IsEquipped\\":true}],\\"Extra\\":%s}"},{"EnumPlayerDetails":4,"Value":"%s"}]}' \
        "$DEEP" "$GOLD" >"$case_dir/deep.json"
      save_cmd import "$case_dir/deep.json"
      save_cmd show
      game --world 1 --stage 1 --autoplay ;;
    scene) mirror_assets; own scenes/GameScene.json; deep_in "$CASE_ASSETS/scenes/GameScene.json" '\[0, -20\]' ;;
    template) mirror_assets; own templates/Coin.json; deep_in "$CASE_ASSETS/templates/Coin.json" '(?<="radius": )[0-9.]+' ;;
    map) mirror_assets; own stages/w1s1.tmj; deep_in "$CASE_ASSETS/stages/w1s1.tmj" '(?<="x": )88.0' ;;
    registry) mirror_assets; own registry.json; deep_in "$CASE_ASSETS/registry.json" '(?<="World": )1(?=,)' ;;
  esac
  if [ -n "$CASE_ASSETS" ]; then
    run "$GAME" --assets-dir "$CASE_ASSETS" check-content
    game --world 1 --stage 1 --autoplay
  fi
  end_input "$where"
done
unset DEEP

# ---------------------------------------------------------------- a save that decodes, bad values
begin_door "save with bad values"
for bad in gold-abc list-not-json renamed-member; do
  begin_input
  case "$bad" in
    gold-abc) replace_in "$SAVE" "$GOLD" "abcdefg" ;;
    list-not-json) replace_in "$SAVE" '\{"ArmoryWeaponModels"' 'x"ArmoryWeaponModels"' ;;
    renamed-member) replace_in "$SAVE" '\x11PlayerDataDetails' '\x11PlayerDataDetailz' ;;
  esac
  game --world 1 --stage 1 --autoplay
  game --frames 60
  end_input "$bad"
done

# ---------------------------------------------------------------- balance database
begin_door "balance database"
for bad in negative-reward recursive-view; do
  begin_input
  mirror_assets
  own QuillfireDB.db
  case "$bad" in
    negative-reward) sqlite3 "$CASE_ASSETS/QuillfireDB.db" "UPDATE WorldLevelReward SET GoldPerStar = -1000000;" ;;
    recursive-view) sqlite3 "$CASE_ASSETS/QuillfireDB.db" "DROP TABLE Powerup; CREATE VIEW Powerup AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i AS Id, 'x' AS Name, 'y' AS Description, 0 AS Type, 1 AS Value, 1 AS Cost FROM n;" ;;
  esac
  run "$GAME" --assets-dir "$CASE_ASSETS" check-content
  game --world 1 --stage 1 --autoplay
  end_input "$bad"
done

# ---------------------------------------------------------------- stages, scenes, templates
# Content that breaks a stage: check-content must name it and a start must end at once.
stage_content() {
  begin_input
  mirror_assets
  case "$1" in
    empty-map) own stages/w1s1.tmj; : >"$CASE_ASSETS/stages/w1s1.tmj" ;;
    missing-map) rm -f "$CASE_ASSETS/stages/w1s1.tmj" ;;
    missing-template) own scenes/GameScene.json; replace_in "$CASE_ASSETS/scenes/GameScene.json" '"UI\/EndScreen"' '"UI\/NoSuchScreen"' ;;
    no-registry-record) own registry.json; replace_in "$CASE_ASSETS/registry.json" '"World": 1,\s*"Stage": 1,' '"World": 1, "Stage": 7,' ;;
    gravity-as-text) own scenes/GameScene.json; replace_in "$CASE_ASSETS/scenes/GameScene.json" '"gravity": \[0, -20\]' '"gravity": "down"' ;;
    marker-1e308) own stages/w1s1.tmj; replace_in "$CASE_ASSETS/stages/w1s1.tmj" '("type":\s*"Start",[^}]*?"x":\s*)[-0-9.]+' '${1}1e308' ;;
    movespeed-1e308) own templates/Player/Soldier.json; replace_in "$CASE_ASSETS/templates/Player/Soldier.json" '"moveSpeed": [0-9.]+' '"moveSpeed": 1e308' ;;
    self-including) own templates/Coin.json; replace_in "$CASE_ASSETS/templates/Coin.json" '^\{' '{ "children": [ { "template": "Coin" } ],' ;;
  esac
  run "$GAME" --assets-dir "$CASE_ASSETS" check-content
  game --world 1 --stage 1 --autoplay
  end_input "$1"
}
begin_door "stage, scene or template"
for bad in empty-map missing-map missing-template no-registry-record gravity-as-text; do stage_content "$bad"; done
begin_door "numbers out of range"
for bad in marker-1e308 movespeed-1e308; do stage_content "$bad"; done
begin_door "template includes itself"
stage_content self-including

# ---------------------------------------------------------------- command line
begin_door "command line"
for bad in frames stage cut-replay record-path replay-folder; do
  begin_input
  case "$bad" in
    frames) game --frames -5 ;;
    stage) game --world 1 --stage 9 ;;
    cut-replay) head -n 20 "$ASSETS/replays/w1s1.txt" >"$case_dir/cut.txt"; game --replay "$case_dir/cut.txt" ;;
    record-path) game --frames 600 --record "$case_dir/no/such/folder/run.txt" ;;
    replay-folder) game --replay "$case_dir" ;;
  esac
  end_input "$bad"
done

# ---------------------------------------------------------------- export targets
begin_door "save export target"
begin_input
echo "kept" >"$case_dir/elsewhere.txt"
ln -s "$case_dir/elsewhere.txt" "$case_dir/link.json"
save_cmd export "$case_dir/link.json"
if [ ! -L "$case_dir/link.json" ] || [ "$(cat "$case_dir/elsewhere.txt")" != "kept" ]; then
  LOST[$door]=$(( LOST[$door] + 1 )); echo "  $door: symlink: the link or its file was replaced" >>"$WORK/notes"
fi
end_input "export onto a symlink"
if [ "$(id -u)" -eq 0 ]; then
  begin_input
  mknod "$case_dir/full" c 1 7   # a device node of our own: the system's /dev/full stays out of it
  save_cmd export "$case_dir/full"
  if [ ! -c "$case_dir/full" ]; then
    LOST[$door]=$(( LOST[$door] + 1 )); echo "  $door: device: the device node was replaced" >>"$WORK/notes"
  fi
  end_input "export onto a full device"
fi

# ---------------------------------------------------------------- two instances
begin_door "two instances"
for second in game-start save-show; do
  begin_input
  timeout --kill-after=5 "$LIMIT" "$GAME" --headless --assets-dir "$ASSETS" --data-dir "$case_dir/data" \
    --config-dir "$case_dir/config" --frames 2000000 >>"$case_dir/log" 2>&1 </dev/null &
  first=$!
  sleep 0.5
  if [ "$second" = game-start ]; then game --world 1 --stage 1 --autoplay; else save_cmd show; fi
  wait "$first"; status=$?
  [ "$status" -eq 124 ] || [ "$status" -eq 137 ] && HUNG=1
  [ "$status" -ge 128 ] && [ "$status" -ne 137 ] && CRASHED=1
  end_input "$second while another game runs"
done

# ---------------------------------------------------------------- import values
begin_door "save import values"
import_file() {
  printf '{"PlayerDataDetails":[{"EnumPlayerDetails":4,"Value":"1"},%s]}\n' "$1" >"$case_dir/import.json"
}
for bad in lives weapon-level stars world duplicate-key; do
  begin_input
  case "$bad" in
    lives) import_file '{"EnumPlayerDetails":1,"Value":"-1"}' ;;
    weapon-level) import_file '{"EnumPlayerDetails":2,"Value":"{\"ArmoryWeaponModels\":[{\"EnumWeapon\":0,\"Level\":2147483647,\"IsUnlocked\":true,\"IsEquipped\":true}]}"}' ;;
    stars) import_file '{"EnumPlayerDetails":7,"Value":"{\"StageStarModels\":[{\"World\":1,\"Stage\":1,\"Stars\":-3}]}"}' ;;
    world) import_file '{"EnumPlayerDetails":5,"Value":"99"}' ;;
    duplicate-key) import_file '{"EnumPlayerDetails":4,"Value":"2"}' ;;
  esac
  save_cmd import "$case_dir/import.json"
  end_input "$bad"
done

# ---------------------------------------------------------------- full and read-only disks
# Each in a private mount namespace: a small tmpfs holds the data folder and the save.
disk_case() {
  begin_input
  local mnt="$case_dir/disk"
  mkdir -p "$mnt"
  timeout --kill-after=5 $(( LIMIT * 3 )) unshare -m bash -c '
    set -u
    mnt="$1" game="$2" assets="$3" kind="$4" limit="$5" from="$6"
    mount -t tmpfs -o size=1m tmpfs "$mnt" || exit 99
    mkdir -p "$mnt/data" "$mnt/config"
    cp -a "$from/data/." "$mnt/data/"; cp "$from/dataQuillfire.dat"* "$mnt/"
    "$game" --headless --assets-dir "$assets" --data-dir "$mnt/data" --config-dir "$mnt/config" --frames 10 >/dev/null 2>&1
    if [ "$kind" = full ]; then
      dd if=/dev/zero of="$mnt/filler" bs=4k >/dev/null 2>&1
    else
      mount -o remount,ro "$mnt"
    fi
    timeout --kill-after=5 "$limit" "$game" --headless --assets-dir "$assets" --data-dir "$mnt/data" \
      --config-dir "$mnt/config" --world 1 --stage 1 --autoplay </dev/null
    status=$?
    mount -o remount,rw "$mnt" 2>/dev/null; rm -f "$mnt/filler"
    echo "gold $("$game" save show --data-dir "$mnt/data" 2>/dev/null | sed -n "s/^ *\"Gold\": \"\(-\{0,1\}[0-9]*\)\".*/\1/p")"
    exit "$status"
  ' disk "$mnt" "$GAME" "$ASSETS" "$1" "$LIMIT" "$case_dir" >>"$case_dir/log" 2>&1
  local status=$?
  [ "$status" -eq 99 ] && return 1
  [ "$status" -eq 124 ] || [ "$status" -eq 137 ] && HUNG=1
  [ "$status" -ge 128 ] && [ "$status" -ne 137 ] && CRASHED=1
  local gold
  gold="$(sed -n 's/^gold \(-\{0,1\}[0-9]*\)$/\1/p' "$case_dir/log" | tail -n 1)"
  TRIED[$door]=$(( TRIED[$door] + 1 ))
  [ "$CRASHED" -eq 1 ] && CRASHES[$door]=$(( CRASHES[$door] + 1 )) && echo "  $door: $1: crashed" >>"$WORK/notes"
  [ "$HUNG" -eq 1 ] && HANGS[$door]=$(( HANGS[$door] + 1 )) && echo "  $door: $1: hung" >>"$WORK/notes"
  if [ -z "$gold" ] || [ "$gold" -lt "$GOLD" ]; then
    LOST[$door]=$(( LOST[$door] + 1 )); echo "  $door: $1: progress lost (gold now '${gold}')" >>"$WORK/notes"
  fi
  return 0
}
begin_door "full or read-only disk"
if [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null 2>&1; then
  disk_case full || echo "  $door: full: skipped (no mount namespace)" >>"$WORK/notes"
  disk_case read-only || echo "  $door: read-only: skipped (no mount namespace)" >>"$WORK/notes"
else
  echo "  $door: skipped (needs root for a private tmpfs)" >>"$WORK/notes"
fi

# ---------------------------------------------------------------- report
printf '%-28s %7s %8s %6s %10s\n' "door" "inputs" "crashes" "hangs" "data lost"
failed=0
for d in "${DOORS[@]}"; do
  printf '%-28s %7d %8d %6d %10d\n' "$d" "${TRIED[$d]}" "${CRASHES[$d]}" "${HANGS[$d]}" "${LOST[$d]}"
  [ $(( CRASHES[$d] + HANGS[$d] + LOST[$d] )) -gt 0 ] && failed=1
done
if [ -s "$WORK/notes" ]; then
  echo
  cat "$WORK/notes"
fi
exit "$failed"
