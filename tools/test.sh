#!/usr/bin/env bash
# Installs what is needed, checks that the C++ sources are in the house format, builds, and runs
# every test: in the normal build (GUI tests on Qt's offscreen platform, the focus tests again under
# Xvfb), then again built with AddressSanitizer and UndefinedBehaviorSanitizer; last, every fuzz
# target for 15 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc)

bash tools/check-format.sh

cmake --preset normal
cmake --build --preset normal -j"$jobs"
ctest --preset normal -j"$jobs"

cmake --preset sanitize
cmake --build --preset sanitize -j"$jobs"
ctest --preset sanitize -j"$jobs"

bash tools/fuzz.sh 15
