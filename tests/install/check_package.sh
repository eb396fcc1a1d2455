#!/usr/bin/env bash
# Builds the Debian package with CPack into a temporary folder and lets lintian judge it: no
# error and no warning. The library dependencies must have been found by dpkg-shlibdeps.
# Usage: check_package.sh BUILD_DIR VERSION
set -euo pipefail
BUILD=$1
VERSION=$2
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$BUILD" && cpack -G DEB -B "$OUT" >"$OUT/cpack.log" 2>&1) || { cat "$OUT/cpack.log" >&2; fail "cpack failed"; }
deb="$OUT/quillon_${VERSION}_amd64.deb"
[ -f "$deb" ] || fail "cpack made no $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6core6 libqt6widgets6 libqt6sql6 libqt6sql6-sqlite; do
  [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
rc=0
lintian --fail-on error,warning "$deb" >"$OUT/lintian.log" 2>&1 || rc=$?
grep -v 'running with root privileges' "$OUT/lintian.log" || true
[ "$rc" -eq 0 ] || fail "lintian finds errors or warnings"
echo "package OK"
