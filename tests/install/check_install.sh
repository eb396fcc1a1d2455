#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR under the prefix /usr and checks what the desktop
# and a user rely on: the programs run and report the version, the desktop entries are valid and
# point at installed programs and icons, the help pages are where the programs look first, the
# metainfo names the entries, and quillon's man page lists every command quillon knows.
# Usage: check_install.sh BUILD_DIR VERSION
set -euo pipefail
BUILD=$1
VERSION=$2
DEST=$(mktemp -d)
trap 'rm -rf "$DEST"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$DEST" cmake --install "$BUILD" --prefix /usr >/dev/null
ROOT="$DEST/usr"

for program in QuillonToolSet quillon Vantrel; do
  [ -x "$ROOT/bin/$program" ] || fail "bin/$program is not installed"
  # No display: --version must not need one.
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$ROOT/bin/$program" --version 2>/dev/null) ||
    fail "$program --version failed"
  [ "$out" = "$program $VERSION" ] || fail "$program --version printed '$out'"
  [ -s "$ROOT/share/man/man1/$program.1.gz" ] || fail "no man page for $program"
done

# The programs look for help in ../share/quillon/help beside bin/ first.
for page in index.html Vantrel.html; do
  [ -f "$ROOT/bin/../share/quillon/help/$page" ] || fail "help page $page is not installed"
done

for id in org.quillon.QuillonToolSet org.quillon.Vantrel; do
  entry="$ROOT/share/applications/$id.desktop"
  [ -f "$entry" ] || fail "$id.desktop is not installed"
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects $id.desktop"
  exec_line=$(sed -n 's/^Exec=//p' "$entry")
  program=${exec_line%% *}
  [ -x "$ROOT/bin/$program" ] || fail "$id.desktop runs $program, which is not installed"
  [[ " $exec_line " == *" --user-data "* ]] || fail "$id.desktop does not use --user-data"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  for file in scalable/apps/$icon.svg 48x48/apps/$icon.png 256x256/apps/$icon.png; do
    [ -s "$ROOT/share/icons/hicolor/$file" ] || fail "$id.desktop's icon $file is not installed"
  done
  metainfo="$ROOT/share/metainfo/$id.metainfo.xml"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "$id.metainfo.xml does not launch $id.desktop"
  grep -q "<release version=\"$VERSION\"" "$metainfo" || fail "$id.metainfo.xml lacks release $VERSION"
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" >/dev/null || fail "appstreamcli rejects $id.metainfo.xml"
  fi
done

# Every command of quillon's usage text has its entry in the man page.
usage=$("$ROOT/bin/quillon" --help 2>&1 | sed 's/^         //')
commands=$(printf '%s\n' "$usage" | sed -n '/^commands:/,$p' | sed -n 's/^  \([a-z-]*\).*/\1/p')
[ -n "$commands" ] || fail "quillon --help lists no commands"
man=$(gzip -dc "$ROOT/share/man/man1/quillon.1.gz")
for command in $commands; do
  # A here-string, not a pipe: grep -q ends at the first match, and under pipefail the writer
  # it leaves behind would fail the check whenever it had not finished writing.
  grep -Eq "^\.BI? $command( |$)" <<<"$man" ||
    fail "quillon.1 does not describe the command $command (add it to dist/man/quillon.1.in)"
done
grep -q '^\.SH EXIT STATUS' <<<"$man" || fail "quillon.1 has no EXIT STATUS section"
echo "installed layout OK"
