# Sourced by the stand-in's test scripts: builds the demo warehouse in a
# fresh folder, starts the portal stand-in over it on a free port and sets
# `url` (its address), `work` (the folder), `pid`; stops it and removes the
# folder when the script exits.
# Needs: lumetra (the command-line host) and src (the source folder); may
# set portal_settings (more settings lines) and portal_asan (more sanitizer
# options) before sourcing it.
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
printf 'warehouse = %s\ncomponent.folder = %s/bin\nauth.token_key_file = %s/token.key\n%s' "$work/warehouse" "$work" "$work" \
  "${portal_settings:-}" > "$work/lumetra.conf"
# Leaks of a server stopped by a signal are not these tests' concern.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0${portal_asan:-}" "$portal" --config "$work/lumetra.conf" --port 0 > "$work/portal.out" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
  grep -q '^Portal em ' "$work/portal.out" 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || { cat "$work/portal.out"; exit 1; }
  sleep 0.1
done
url="$(sed -n 's/^Portal em //p' "$work/portal.out")"
[ -n "$url" ] || { echo "portal did not start"; cat "$work/portal.out"; exit 1; }
port="$(echo "$url" | sed 's|.*:\([0-9]*\)/$|\1|')"
