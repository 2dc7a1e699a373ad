#!/usr/bin/env bash
# Whole-process similar keys against a wildcard search on the same file, side by
# side in one hyperfine run, then the in-program figures of similar_keys_bench.
#   bench/similar_vs_wildcard.sh [BUILD_DIR] [COUNT]
# Needs: hyperfine (Debian package), a bench build (bench/README.md).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/bench}
n=${2:-1000000}
tool=$build/bin/lexivane-dict
work=${BENCH_DIR:-/tmp/lexivane-bench}
mkdir -p "$work"
dll=$work/dict-$n.dll
if [ ! -f "$dll" ]; then
    "$here/make_dictionary.py" "$n" > "$work/dict-$n.tsv"
    "$tool" build "$work/dict-$n.tsv" "$dll"
fi

echo "== $n keywords"
hyperfine -N --warmup 2 --runs 21 --export-json "$work/similar-$n.json" \
    -n "lexivane-dict --wildcard rot" "$tool search --wildcard rot $dll" \
    -n "lexivane-dict --similar Pentagarm" "$tool search --similar Pentagarm $dll" \
    -n "lexivane-dict --similar (key length)" "$tool search --similar TaortMagiqCa $dll"
python3 - "$work/similar-$n.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
median = {r["command"]: r["median"] * 1000 for r in results}
names = list(median)
for similar in names[1:]:
    print(f"median {similar}: {median[similar]:.1f} ms, {names[0]}: {median[names[0]]:.1f} ms, "
          f"ratio {median[similar] / median[names[0]]:.2f}")
PY
"$build/bench/similar_keys_bench" "$dll"
