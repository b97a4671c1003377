#!/usr/bin/env bash
# Takes the README's screenshots (docs/*.png) from the real program: builds it when needed,
# fills a small sample library in a scratch folder, and opens the windows on a private
# X server. NKR_PROGRAM=<path of a built nkr> skips the build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

program=${NKR_PROGRAM:-}
if [[ -z $program ]]; then
    dir=build/screenshots
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DNKR_BUILD_TESTS=OFF >/dev/null
    cmake --build "$dir" -j"$(nproc)" --target nkr
    program=$dir/nkr
fi
/usr/bin/python3 -B scripts/screenshots.py "$program" docs
