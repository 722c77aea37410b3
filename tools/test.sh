#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test (GUI tests on Qt's offscreen platform), then
# every fuzz target for 15 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
bash tools/fuzz.sh 15
