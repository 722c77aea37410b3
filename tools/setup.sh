#!/usr/bin/env bash
# Installs everything the build, the tests and the asset generators need, from Debian's packages.
# Safe to run again; works as root or through sudo.
set -euo pipefail

packages=(
  # build, and the format check
  cmake g++ ninja-build pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-image-formats-plugins
  libsqlcipher-dev
  # fuzz targets: clang with libFuzzer and the sanitizer run-time libraries
  clang-14 libclang-rt-14-dev
  # fonts the program and its generators use
  fonts-dejavu-core fonts-liberation2 fonts-smc-rachana
  # asset generators (font, pictures, movies)
  python3 python3-fonttools python3-pil libharfbuzz-bin webp
  # screenshots and the benchmark's word lists
  xvfb xauth xdotool imagemagick wamerican hunspell-ml
  # profiling the benchmark (callgrind, and its header that marks the timed part)
  valgrind
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
