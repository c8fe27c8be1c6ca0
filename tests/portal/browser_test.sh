#!/usr/bin/env bash
# Starts the portal stand-in over a fresh build of the demo warehouse and
# runs the browser drill-down test against it (browser_test.py); the
# screenshots go to BINARY_DIR/artifacts/browser.
# usage: browser_test.sh LUMETRA_BINARY SOURCE_DIR BINARY_DIR
set -euo pipefail
lumetra="$1" src="$2" bin="$3"
. "$src/tests/portal/portal_server.sh"
/usr/bin/python3 "$src/tests/portal/browser_test.py" "$url" "$bin/artifacts/browser"

# A second server on the port the first holds is refused, with a message.
if timeout 10 "$portal" --config "$work/lumetra.conf" --port "$port" > "$work/second.out" 2>&1; then
  echo "a second server started on port $port"; exit 1
fi
grep -q "127.0.0.1:$port: a porta já está em uso" "$work/second.out" || { cat "$work/second.out"; exit 1; }
