#!/usr/bin/env bash
# Installs the Debian 12 packages the game, its tests, its benchmarks and its
# fuzz targets (clang with libFuzzer) need.
# Skips the install when everything is present; uses sudo when not root.
# With --tools it also installs what the content generator uses.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkgconf python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libepoxy-dev libpng-dev libfreetype-dev libvorbis-dev
  rapidjson-dev libpugixml-dev libluajit-5.1-dev libpcre2-dev libmimalloc-dev
  libvlc-dev vlc-plugin-base libvlc-bin
  libgl1-mesa-dri libegl-mesa0 libegl1
  fonts-dejavu-core
  zenity
  clang libclang-rt-14-dev clang-format-14
)
if [[ "${1:-}" == "--tools" ]]; then
  packages+=(python3-pil python3-numpy python3-fonttools fonts-dotgothic16 sox vorbis-tools imagemagick ffmpeg)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
