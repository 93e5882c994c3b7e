# Shared by scripts/run and scripts/test: installs the Debian packages named in $@ that are
# missing, with apt-get when run as root, and otherwise says the one line to run.
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" \
            >/dev/null
    else
        echo "Missing packages. Run:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        return 1
    fi
}

BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-svg-dev qt6-base-dev-tools
                libgl-dev fonts-dejavu-core)
# Qt loads its Wayland plugin from this package when the desktop is a Wayland session.
BUILD_PACKAGES+=(qt6-wayland)
# lupdate and lrelease for the translations; Qt's own Portuguese for its standard buttons.
BUILD_PACKAGES+=(qt6-tools-dev qt6-l10n-tools qt6-translations-l10n)
# dtl, the header-only diff library of the line merge.
BUILD_PACKAGES+=(libdtl-dev)
# The format and static checks of scripts/test.
CHECK_PACKAGES=(clang-format-14 clang-tidy-14 git)
