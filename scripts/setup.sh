#!/usr/bin/env bash
# Installs what building and testing Lexivane needs on Debian 12, and any further
# packages named on the command line; packages that are already there are left alone.
# Then installs the pinned article extraction library into third_party/readability
# (npm ci: exactly the version and integrity hash of its lock file).
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-webengine-dev libqt6webenginecore6-bin
    libsqlcipher-dev libssl-dev libgl-dev libopengl-dev libxapian-dev
    fonts-dejavu-core binutils
    libqt6svg6 desktop-file-utils appstream
    xvfb xdotool dbus at-spi2-core python3-pyatspi
    "$@"
)
# Debian's node and npm only when no npm is there: a newer one already installed serves.
if ! command -v npm >/dev/null 2>&1; then
    packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -ne 0 ]; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

readability="$(cd "$(dirname "$0")/.." && pwd)/third_party/readability"
# Again when the lock file changed since the last install.
if [ ! -f "$readability/node_modules/@mozilla/readability/Readability.js" ] ||
    [ "$readability/package-lock.json" -nt "$readability/node_modules/.package-lock.json" ]; then
    echo "Installing the article extraction library into $readability"
    (cd "$readability" && npm ci --ignore-scripts --no-audit --no-fund)
fi
