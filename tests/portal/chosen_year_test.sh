#!/usr/bin/env bash
# The year and months chosen on the index reach every report's filter line
# and its row links (chosen_year.py, over both demo warehouses).
# usage: chosen_year_test.sh LUMETRA_BINARY SOURCE_DIR BINARY_DIR
set -euo pipefail
lumetra="$1" src="$2"
. "$src/tests/portal/portal_server.sh"

/usr/bin/python3 "$src/tests/portal/chosen_year.py" "$url"
