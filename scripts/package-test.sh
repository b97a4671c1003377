#!/usr/bin/env bash
# Makes NKR's Debian package with CPack, installs it on this machine, checks what it put
# there, and runs the end-to-end test of the installed program as an ordinary user: first
# start, a game and a cheat added, Save & Quit, the .pnach file written, the library in
# that user's own data folder.
#
#   bash scripts/package-test.sh [<build folder>]
#
# The build folder (default build/test-release, configured and built when missing) gives
# the program. Installing needs root or sudo: without either the test is skipped with a
# message. The package is removed again at the end, unless an nkr package was installed
# before (it is then left replaced by this one); the test user (nkr-e2e), when made here,
# is removed too.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test-release}

SUDO=()
if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
        SUDO=(sudo -n)
    else
        echo "Package test skipped: installing the package needs root or password-less sudo."
        exit 0
    fi
fi

if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNKR_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target nkr -j"$(nproc)"

cache_value() {
    sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}
app_id=$(cache_value NKR_APP_ID)
default_deployment=0
if [[ $(cache_value NKR_WEBSITE_HOST) == nkr.example.org &&
    $(cache_value NKR_SOCIAL_HANDLE) == @nkr_cheats ]]; then
    default_deployment=1
fi

echo "--- package"
package_dir=$(cd "$build" && pwd)/package
rm -rf "$package_dir"
(cd "$build" && cpack -G DEB -B "$package_dir" >/dev/null)
debs=("$package_dir"/nkr_*.deb)
deb=${debs[0]}
[[ -f $deb ]] || { echo "no package was made in $package_dir" >&2; exit 1; }
dpkg-deb --field "$deb" Package Version Depends

scratch=$(mktemp -d /tmp/nkr-package-XXXXXX)
chmod 755 "$scratch"
made_user=0
was_installed=0
if dpkg-query -W -f='${Status}' nkr 2>/dev/null | grep -q "install ok installed"; then
    was_installed=1
fi
clean_up() {
    if ((was_installed == 0)); then
        "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq nkr >/dev/null 2>&1 || true
    fi
    if ((made_user == 1)); then
        "${SUDO[@]}" userdel --remove nkr-e2e >/dev/null 2>&1 || true
    fi
    rm -rf "$scratch"
}
trap clean_up EXIT

echo "--- install"
# apt resolves the dependencies from the package's own list; on a machine set up by
# setup.sh they are all there already. The package is handed over from a folder apt's
# own user can read.
cp "$deb" "$scratch/"
if ! "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "$scratch/$(basename "$deb")" \
    >"$scratch/apt.log" 2>&1; then
    cat "$scratch/apt.log" >&2
    exit 1
fi
program=/usr/bin/nkr
for file in "$program" "/usr/share/applications/$app_id.desktop" \
    "/usr/share/metainfo/$app_id.metainfo.xml" \
    "/usr/share/icons/hicolor/48x48/apps/$app_id.png"; do
    [[ -f $file ]] || { echo "the package did not install $file" >&2; exit 1; }
done
desktop-file-validate "/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml"
grep -qx "Exec=nkr" "/usr/share/applications/$app_id.desktop"
[[ $(command -v nkr) == "$program" ]]

echo "--- the installed program, as an ordinary user"
if ! id nkr-e2e >/dev/null 2>&1; then
    "${SUDO[@]}" useradd --create-home --shell /bin/sh nkr-e2e
    made_user=1
fi
# The test and the fixture it compares the .pnach file with, where that user can read them.
mkdir -p "$scratch/tests/files/fixtures"
cp -r tests/e2e "$scratch/tests/"
cp tests/files/fixtures/ADF1240C.pnach "$scratch/tests/files/fixtures/"
chmod -R a+rX "$scratch/tests"
"${SUDO[@]}" runuser -u nkr-e2e -- env -C /tmp \
    NKR_E2E_DEFAULT_DEPLOYMENT=$default_deployment \
    /usr/bin/python3 -B "$scratch/tests/e2e/test_installed.py" "$program"

if ((was_installed == 0)); then
    echo "--- removal"
    "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq nkr >/dev/null
    for file in "$program" "/usr/share/applications/$app_id.desktop"; do
        [[ ! -e $file ]] || { echo "removing the package left $file" >&2; exit 1; }
    done
fi
echo "Package test passed: $(basename "$deb")"
