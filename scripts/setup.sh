#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing NKR need.
# Idempotent: packages already present are skipped, and nothing is fetched when
# everything is there.
set -euo pipefail

packages=(
    # build
    build-essential cmake qtbase5-dev qtbase5-dev-tools libqt5sql5-sqlite libcurl4-openssl-dev
    clang-format ccache
    # the same program built with Qt 6 (scripts/test.sh builds both)
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-qpa-plugins libgl-dev
    # run
    libqt5network5 libcurl4 fonts-dejavu-core
    # tests: FTP server, SQLite tool, X server and desktop automation, screenshots
    python3 python3-pyftpdlib sqlite3 xvfb xauth xdotool x11-utils openbox imagemagick
    # benchmark: keys sent to the real program and its paints watched from outside (XTest, DAMAGE)
    python3-xlib
    # install rules: validators of the desktop entry and the AppStream metadata; the
    # Debian package's dependencies (dpkg-shlibdeps)
    desktop-file-utils appstream dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
