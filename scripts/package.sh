#!/usr/bin/env bash
# Builds the Debian package in build/default and checks it with lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh dpkg-dev lintian
cmake --preset default >/dev/null
cmake --build --preset default
(cd build/default && cpack -G DEB)
deb=$(ls build/default/lexivane_*.deb)
lintian "$deb"
echo "$deb"
