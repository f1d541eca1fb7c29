# Shared by the scripts: install what a fresh Debian 12 machine lacks, then configure and build.
# Sourced, not run.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${ZANDREL_BUILD_DIR:-$ROOT/build}

PACKAGES="g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev zlib1g-dev
  libcurl4-openssl-dev
  libvpx-dev libopus-dev libmatroska-dev libgif-dev libwebp-dev
  libcairo2-dev libimagequant-dev fonts-liberation2 fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xdotool imagemagick openbox ffmpeg
  libboost-dev libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libpqxx-dev libssl-dev libpng-dev postgresql"

# What each target's scripts add to those. CI installs them all in one go (install_everything).
ARM64_PACKAGES="g++-aarch64-linux-gnu qemu-user mmdebstrap"
WINDOWS_PACKAGES="g++-mingw-w64-x86-64-posix googletest wine wine64 unzip"
WEB_PACKAGES="emscripten python3 brotli chromium"
# Debian's emscripten is Python programs made for Debian's Python: run them on it rather than on a
# python3 found first on PATH (pyenv's shims, say, take a third of a second a call, and emcc is
# called hundreds of times a build).
if [ -z "${EMSDK_PYTHON:-}" ] && [ -x /usr/bin/python3 ]; then
    export EMSDK_PYTHON=/usr/bin/python3
fi
# npm comes with some Node.js builds (which conflict with Debian's npm package): only where missing.
command -v npm >/dev/null 2>&1 || WEB_PACKAGES="$WEB_PACKAGES npm"
PACKAGE_TEST_PACKAGES="lintian desktop-file-utils appstream dpkg-dev fakeroot curl
  nginx-light openssl systemd"
SCORES_TEST_PACKAGES="wrk"

# Installs those of the given Debian packages that are not installed yet.
install_packages() {
    missing=""
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing="$missing $package"
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    # Another apt run (an unattended upgrade, say) may hold the lock for a while.
    $sudo apt-get -o DPkg::Lock::Timeout=900 update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -q \
        --no-install-recommends $missing
}

install_missing_packages() {
    # shellcheck disable=SC2086
    install_packages $PACKAGES
}

# Every package of every script: one package list update and one install instead of six.
install_everything() {
    # shellcheck disable=SC2086
    install_packages $PACKAGES $ARM64_PACKAGES $WINDOWS_PACKAGES $WEB_PACKAGES $PACKAGE_TEST_PACKAGES \
        $SCORES_TEST_PACKAGES
}

# The folder for work that later runs on this machine can reuse, named by a key (a checksum of
# everything the work depends on): ${XDG_CACHE_HOME:-~/.cache}/zandrel/NAME-KEY.
cache_folder() {
    echo "${XDG_CACHE_HOME:-$HOME/.cache}/zandrel/$1-$2"
}

# Runs a command on the native build folder, one script at a time (CI runs some side by side).
locked() {
    mkdir -p "$BUILD"
    flock "$BUILD/.lock" "$@"
}

# Configures the native build with the given CMake options.
configure() {
    locked cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

# Configures the native build with the given CMake options and builds all of it.
build() {
    configure "$@"
    locked cmake --build "$BUILD"
}

# The build-time programs (asset generator, resource embedder) of the native build, which cross
# builds run: they take -DZANDREL_HOST_TOOLS_DIR="$BUILD/tools".
build_host_tools() {
    configure >/dev/null
    locked cmake --build "$BUILD" --target zandrel-assets zandrel-embed
}

# Work that can go on beside a step that mostly waits (a real-window test, a browser test): a
# program run in the background at the lowest CPU priority, so that the waiting step keeps the
# machine's attention, its output kept in a log that is shown when it is waited for.
#   start_beside NAME PROGRAM...    starts it
#   wait_beside NAME                waits for it; shows its log; fails as it failed
start_beside() {
    name=$1
    shift
    mkdir -p "$BUILD"
    nice -n 19 "$@" >"$BUILD/beside-$name.log" 2>&1 &
    echo $! >"$BUILD/beside-$name.pid"
}
wait_beside() {
    status=0
    wait "$(cat "$BUILD/beside-$1.pid")" || status=$?
    cat "$BUILD/beside-$1.log"
    [ "$status" -eq 0 ] || { echo "FAIL: $1 (exit code $status)"; exit 1; }
}

# How long the calling script has run, for its progress lines.
SCRIPT_STARTED=$(date +%s)
elapsed() { echo "   ($(($(date +%s) - SCRIPT_STARTED)) s so far)"; }
