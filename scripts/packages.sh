# Sourced by the scripts: installs the Debian packages the build, the tests and the demo need.
# qt6-charts-dev: the uncertainty charts; its CMake files need libqt6opengl6-dev, which Debian 12
# does not pull in. unzip: the stored-output test reads the report's document text.
QUILLON_PACKAGES=(build-essential cmake ninja-build pkg-config ccache qt6-base-dev
  libqt6sql6-sqlite libsqlite3-dev libzip-dev zlib1g-dev libpugixml-dev fonts-liberation2 xvfb xauth sqlite3
  qt6-svg-dev qt6-charts-dev
  libqt6opengl6-dev desktop-file-utils appstream lintian
  clang libclang-rt-dev python3 python3-numpy
  scram libreoffice-writer-nogui
  postgresql libqt6sql6-psql libpq-dev unzip)

ensure_packages() {
  local missing=()
  for p in "${QUILLON_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]} (run as root to install them)" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
}
