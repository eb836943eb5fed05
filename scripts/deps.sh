# Sourced by the scripts: installs the Debian packages the build needs when any is missing.
SPADES_PACKAGES="build-essential cmake nlohmann-json3-dev libcli11-dev libspdlog-dev libgtest-dev libbenchmark-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core"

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
