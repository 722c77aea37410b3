#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program on the bundled sample lexicon.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
exec ./build/vocara
