#!/usr/bin/env bash
# The stand-in's open-data extracts over the demo warehouse (open_data.py):
# each request's archive in a folder of its own, linked by a token and named
# after the entity, the extract and its dates; visitors of different years
# at once each get their own year; a token not served, or whose hour is up,
# finds nothing; nothing of the query names the folder.
# usage: open_data_test.sh LUMETRA_BINARY SOURCE_DIR BINARY_DIR
set -euo pipefail
lumetra="$1" src="$2"
. "$src/tests/portal/portal_server.sh"
/usr/bin/python3 "$src/tests/portal/open_data.py" "$url" "$work/files/extratos" "$work" ||
  { tail -20 "$work/portal.out"; exit 1; }
