#!/usr/bin/env bash
# The host asks for a temporary export file: with the component in .../bin the
# file is new and empty in the sibling .../files/.
set -euo pipefail
lumetra="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/bin"
printf 'component.folder = %s/bin\n' "$tmp" >"$tmp/lumetra.conf"
path="$("$lumetra" --config "$tmp/lumetra.conf" Lumetra.Funcoes zzzGeraNomeTemporario)"
case "$path" in
  "$tmp/files/"?*) ;;
  *) echo "not under $tmp/files/: $path"; exit 1 ;;
esac
[ -f "$path" ] && [ ! -s "$path" ] || { echo "missing or not empty: $path"; exit 1; }
second="$("$lumetra" --config "$tmp/lumetra.conf" Lumetra.Funcoes zzzGeraNomeTemporario)"
[ "$second" != "$path" ] || { echo "same name twice"; exit 1; }
echo ok
