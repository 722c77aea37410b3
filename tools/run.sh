#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program on the bundled sample lexicon.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset normal
cmake --build --preset normal -j"$(nproc)"
exec ./build/vocara
