# Sourced by the scripts: installs the Debian packages the build needs when any is missing, and
# builds targets in the one Release folder that play, sim and bench share.
SPADES_PACKAGES="build-essential cmake nlohmann-json3-dev libcli11-dev libspdlog-dev libsqlite3-dev libcpp-httplib-dev libsodium-dev libpqxx-dev libgtest-dev libbenchmark-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core"

spades_install_deps() {
    local missing=()
    for p in $SPADES_PACKAGES "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

spades_jobs() { nproc 2>/dev/null || echo 2; }

# spades_build TARGET...: configures build/release once, then rebuilds only what changed. The
# progress goes to stderr, so a program's own output stays clean.
spades_build() {
    local build="$root/build/release"
    echo "Building $* in build/release (only what changed)..." >&2
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DSPADES_TESTS=OFF \
            -DSPADES_BENCH=ON >&2
    fi
    cmake --build "$build" -j "$(spades_jobs)" --target "$@" >&2
}
