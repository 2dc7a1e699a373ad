#!/usr/bin/env bash
# Installs the build into a temporary root as a packager would (prefix /usr under
# DESTDIR) and checks the installed tree: its files, the desktop entry and
# metadata, both programs' versions, and that the installed programs find, read
# and update the dictionary from there with a fresh home folder.
# Usage: check_install.sh CMAKE BUILD_DIR VERSION
set -uo pipefail

cmake=$1 build=$2 version=$3
work=$(mktemp -d)
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# "ok" for a group of checks none of which failed.
checked=0
pass() {
    [ $failures -eq $checked ] && echo "ok: $*"
    checked=$failures
}

DESTDIR="$work/stage" "$cmake" --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
root=$(realpath "$work/stage/usr")
id=example.orvendal.Lexivane
system_copy=$root/share/lexivane/occult.dll

# A clean environment with a home folder of its own, as a new user has.
fresh_env() {
    local home
    home=$(mktemp -d "$work/home.XXXXXX")
    mkdir -m 700 "$home/runtime"
    echo env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$home/runtime" LANG=C.UTF-8
}

# The files.
for f in bin/lexivane bin/lexivane-dict share/lexivane/occult.dll \
    share/applications/$id.desktop share/icons/hicolor/scalable/apps/$id.svg \
    share/metainfo/$id.metainfo.xml share/man/man1/lexivane.1 share/man/man1/lexivane-dict.1 \
    share/doc/lexivane/copyright share/doc/lexivane/readability/LICENSE.md; do
    [ -f "$root/$f" ] || fail "$f is not installed"
done
for f in bin/lexivane bin/lexivane-dict; do
    [ -x "$root/$f" ] || fail "$f is not executable"
done
unexpected=$(cd "$work/stage" && find . -type f | grep -E 'test_|_bench|instance_probe|\.a$')
[ -z "$unexpected" ] || fail "test or benchmark files installed: $unexpected"

# The desktop entry names the installed program and icon.
entry=$root/share/applications/$id.desktop
grep -qx "Exec=lexivane" "$entry" || fail "the desktop entry does not start lexivane"
grep -qx "Icon=$id" "$entry" || fail "the desktop entry's icon is not $id"

# The validators, where installed (scripts/setup.sh installs them).
if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || echo "desktop-file-validate says: $out"
    pass "desktop entry validated"
else
    echo "SKIP: desktop-file-validate is missing (package desktop-file-utils); the desktop entry was not validated"
fi
if command -v appstreamcli >/dev/null; then
    out=$(appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" 2>&1) ||
        fail "appstreamcli validate: $out"
    pass "metadata validated"
else
    echo "SKIP: appstreamcli is missing (package appstream); the metadata was not validated"
fi

# Versions and a wrong option, with no display at all.
env=$(fresh_env)
for p in lexivane lexivane-dict; do
    out=$($env "$root/bin/$p" --version 2>&1)
    [ "$out" = "$p $version" ] || fail "$p --version says '$out', not '$p $version'"
done
$env "$root/bin/lexivane" --frob >"$work/out" 2>"$work/err"
status=$?
[ $status -eq 2 ] || fail "lexivane --frob ends with $status, not 2"
[ "$(cat "$work/err")" = "lexivane: Unknown option 'frob'." ] ||
    fail "lexivane --frob says: $(cat "$work/err")"
[ ! -s "$work/out" ] || fail "lexivane --frob writes to standard output"
pass "versions and options"

# The tool finds the system copy with no FILE.
all_keys() { $1 "$root/bin/lexivane-dict" search --exact "" ${2:+"$2"}; }
all_keys "$env" "$system_copy" >"$work/system-keys" || fail "cannot search the system copy"
[ -s "$work/system-keys" ] || fail "the system copy lists no keywords"
all_keys "$env" >"$work/found-keys" 2>"$work/err" || fail "search with no FILE: $(cat "$work/err")"
cmp -s "$work/system-keys" "$work/found-keys" || fail "search with no FILE does not read the system copy"
pass "the tool reads the system copy"

# The program, started offscreen with a fresh home, lists the system copy's keywords.
env=$(fresh_env)
$env QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 \
    QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --disable-background-networking" \
    QT_LOGGING_RULES="lexivane.lookup.info=true" \
    "$root/bin/lexivane" >/dev/null 2>"$work/program-err" &
program_pid=$!
listed=
for _ in $(seq 600); do
    listed=$(grep -o "[0-9]* keywords listed from .*" "$work/program-err")
    [ -n "$listed" ] && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
kill "$program_pid" 2>/dev/null
wait "$program_pid" 2>/dev/null
program_pid=
expected="$(wc -l <"$work/system-keys") keywords listed from $system_copy"
[ "$listed" = "$expected" ] ||
    fail "the program says '$listed', not '$expected'; it wrote: $(head -c 2000 "$work/program-err")"
pass "the program lists the system copy's keywords"

# A merge with no FILE makes and writes the user's copy; the system copy stays.
env=$(fresh_env)
data=$work/data
printf 'Zzyzx Test\thttp://update.example/zzyzx\tastro\n' >"$work/update.tsv"
$env "$root/bin/lexivane-dict" build "$work/update.tsv" "$work/update.dll" || fail "cannot build an update"
before=$(sha256sum <"$system_copy")
out=$($env XDG_DATA_HOME="$data" "$root/bin/lexivane-dict" merge "$work/update.dll" 2>&1)
[ "$out" = "$(printf 'added 1\nskipped 0')" ] || fail "merge with no FILE says: $out"
[ "$(sha256sum <"$system_copy")" = "$before" ] || fail "the merge changed the system copy"
[ -f "$data/lexivane/occult.dll" ] || fail "the merge made no user's copy in $data/lexivane"
[ "$(ls "$data/lexivane")" = "occult.dll" ] || fail "the user's folder holds: $(ls "$data/lexivane")"
all_keys "$env XDG_DATA_HOME=$data" >"$work/user-keys"
{ cat "$work/system-keys"; echo "Zzyzx Test"; } | cmp -s - "$work/user-keys" ||
    fail "search with no FILE does not read the updated user's copy"
pass "merge with no FILE writes the user's copy"

[ $failures -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "the installed tree is sound"
