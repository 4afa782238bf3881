#!/usr/bin/env bash
# Lists, by subsystem folder of game/, which folders include which (with the number of
# includes), and fails when two folders include each other or anything includes the boot layer.
# The layers under game/app (the database) count as app; game/app/boot, on top, is its own.
#
#   scripts/folder-includes.sh
set -euo pipefail
cd "$(dirname "$0")/.."

folder_of() {
  awk -F/ '{ if ($2 == "app" && $3 == "boot") print "boot"; else print $2 }'
}

pairs="$(grep -rHoE '^#include "game/[a-z_]+/[^"]+"' game --include='*.h' --include='*.cpp' |
  sed -E 's#^([^:]+):\#include "([^"]+)"#\1 \2#' |
  while read -r file target; do
    printf '%s %s\n' "$(folder_of <<<"$file")" "$(folder_of <<<"$target")"
  done | awk '$1 != $2' | sort | uniq -c | awk '{ print $2, $3, $1 }')"

printf '%-12s %-12s %s\n' "folder" "includes" "count"
printf '%-12s %-12s %s\n' $pairs

status=0
while read -r from to _; do
  if [ "$to" = "boot" ]; then
    echo "folder-includes: $from includes boot" >&2
    status=1
  elif [ "$from" != "boot" ] && grep -q "^$to $from " <<<"$pairs" && [[ "$from" < "$to" ]]; then
    echo "folder-includes: $from and $to include each other" >&2
    status=1
  fi
done <<<"$pairs"
[ "$status" -eq 0 ] && echo "folder-includes: no two folders include each other"
exit "$status"
