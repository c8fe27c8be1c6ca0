#!/usr/bin/env bash
# Starts the portal stand-in over a fresh build of the demo warehouse and
# runs the browser drill-down test against it (browser_test.py); the
# screenshots go to BINARY_DIR/artifacts/browser.
# usage: browser_test.sh LUMETRA_BINARY SOURCE_DIR BINARY_DIR
set -euo pipefail
lumetra="$1" src="$2" bin="$3"
portal="$(dirname "$lumetra")/lumetra-portal"
work="$(mktemp -d /tmp/lumetra-portal-test-XXXXXX)"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$src/warehouse/build" "$work/warehouse" "$lumetra"
mkdir -p "$work/bin"
# The key that signs the portal users' tokens: fresh for each run.
head -c 32 /dev/urandom > "$work/token.key"
printf 'warehouse = %s\ncomponent.folder = %s/bin\nauth.token_key_file = %s/token.key\n' "$work/warehouse" "$work" "$work" \
  > "$work/lumetra.conf"
# Leaks of a server stopped by a signal are not this test's concern.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$portal" --config "$work/lumetra.conf" --port 0 > "$work/portal.out" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
  grep -q '^Portal em ' "$work/portal.out" 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || { cat "$work/portal.out"; exit 1; }
  sleep 0.1
done
url="$(sed -n 's/^Portal em //p' "$work/portal.out")"
[ -n "$url" ] || { echo "portal did not start"; cat "$work/portal.out"; exit 1; }
/usr/bin/python3 "$src/tests/portal/browser_test.py" "$url" "$bin/artifacts/browser"

# A second server on the port the first holds is refused, with a message.
port="$(echo "$url" | sed 's|.*:\([0-9]*\)/$|\1|')"
if timeout 10 "$portal" --config "$work/lumetra.conf" --port "$port" > "$work/second.out" 2>&1; then
  echo "a second server started on port $port"; exit 1
fi
grep -q "127.0.0.1:$port: a porta já está em uso" "$work/second.out" || { cat "$work/second.out"; exit 1; }
