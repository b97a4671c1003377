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
#                                        # on libraries of 1,000, 10,000 and 100,000 games,
#                                        # and the real program's keystrokes on the X server
#                                        # (unless --no-x)
#
# The tables are printed and written, with the same figures as JSON, into bench/out/:
# results.txt/.json (headless), results-xcb.txt/.json (X server, with the rows of the
# 100,000-game pass added), side-by-side.txt, load.txt (uptime at the end: the machine's
# load beside the figures), and for --growth growth-<games>.txt/.json and growth.txt.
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

# outside_keys <libraries folder> <results file>: the real program's keystrokes on the X
# server, timed from outside (bench/x_keystroke.py), under a window manager that can
# maximise, without the OpenGL driver as the program itself starts on X (app/main.cpp).
outside_keys() {
    QT_XCB_GL_INTEGRATION=none xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
        openbox --sm-disable >/dev/null 2>&1 &
        sleep 1
        /usr/bin/python3 bench/x_keystroke.py "$@"' x_keystroke \
        --program "$build/nkr" --library "$1/library" --manifest "$1/manifest.json" \
        --work "$scratch" --out "$2"
}

if ((growth)); then
    results=()
    for games in 1000 10000 100000; do
        echo "Writing the benchmark libraries with $games games..."
        "$generate" --games "$games" "$scratch/libraries-$games"
        QT_QPA_PLATFORM=offscreen "$bench" --libraries "$scratch/libraries-$games" --out "$out" \
            --label "growth-$games" --runs 3 --only "${only:-startup,keystroke,import,merge,memory}" \
            ${args[@]+"${args[@]}"}
        if command -v xvfb-run >/dev/null && ((x_pass)); then
            outside_keys "$scratch/libraries-$games" "$out/keys-$games-xcb.json"
            /usr/bin/python3 bench/join_results.py "$out/growth-$games.json" \
                "$out/keys-$games-xcb.json"
        fi
        rm -rf "$scratch/libraries-$games"
        results+=("$games games=$out/growth-$games.json")
    done
    echo
    "$bench" --combine --growth "${results[@]}" | tee "$out/growth.txt"
    uptime | tee "$out/load-growth.txt"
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
    # The operations whose time depends on painting to a real screen. Without the OpenGL
    # driver, as the program itself starts on X (app/main.cpp).
    export QT_XCB_GL_INTEGRATION=none
    echo
    echo "On an X server (Xvfb):"
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$bench" --libraries "$scratch/libraries" --out "$out" --label results-xcb \
        --only "${only:-startup,keystroke,cheatwindow,toggle,enable-all}" ${args[@]+"${args[@]}"}

    # The library of 100,000 games on the X server: the real program's keystrokes timed
    # from outside (bench/x_keystroke.py, under a window manager that can maximise), its
    # start-up, the merge with its longest frozen time, and the peak memory. Left out
    # with --only unless it names "100k".
    if [[ -z "$only" || ",$only," == *",100k,"* ]]; then
        echo
        echo "Writing the benchmark libraries with 100000 games..."
        "$generate" --games 100000 "$scratch/libraries-100k" >/dev/null
        echo "On an X server (Xvfb), 100,000 games, the real program driven from outside:"
        outside_keys "$scratch/libraries-100k" "$out/keys-100k-xcb.json"
        echo
        echo "On an X server (Xvfb), 100,000 games:"
        QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
            "$bench" --libraries "$scratch/libraries-100k" --out "$out" \
            --label results-100k-xcb --runs 3 --only startup,merge,memory
        rm -rf "$scratch/libraries-100k"
        /usr/bin/python3 bench/join_results.py "$out/results-xcb.json" \
            --suffix=-100k --name=", 100,000 games" "$out/results-100k-xcb.json" \
            "$out/keys-100k-xcb.json"
    fi
    echo
    uptime | tee "$out/load.txt"
    "$bench" --combine "offscreen=$out/results.json" "xcb=$out/results-xcb.json" |
        tee "$out/side-by-side.txt"
fi
