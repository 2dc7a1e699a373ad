#!/usr/bin/env bash
# Runs drive.py against a copy of the program with a small dictionary of its own
# beside it, on a private X display and session bus, in a throw-away HOME.
# usage: run_drive.sh PROGRAM DICTIONARY_TOOL
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="$1"
tool="$2"

work="$(mktemp -d)"
display_fd_file="$work/display"
cleanup() {
    if [ -n "${xvfb:-}" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/program" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
cp "$program" "$work/program/lexivane"
port="$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
for key in Tarot talisman Astral Aura Sigil; do
    lower="$(printf '%s' "$key" | tr '[:upper:]' '[:lower:]')"
    printf '%s\thttp://127.0.0.1:%s/entry/%s\tastro\n' "$key" "$port" "$lower"
done >"$work/entries.tsv"
"$tool" build "$work/entries.tsv" "$work/program/occult.dll" >/dev/null

# A display of its own: Xvfb picks a free number and writes it to the descriptor.
# Without -noreset it would reset when its last client leaves (the probe below),
# and a program connecting in that moment would find no display.
exec 3>"$display_fd_file"
Xvfb -displayfd 3 -screen 0 1400x1000x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$display_fd_file" ] && break
    sleep 0.1
done
exec 3>&-
[ -s "$display_fd_file" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }

export DISPLAY=":$(head -n1 "$display_fd_file")"
for _ in $(seq 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
done
xdotool getdisplaygeometry >/dev/null || { echo "no display $DISPLAY"; cat "$work/xvfb.log"; exit 1; }
export HOME="$work/home" ENTRY_PORT="$port"
# Its own runtime folder: the single-instance lock of a test running beside it is elsewhere.
export XDG_RUNTIME_DIR="$work/runtime"
# The web engine's sandbox cannot run as root; tests turn it off, the program never does.
export QTWEBENGINE_DISABLE_SANDBOX=1
# Web pages show in the accessibility tree only when the engine is asked to build it.
export QTWEBENGINE_CHROMIUM_FLAGS=--force-renderer-accessibility
unset QT_QPA_PLATFORM
status=0
dbus-run-session -- /usr/bin/python3 "$here/drive.py" "$work/program" || status=$?
if [ "$status" -ne 0 ] && [ -f "$work/home/program.log" ]; then
    echo "--- the program's output"
    tail -n 40 "$work/home/program.log"
    echo "--- Xvfb on $DISPLAY, running: $(kill -0 "$xvfb" 2>&1 && echo yes)"
    ls -la /tmp/.X11-unix
    cat "$work/xvfb.log"
fi
exit "$status"
