#!/usr/bin/env bash
# Makes the README's animated pictures again: builds the recorders, records
# one seamless period of each program on the headless display and writes
# docs/seablit.webp and docs/seaslide.webp (tools/record/animate.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh test
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build build --target record_seablit record_seaslide
bash tools/record/animate.sh build docs
