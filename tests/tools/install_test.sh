#!/usr/bin/env bash
# cmake --install into a temporary prefix, then the example C host built
# against it twice (pkg-config, then find_package) and run over the demo
# warehouse; the installed library exports its C interface alone.
set -euo pipefail
src=$2 bin=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$bin" --prefix "$tmp/prefix" >/dev/null
lib=$(find "$tmp/prefix" -name 'liblumetra.so' | head -1)
[ -n "$lib" ] || fail "no liblumetra.so installed"
libdir=$(dirname "$lib")
[ -f "$tmp/prefix/include/lumetra/lumetra.h" ] || fail "no header"
[ -x "$tmp/prefix/bin/lumetra" ] || fail "no lumetra"
[ -x "$tmp/prefix/bin/lumetra-portal" ] || fail "no lumetra-portal"
soname=$(readelf -d "$lib" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
[ "$soname" = liblumetra.so.0 ] || fail "soname '$soname'"
[ -e "$libdir/$soname" ] || fail "no $soname"
others=$(nm -D --defined-only "$lib" | awk '{print $NF}' | grep -v '^lumetra_' || true)
[ -z "$others" ] || fail "exported besides the C interface: $(echo "$others" | head -5)"

# A sanitized build's library needs a sanitized host.
flags=()
# grep reads the whole list, so ldd never dies of SIGPIPE under pipefail.
if ldd "$lib" | grep -c libasan >/dev/null; then flags=(-fsanitize=address,undefined); fi

"$src/warehouse/build" "$tmp/warehouse" >/dev/null
printf 'warehouse = %s\n' "$tmp/warehouse" >"$tmp/lumetra.conf"
export LUMETRA_CONFIG="$tmp/lumetra.conf" LD_LIBRARY_PATH="$libdir"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

export PKG_CONFIG_PATH="$libdir/pkgconfig"
# shellcheck disable=SC2046
cc "${flags[@]}" -o "$tmp/municipio-pc" "$src/examples/municipio.c" $(pkg-config --cflags --libs lumetra)
[ "$("$tmp/municipio-pc")" = "Vale Verde" ] || fail "pkg-config build: $("$tmp/municipio-pc" 2>&1)"

cmake -S "$src/examples" -B "$tmp/example" -G Ninja -DCMAKE_PREFIX_PATH="$tmp/prefix" \
  -DCMAKE_C_FLAGS="${flags[*]}" -DCMAKE_EXE_LINKER_FLAGS="${flags[*]}" >/dev/null
cmake --build "$tmp/example" >/dev/null
[ "$("$tmp/example/municipio")" = "Vale Verde" ] || fail "find_package build: $("$tmp/example/municipio" 2>&1)"

# A database that does not exist: the host reads the error back.
set +e
err=$("$tmp/example/municipio" local NADA 2>&1)
rc=$?
set -e
[ $rc -eq 1 ] || fail "missing database: exit $rc"
case "$err" in "Erro 3709: "*) ;; *) fail "missing database: $err" ;; esac
echo ok
