#!/usr/bin/env bash
# Starts the portal stand-in over a fresh build of the demo warehouse and
# runs the load test against it (load_test.py): memory, descriptors and
# deleted-file descriptors under 16 clients, then a rebuilt warehouse, then
# sign-ins one by one and 32 at once.
# usage: load_test.sh LUMETRA_BINARY SOURCE_DIR BINARY_DIR
set -euo pipefail
lumetra="$1" src="$2"
# The sanitizer's quarantine of freed memory would count as the server's own
# growth: kept small here.
portal_settings=$'auth.max_verifications = 4\n'
portal_asan=":quarantine_size_mb=4:thread_local_quarantine_size_kb=64"
. "$src/tests/portal/portal_server.sh"
LUMETRA_CONFIG="$work/lumetra.conf" /usr/bin/python3 "$src/tests/portal/load_test.py" "$url" "$pid" \
  "$src/warehouse/build" "$work/warehouse" "$lumetra" || { tail -20 "$work/portal.out"; exit 1; }
kill -0 "$pid" || { echo "the portal stopped"; cat "$work/portal.out"; exit 1; }
