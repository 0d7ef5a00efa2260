#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the client need. Safe to run again.
set -euo pipefail
pkgs=(
  cmake ninja-build g++ clang clang-14 libclang-rt-14-dev clang-tidy-14 clang-format-14 pkg-config
  libbullet-dev libglm-dev nlohmann-json3-dev libsqlite3-dev libspdlog-dev libfmt-dev libcli11-dev
  libcurl4-openssl-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev libgl-dev libpng-dev
  fonts-dejavu-core xvfb xauth libgl1-mesa-dri xdotool imagemagick
  gnuplot-nox bc python3
  dpkg-dev desktop-file-utils appstream
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
