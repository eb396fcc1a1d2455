#!/bin/bash
# check_demo.sh QUILLON EXPECTED: makes the demonstration data in a temporary folder, records
# what every reading command prints for it (capture_outputs.sh) and compares that with the
# folder EXPECTED, the report's document text included (its pictures depend on the fonts
# installed, and are compared between two builds on one machine by capture_outputs.sh alone).
# After a deliberate change of an output, write EXPECTED again with --update.
set -u
quillon=$1
expected=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$quillon" --data "$work/data" demo >/dev/null 2>&1 || { echo "quillon demo failed"; exit 1; }
"$here/capture_outputs.sh" "$quillon" "$work/data" "$work/out"
rm -rf "$work"/out/*-report/word/media
if [ "${3:-}" = "--update" ]; then
    rm -rf "$expected" && cp -r "$work/out" "$expected"
    exit 0
fi
diff -r "$expected" "$work/out"
