#!/usr/bin/env bash
# Builds the release preset and the runner, then times the tool on generated packages
# beside the I/O floor. Arguments go to bench.py (for example --dir DIR to keep the
# files on another file system, --sizes 1000,10000, or --sizes '' for the start-up and
# batch rows alone).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --workflow --preset release >/dev/null
mkdir -p build/bench
"${CXX:-c++}" -O2 -Wall -Wextra -o build/bench/measure bench/measure.cpp
exec python3 bench/bench.py --exe build/release/quillan --runner build/bench/measure "$@"
