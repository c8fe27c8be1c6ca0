#!/usr/bin/env bash
# Every link of the portal stand-in lands (crawl.py, over both demo
# warehouses); its long pages go out compressed in the codings a client
# asks for, and its listen queue holds the connections of many visitors.
# usage: crawl_test.sh LUMETRA_BINARY SOURCE_DIR BINARY_DIR
set -euo pipefail
lumetra="$1" src="$2"
. "$src/tests/portal/portal_server.sh"

/usr/bin/python3 "$src/tests/portal/crawl.py" "$url"

# The tender list, the longest page: Brotli, gzip or none, the same page.
page="${url}licitacoes?visao=1"
curl -sS -o "$work/plain.html" "$page"
for coding in br gzip; do
  curl -sS -D "$work/headers" -H "Accept-Encoding: $coding" -o "$work/packed" "$page"
  grep -qi "^content-encoding: $coding" "$work/headers" || { echo "no $coding answer:"; cat "$work/headers"; exit 1; }
  [ "$(stat -c %s "$work/packed")" -lt "$(( $(stat -c %s "$work/plain.html") / 4 ))" ] || { echo "$coding: too large"; exit 1; }
  curl -sS --compressed -H "Accept-Encoding: $coding" -o "$work/unpacked.html" "$page"
  cmp "$work/plain.html" "$work/unpacked.html" || { echo "the $coding page differs"; exit 1; }
done
# A coding given q=0 is refused; a download is not packed again.
curl -sS -D "$work/headers" -o /dev/null -H "Accept-Encoding: br;q=0, gzip" "$page"
grep -qi '^content-encoding: gzip' "$work/headers" || { cat "$work/headers"; exit 1; }
curl -sS -D "$work/headers" -o /dev/null -H "Accept-Encoding: br, gzip" \
  "${url}despesa-programa?visao=1&tipoarquivo=1"
if grep -qi '^content-encoding:' "$work/headers"; then echo "the spreadsheet was compressed"; cat "$work/headers"; exit 1; fi
grep -qi '^content-type: application/vnd.openxmlformats' "$work/headers" || { cat "$work/headers"; exit 1; }

# The listen queue: its length is the listening socket's Send-Q.
queue="$(ss -Hltn "sport = :$port" | awk '{ print $3 }')"
[ -n "$queue" ] && [ "$queue" -ge 128 ] || { echo "listen queue: '$queue'"; ss -ltn; exit 1; }
