#!/usr/bin/env bash
# Installs what building and testing Lexivane needs on Debian 12, and any further
# packages named on the command line; packages that are already there are left alone.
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

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
