#!/usr/bin/env bash
# Builds the benchmark (optimised, without the tests), writes the benchmark libraries
# into a temporary folder and measures NKR on them. The table is printed and written,
# with the same figures as JSON, into bench/out/ (results.txt, results.json).
#
#   bash bench/run.sh                  # everything, 5 measured runs per operation
#   bash bench/run.sh --runs 9         # more runs
#   bash bench/run.sh --only keystroke,merge
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export LC_ALL=C.UTF-8

build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DNKR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target nkr_bench nkr_bench_generate -j"$(nproc)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
echo "Writing the benchmark libraries..."
"$build/bench/nkr_bench_generate" "$scratch/libraries"
"$build/bench/nkr_bench" --libraries "$scratch/libraries" --out bench/out "$@"
