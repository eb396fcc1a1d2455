#!/usr/bin/env bash
# Builds the programs in Release and makes the Debian package quillon_<version>_amd64.deb in the
# top folder, then lets lintian look at it.
# Usage: scripts/package.sh   (BUILD_DIR, default build-release/)
# Install it with: sudo apt-get install ./quillon_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
TOP=$(pwd)

source scripts/packages.sh
ensure_packages

BUILD_DIR=${BUILD_DIR:-build-release}
# Debian's hardening flags (fortified functions, read-only relocations).
export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS) -Wl,-z,now"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLON_BUILD_TESTS=OFF \
  -DQUILLON_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
(cd "$BUILD_DIR" && cpack -G DEB -B "$TOP" >/dev/null)
rm -rf _CPack_Packages
DEB=$(ls -t quillon_*_amd64.deb | head -n 1)
lintian "$DEB" || true
echo "$DEB"
