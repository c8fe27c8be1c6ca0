#!/usr/bin/env bash
# Starts the portal stand-in over a fresh build of the demo warehouse and
# runs the load test against it (load_test.py): memory, descriptors and
# deleted-file descriptors under 16 clients, then a rebuilt warehouse, then
# sign-ins one by one and 32 at once.
# usage: load_test.sh LUMETRA_BINARY SOURCE_DIR BINARY_DIR
set -euo pipefail
lumetra="$1" src="$2"
portal="$(dirname "$lumetra")/lumetra-portal"
work="$(mktemp -d /tmp/lumetra-load-test-XXXXXX)"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$src/warehouse/build" "$work/warehouse" "$lumetra"
mkdir -p "$work/bin"
head -c 32 /dev/urandom > "$work/token.key"
printf 'warehouse = %s\ncomponent.folder = %s/bin\nauth.token_key_file = %s/token.key\nauth.max_verifications = 4\n' \
  "$work/warehouse" "$work" "$work" > "$work/lumetra.conf"
# The sanitizer's quarantine of freed memory would count as the server's own
# growth: kept small here. Leaks of a server stopped by a signal are not
# this test's concern.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0:quarantine_size_mb=4:thread_local_quarantine_size_kb=64" \
  "$portal" --config "$work/lumetra.conf" --port 0 > "$work/portal.out" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
  grep -q '^Portal em ' "$work/portal.out" 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || { cat "$work/portal.out"; exit 1; }
  sleep 0.1
done
url="$(sed -n 's/^Portal em //p' "$work/portal.out")"
[ -n "$url" ] || { echo "portal did not start"; cat "$work/portal.out"; exit 1; }
LUMETRA_CONFIG="$work/lumetra.conf" /usr/bin/python3 "$src/tests/portal/load_test.py" "$url" "$pid" \
  "$src/warehouse/build" "$work/warehouse" "$lumetra" || { tail -20 "$work/portal.out"; exit 1; }
kill -0 "$pid" || { echo "the portal stopped"; cat "$work/portal.out"; exit 1; }
