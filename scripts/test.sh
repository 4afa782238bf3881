#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
# A throwaway PostgreSQL cluster on loopback serves the PostgreSQL half of the backend's storage
# suite (QUILLFIRE_TEST_POSTGRES); it is stopped when the tests end. When it cannot start, CI
# fails here; elsewhere those cases fail too, unless QUILLFIRE_ALLOW_NO_POSTGRES=1 lets them skip.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh release
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

pg_dir="$(mktemp -u "${TMPDIR:-/tmp}/quillfire-pg.XXXXXX")"
stop_postgres() { scripts/postgres-cluster.sh stop "$pg_dir" || true; }
trap stop_postgres EXIT
if pg_url="$(scripts/postgres-cluster.sh start "$pg_dir")"; then
  export QUILLFIRE_TEST_POSTGRES="$pg_url"
  echo "test: PostgreSQL cluster for the storage suite at $pg_url"
elif [ "${CI:-}" = "true" ]; then
  echo "test: the PostgreSQL cluster did not start (see $pg_dir/*.log)" >&2
  cat "$pg_dir"/*.log >&2 2>/dev/null || true
  exit 1
else
  echo "test: the PostgreSQL cluster did not start; the PostgreSQL storage cases will fail" \
       "(QUILLFIRE_ALLOW_NO_POSTGRES=1 skips them)" >&2
fi

ctest --preset release "$@"
