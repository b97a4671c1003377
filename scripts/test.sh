#!/usr/bin/env bash
# Sets up the machine, builds NKR and runs the whole test suite twice: once in a
# normal build and once under AddressSanitizer and UndefinedBehaviorSanitizer. A third
# build with Qt 6 runs every suite but the desktop ones (e2e_). Then the Debian package
# of the normal build is made, installed and its program tested as an ordinary user
# (scripts/package-test.sh; skipped without root or sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

status=0
echo "=== format ==="
bash scripts/check-format.sh || status=1

for variant in release asan qt6; do
    dir="build/test-$variant"
    select=()
    case $variant in
    asan) flags=(-DCMAKE_BUILD_TYPE=Debug -DNKR_SANITIZE=ON -DNKR_WERROR=ON) ;;
    # Kept lean: what differs under Qt 6 is the compiler's view and Qt's behaviour, which
    # the unit and widget suites see; the desktop tests drive the Qt 5 builds.
    qt6)
        flags=(-DCMAKE_BUILD_TYPE=Release -DNKR_QT_MAJOR=6 -DNKR_WERROR=ON)
        select=(-E e2e_)
        ;;
    *) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DNKR_WERROR=ON) ;;
    esac
    echo "=== $variant build ==="
    cmake -S . -B "$dir" "${flags[@]}" "${launcher[@]}" >/dev/null
    cmake --build "$dir" -j"$jobs"
    echo "=== $variant tests ==="
    (cd "$dir" && ctest --output-on-failure -j"$jobs" "${select[@]}") || status=1
done

echo "=== package ==="
bash scripts/package-test.sh build/test-release || status=1
exit $status
