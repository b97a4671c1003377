#!/usr/bin/env bash
# Sets up the machine, builds NKR and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNKR_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target nkr -j"$(nproc)"
exec build/release/nkr "$@"
