#!/usr/bin/env bash
# The same comparison as search_vs_sqlcipher.sh, counted in instructions by
# callgrind: repeatable on a shared machine where wall times swing by 15 %.
# The count is of all threads together: on a large file the tool reads in parts,
# each deriving the key once more, so it does more work in all while finishing
# sooner. Under `taskset -c 0` it reads with one connection, like the shell.
#   bench/search_instructions.sh [BUILD_DIR] [COUNT]
# Needs valgrind and sqlcipher; uses the dictionaries search_vs_sqlcipher.sh made.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/default}
n=${2:-1000000}
work=${BENCH_DIR:-/tmp/lexivane-bench}
dll=$work/dict-$n.dll
[ -f "$dll" ] || { echo "make $dll first (bench/search_vs_sqlcipher.sh)"; exit 2; }

count() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        sed -n 's/.*I *refs: *//p' | tr -d ,
}
sql() {
    count sqlcipher -batch -cmd "PRAGMA key='Zk8Qw2Lm5Tn7Rb4Xv9'" -cmd 'PRAGMA cipher_page_size=4096' "$dll" "$1"
}
for mode in wildcard exact; do
    if [ $mode = wildcard ]; then term=rot; like="%rot%"; else term=tarot; like="tarot%"; fi
    ours=$(count "$build/bin/lexivane-dict" search --$mode $term "$dll")
    theirs=$(sql "SELECT Key FROM occult WHERE Key LIKE '$like'")
    echo "$n keywords, --$mode $term: lexivane-dict $ours, sqlcipher $theirs instructions," \
         "ratio $(python3 -c "print(f'{$ours/$theirs:.3f}')")"
done
