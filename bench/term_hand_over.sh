#!/usr/bin/env bash
# Whole-process second start: `lexivane TERM` handing its term to a running
# lexivane, against `lexivane --version` (a start that ends before the
# application exists) as the floor of a start. The first instance runs
# offscreen in folders of its own and looks every handed term up while the runs
# go on. Prints hyperfine's table, then the medians, the slowest runs and their ratio.
#   bench/term_hand_over.sh [BUILD_DIR] [RUNS]
# Needs: hyperfine (Debian package), a built lexivane.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/default}
runs=${2:-50}
program=$build/bin/lexivane
work=$(mktemp -d)
trap 'kill "$first" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime" && mkdir "$work/home" "$work/config" "$work/data"

export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime HOME=$work/home \
    XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data QTWEBENGINE_DISABLE_SANDBOX=1 \
    QTWEBENGINE_CHROMIUM_FLAGS='--disable-gpu --host-resolver-rules="MAP * ~NOTFOUND"'
"$program" > "$work/first.log" 2>&1 &
first=$!
for _ in $(seq 100); do
    [ -S "$work/runtime/lexivane.socket" ] && break
    sleep 0.1
done
[ -S "$work/runtime/lexivane.socket" ] || { echo "the first instance did not start" >&2; exit 1; }
sleep 2 # let it finish loading before the timed starts

hyperfine -N --warmup 3 --runs "$runs" --export-json "$work/times.json" \
    -n "lexivane TERM (hand-over)" "$program Tarot" \
    -n "lexivane --version" "$program --version"
python3 - "$work/times.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
for r in results:
    print(f"{r['command']}: median {r['median'] * 1000:.1f} ms, max {r['max'] * 1000:.1f} ms")
print(f"ratio: {results[0]['median'] / results[1]['median']:.2f}")
PY
