#!/usr/bin/env bash
# Build helper: "./make.sh run" builds and starts the system, "./make.sh test" builds and runs the tests.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
BUILD="$ROOT/build"

PACKAGES="cmake g++ pkg-config qtbase5-dev qtbase5-dev-tools qttools5-dev-tools libqt5sql5-sqlite \
libqt5sql5-odbc libqt5svg5-dev libqt5webkit5-dev unixodbc-dev tdsodbc libfreexl-dev libquazip5-dev \
libxlsxwriter-dev iputils-ping fonts-wqy-microhei"
TEST_PACKAGES="libssl-dev python3-xlwt python3-openpyxl"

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
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
    cmake --build "$BUILD" -j"$(nproc)"
}

SIM_PID=""
stop_stand_in() {
    [ -n "$SIM_PID" ] && kill "$SIM_PID" 2>/dev/null || true
}

start_tessaran() {
    # Until Harlowen is the entry point: the demo student is logged in on this workstation,
    # the stand-in plays Brannock, and Tessaran starts with the hand-off argument.
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
        echo "No display: Tessaran needs a desktop session (or QT_QPA_PLATFORM=offscreen)." >&2
        exit 1
    fi
    local work="$BUILD/work"
    mkdir -p "$work/Resource"
    cp "$BUILD"/translations/*.qm "$work/Resource/"
    cd "$work"
    local handoff stored
    handoff=$("$BUILD/tools/brannock-sim/demo-session")
    # "<name>-<stored id>--": the stored id is the part before the two empty ones.
    stored=${handoff%--}
    stored=${stored##*-}
    "$BUILD/bin/brannock-sim" --scenario "$ROOT/tools/brannock-sim/scenarios/station-demo.json" \
        --write-scene --user "$stored" --send-batches --batches-on qtOpenCmd --listen-ms -1 \
        >"$work/brannock-sim.log" 2>&1 &
    SIM_PID=$!
    trap stop_stand_in EXIT
    # Tessaran's "qtOpenCmd" must find the stand-in listening.
    local waited=0
    until grep -q "listening on 8788" "$work/brannock-sim.log" 2>/dev/null; do
        if ! kill -0 "$SIM_PID" 2>/dev/null || [ "$waited" -ge 100 ]; then
            echo "The Brannock stand-in did not start; see $work/brannock-sim.log." >&2
            exit 1
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    echo "Starting Tessaran for the demo student (the stand-in's log: $work/brannock-sim.log)."
    "$BUILD/bin/tessaran" "$handoff"
}

case "${1:-}" in
    run)
        # The build compiles the tests too, so their packages are needed here as well.
        install_packages $PACKAGES $TEST_PACKAGES
        register_odbc_driver
        build
        "$BUILD/tools/setup-workdir/setup-workdir" "$ROOT/workdir" "$BUILD/work" "$ROOT/tools/brannock-sim/scenarios/station-demo.json"
        echo "The working directory $BUILD/work is ready."
        start_tessaran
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
