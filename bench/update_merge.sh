#!/usr/bin/env bash
# Whole-process merge, side by side in one run: lexivane-dict merge of an update of
# UPDATE records (half of them links the dictionary has already) into a dictionary
# of DICT records, against the sqlcipher shell adding the same update with one
# set-based statement. Each run starts from a fresh copy of the dictionary, flushed
# to the disk first so that neither command pays for writing the copy.
# Prints hyperfine's medians and their ratio, then the medians of wall time, user
# time and peak memory (/usr/bin/time) of RUNS more runs of each, interleaved.
#   bench/update_merge.sh [BUILD_DIR] [DICT] [UPDATE] [RUNS]
# Needs: hyperfine and sqlcipher (Debian packages), /usr/bin/time, a built lexivane-dict.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/default}
dict_count=${2:-1000000}
update_count=${3:-100000}
runs=${4:-10}
tool=$build/bin/lexivane-dict
work=${BENCH_DIR:-/tmp/lexivane-bench}
mkdir -p "$work"

dict=$work/dict-$dict_count.dll
update=$work/update-$dict_count-$update_count.dll
if [ ! -f "$dict" ]; then
    "$here/make_dictionary.py" "$dict_count" > "$work/dict-$dict_count.tsv"
    "$tool" build "$work/dict-$dict_count.tsv" "$dict"
fi
if [ ! -f "$update" ]; then
    # Every other update record takes the link of a dictionary record spread over
    # the whole file (under another key); the rest carry links of their own.
    python3 - "$work/dict-$dict_count.tsv" "$dict_count" "$update_count" \
        > "$work/update-$dict_count-$update_count.tsv" <<'PY'
import sys
source, dict_count, update_count = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
known = update_count // 2
step = max(1, dict_count // max(1, known))
links = []
with open(source, encoding="utf-8") as f:
    for i, line in enumerate(f):
        if i % step == 0 and len(links) < known:
            links.append(line.split("\t")[1])
out = sys.stdout
for i in range(update_count):
    if i % 2 == 0 and i // 2 < len(links):
        out.write(f"Known {i}\t{links[i // 2]}\tastro\n")
    else:
        out.write(f"New entry {i}\thttps://entries.example/update/{i}\tastro\n")
PY
    "$tool" build "$work/update-$dict_count-$update_count.tsv" "$update"
fi

target=$work/merge-target.dll
key=Zk8Qw2Lm5Tn7Rb4Xv9
# The shell's merge: the update attached with the same key, the new records added
# by one statement. Unlike the tool it lets two new records with one link both in.
sql_merge="PRAGMA cipher_default_page_size = 4096;
ATTACH '$update' AS updates KEY '$key';
BEGIN IMMEDIATE;
INSERT INTO main.occult (Key, Link, Names)
  SELECT Key, Link, 'astro' FROM updates.occult
  WHERE Link IS NULL OR Link NOT IN (SELECT Link FROM main.occult WHERE Link IS NOT NULL);
COMMIT;"
printf '%s\n' "$sql_merge" > "$work/merge.sql"
shell=(sqlcipher -batch -cmd "PRAGMA key='$key'" -cmd "PRAGMA cipher_page_size=4096" "$target"
       ".read $work/merge.sql")

# Both must add the same records.
cp "$dict" "$target"
"$tool" merge "$update" "$target"
ours=$("$tool" dump "$target" | md5sum)
cp "$dict" "$target"
"${shell[@]}"
theirs=$("$tool" dump "$target" | md5sum)
[ "$ours" = "$theirs" ] || { echo "the two merges differ" >&2; exit 1; }

echo "== merge $update_count update records into $dict_count"
hyperfine -N --warmup 1 --runs 10 --export-json "$work/update-merge.json" \
    --prepare "sh -c 'cp $dict $target && sync $target'" \
    -n "lexivane-dict merge" "$tool merge $update $target" \
    -n "sqlcipher INSERT … SELECT" "sqlcipher -batch -cmd \"PRAGMA key='$key'\" -cmd 'PRAGMA cipher_page_size=4096' $target '.read $work/merge.sql'"
python3 - "$work/update-merge.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
ours, theirs = results[0]["median"], results[1]["median"]
print(f"median time: lexivane-dict {ours:.3f} s, sqlcipher {theirs:.3f} s, ratio {ours / theirs:.2f}")
PY

# Wall time, user time and peak memory of each command, the runs interleaved so that
# a change in the machine's load falls on both alike (hyperfine runs one command's
# runs after the other's).
measure() {
    cp "$dict" "$target" && sync "$target"
    /usr/bin/time -f "%e %U %M" -o "$work/measure.txt" "$@" > /dev/null
    cat "$work/measure.txt"
}
: > "$work/ours.txt"
: > "$work/theirs.txt"
for _ in $(seq "$runs"); do
    measure "$tool" merge "$update" "$target" >> "$work/ours.txt"
    measure "${shell[@]}" >> "$work/theirs.txt"
done
python3 - "$work/ours.txt" "$work/theirs.txt" <<'PY'
import statistics, sys
def medians(path):
    rows = [line.split() for line in open(path)]
    return [statistics.median(float(row[i]) for row in rows) for i in range(3)]
ours, theirs = medians(sys.argv[1]), medians(sys.argv[2])
print(f"interleaved medians: lexivane-dict {ours[0]:.2f} s wall, {ours[1]:.2f} s user, "
      f"{ours[2] / 1024:.1f} MiB peak; sqlcipher {theirs[0]:.2f} s wall, {theirs[1]:.2f} s user, "
      f"{theirs[2] / 1024:.1f} MiB peak")
print(f"ratios: wall {ours[0] / theirs[0]:.2f}, user {ours[1] / theirs[1]:.2f}, "
      f"peak memory {ours[2] / theirs[2]:.2f}")
PY
rm -f "$target"
