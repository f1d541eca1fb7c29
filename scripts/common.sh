# Shared by the scripts: install what a fresh Debian 12 machine lacks, then configure and build.
# Sourced, not run.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${ZANDREL_BUILD_DIR:-$ROOT/build}

PACKAGES="g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev zlib1g-dev
  libcurl4-openssl-dev
  libcairo2-dev libimagequant-dev fonts-liberation2 fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xdotool imagemagick openbox
  libboost-dev libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libpqxx-dev libssl-dev postgresql"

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

# The folder for work that later runs on this machine can reuse, named by a key (a checksum of
# everything the work depends on): ${XDG_CACHE_HOME:-~/.cache}/zandrel/NAME-KEY.
cache_folder() {
    echo "${XDG_CACHE_HOME:-$HOME/.cache}/zandrel/$1-$2"
}

build() {
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$BUILD"
}

# The build-time programs (asset generator, resource embedder) of the native build, which cross
# builds run: they take -DZANDREL_HOST_TOOLS_DIR="$BUILD/tools".
build_host_tools() {
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$BUILD" --target zandrel-assets zandrel-embed
}

# How long the calling script has run, for its progress lines.
SCRIPT_STARTED=$(date +%s)
elapsed() { echo "   ($(($(date +%s) - SCRIPT_STARTED)) s so far)"; }
