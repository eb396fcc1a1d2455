#!/bin/bash
# capture_outputs.sh QUILLON DATA OUT [SYSTEM...]: writes what every reading command of `quillon`
# prints for each version of each named system of the data folder DATA (all systems when none is
# named) into the folder OUT, one file per command, with its exit code; a report's document text
# and pictures are unpacked beside it. Two folders written by two builds compare with `diff -r`.
set -u
quillon=$1
data=$2
out=$3
shift 3
mkdir -p "$out"
q() { "$quillon" --data "$data" "$@"; }

if [ $# -eq 0 ]; then
    mapfile -t names < <(q systems 2>/dev/null | cut -f2 | sort -u)
else
    names=("$@")
fi

for name in "${names[@]}"; do
    slug=$(printf '%s' "$name" | tr -c 'A-Za-z0-9' '_')
    mapfile -t versions < <(q systems 2>/dev/null | awk -F'\t' -v n="$name" '$2 == n { print $3 }')
    for v in "${versions[@]}"; do
        base="$out/$slug-v$v"
        for cmd in "run" "run --format json" "check" "export" "export --format mef" \
                   "importance" "importance --format json" "fta" "fta --format json" \
                   "uncertainty --samples 2000 --seed 7 --threads 2" \
                   "uncertainty --samples 2000 --seed 7 --threads 2 --format json"; do
            file="$base-$(printf '%s' "$cmd" | tr -c 'A-Za-z0-9' '_').txt"
            # shellcheck disable=SC2086
            q $cmd "$name" --version "$v" >"$file" 2>&1
            echo "exit $?" >>"$file"
        done
        docx="$base-report.docx"
        q report "$name" --version "$v" --output "$docx" >"$base-report.txt" 2>&1
        echo "exit $?" >>"$base-report.txt"
        sed -i "s|$out|OUT|g" "$base-report.txt"
        if [ -f "$docx" ]; then
            mkdir -p "$base-report"
            unzip -q -o "$docx" 'word/document.xml' 'word/media/*' -d "$base-report" 2>/dev/null
            rm -f "$docx"
        fi
    done
    if [ ${#versions[@]} -gt 1 ]; then
        for fmt in text json; do
            file="$out/$slug-diff-$fmt.txt"
            q diff "$name" --from "${versions[0]}" --to "${versions[-1]}" --format $fmt >"$file" 2>&1
            echo "exit $?" >>"$file"
        done
    fi
done
