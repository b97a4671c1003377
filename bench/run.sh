#!/usr/bin/env bash
# Builds the benchmark (optimised, without the tests), writes the benchmark libraries
# into a temporary folder and measures NKR on them; see bench/README.md.
#
#   bash bench/run.sh                    # all operations headless, then the ones on screen
#                                        # again on an X server (Xvfb), 5 runs each
#   bash bench/run.sh --runs 9           # more runs
#   bash bench/run.sh --only keystroke,merge
#   bash bench/run.sh --no-x             # headless only
#   bash bench/run.sh --growth           # start-up, keystroke, import, merge and memory
#                                        # on libraries of 1,000, 10,000 and 100,000 games
#
# The tables are printed and written, with the same figures as JSON, into bench/out/:
# results.txt/.json (headless), results-xcb.txt/.json (X server), side-by-side.txt, and
# for --growth growth-<games>.txt/.json and growth.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export LC_ALL=C.UTF-8

x_pass=1
growth=0
only=""
args=()
while (($#)); do
    case $1 in
    --no-x) x_pass=0 ;;
    --growth) growth=1 ;;
    --only) only=$2; shift ;;
    --only=*) only=${1#--only=} ;;
    *) args+=("$1") ;;
    esac
    shift
done

build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DNKR_BUILD_TESTS=OFF \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build "$build" --target nkr nkr_bench nkr_bench_generate -j"$(nproc)"
bench=$build/bench/nkr_bench
generate=$build/bench/nkr_bench_generate
out=bench/out
mkdir -p "$out"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ((growth)); then
    results=()
    for games in 1000 10000 100000; do
        echo "Writing the benchmark libraries with $games games..."
        "$generate" --games "$games" "$scratch/libraries-$games"
        QT_QPA_PLATFORM=offscreen "$bench" --libraries "$scratch/libraries-$games" --out "$out" \
            --label "growth-$games" --runs 3 --only "${only:-startup,keystroke,import,merge,memory}" \
            ${args[@]+"${args[@]}"}
        rm -rf "$scratch/libraries-$games"
        results+=("$games games=$out/growth-$games.json")
    done
    echo
    "$bench" --combine --growth "${results[@]}" | tee "$out/growth.txt"
    exit 0
fi

echo "Writing the benchmark libraries..."
"$generate" "$scratch/libraries"
echo "Headless (offscreen):"
QT_QPA_PLATFORM=offscreen "$bench" --libraries "$scratch/libraries" --out "$out" --label results \
    ${only:+--only "$only"} ${args[@]+"${args[@]}"}

if ((x_pass)); then
    if ! command -v xvfb-run >/dev/null; then
        echo "No xvfb-run: the X server pass is left out."
        exit 0
    fi
    # The operations whose time depends on painting to a real screen.
    echo
    echo "On an X server (Xvfb):"
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$bench" --libraries "$scratch/libraries" --out "$out" --label results-xcb \
        --only "${only:-startup,keystroke,cheatwindow,toggle,enable-all}" ${args[@]+"${args[@]}"}
    echo
    "$bench" --combine "offscreen=$out/results.json" "xcb=$out/results-xcb.json" |
        tee "$out/side-by-side.txt"
fi
