#!/usr/bin/env bash
# Installs the Debian packages busdrive builds with, when any is missing.
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev
    libcli11-dev nlohmann-json3-dev librapidcheck-dev libfmt-dev libhowardhinnant-date-dev
    # The fuzz targets: clang and its libFuzzer runtime.
    clang libclang-rt-14-dev
    # The window layer and its tests under a virtual display.
    libglfw3-dev libepoxy-dev libopenal-dev libstb-dev fonts-dejavu-core xvfb xauth libgl1-mesa-dri)
# The voices: espeak-ng and its data.
packages+=(libespeak-ng-dev espeak-ng-data)
# Bullet, for the physics benchmark's comparison.
packages+=(libbullet-dev)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
# The caller may have refreshed the package lists already (CI does, first thing).
[ "${BUSDRIVE_APT_UPDATED:-0}" = 1 ] || "${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
