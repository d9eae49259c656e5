#!/usr/bin/env bash
# Build helper: "./make.sh run" builds and starts the system, "./make.sh test" builds and runs the tests.
# BREVIK_BUILD_DIR names the build folder (default "build"); BREVIK_CMAKE_ARGS adds arguments to
# cmake's configure step, e.g. BREVIK_CMAKE_ARGS="-DBREVIK_SANITIZE=ON -DBREVIK_WERROR=ON".
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
ROOT=$(pwd)
BUILD="$ROOT/${BREVIK_BUILD_DIR:-build}"

PACKAGES="cmake g++ pkg-config qtbase5-dev qtbase5-dev-tools qttools5-dev-tools libqt5sql5-sqlite \
libqt5sql5-odbc libqt5webkit5-dev unixodbc-dev tdsodbc libfreexl-dev libquazip5-dev \
libxlsxwriter-dev iputils-ping fonts-wqy-microhei"
TEST_PACKAGES="libssl-dev python3-xlwt python3-openpyxl poppler-utils"

install_packages() {
    local missing=()
    for p in "$@"; do
        dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

register_odbc_driver() {
    # FreeTDS serves as the "SQL SERVER" ODBC driver of the production path.
    local lib
    lib=$(dpkg -L tdsodbc 2>/dev/null | grep '/libtdsodbc\.so$' | head -n 1) || true
    [ -n "$lib" ] && [ -f "$lib" ] || return 0
    grep -q '^\[SQL SERVER\]' /etc/odbcinst.ini 2>/dev/null && return 0
    [ -w /etc/odbcinst.ini ] || [ "$(id -u)" -eq 0 ] || return 0
    printf '\n[SQL SERVER]\nDescription=FreeTDS\nDriver=%s\n' "$lib" >> /etc/odbcinst.ini
}

build() {
    # shellcheck disable=SC2086 # the arguments are words
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" ${BREVIK_CMAKE_ARGS:-} >/dev/null
    cmake --build "$BUILD" -j"$(nproc)"
}

start_harlowen() {
    # Harlowen is the entry point: its login, then its buttons start the Brannock stand-in,
    # Tessaran and Pondrel, all from <build>/bin/, in the working directory.
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
        echo "No display: Harlowen needs a desktop session (or QT_QPA_PLATFORM=offscreen)." >&2
        exit 1
    fi
    local work="$BUILD/work"
    mkdir -p "$work/Resource"
    cp "$BUILD"/translations/*.qm "$work/Resource/"
    cd "$work"
    echo "Starting Harlowen; log in with one of the accounts of $work/demo-accounts.txt."
    "$BUILD/bin/harlowen"
}

# Sourced (by tools/screenshots), the file only defines the functions above.
[ "${BASH_SOURCE[0]}" = "$0" ] || return 0

case "${1:-}" in
    run)
        # The build compiles the tests too, so their packages are needed here as well.
        install_packages $PACKAGES $TEST_PACKAGES
        register_odbc_driver
        build
        "$BUILD/tools/setup-workdir/setup-workdir" "$ROOT/workdir" "$BUILD/work" "$ROOT/tools/brannock-sim/scenarios/station-demo.json"
        echo "The working directory $BUILD/work is ready."
        start_harlowen
        ;;
    test)
        install_packages $PACKAGES $TEST_PACKAGES
        register_odbc_driver
        build
        cd "$BUILD"
        QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
        ;;
    *)
        echo "usage: $0 run|test" >&2
        exit 2
        ;;
esac
