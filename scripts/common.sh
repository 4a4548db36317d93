# Shared by the scripts in this folder. Source it; it sets $root.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# install_packages PURPOSE...: installs what packages.txt lists for them and the machine lacks.
install_packages() {
  if ! command -v dpkg-query >/dev/null; then
    echo "Not a Debian system: see scripts/packages.txt for what has to be installed." >&2
    return
  fi

  local purpose package missing=()
  for purpose in "$@"; do
    for package in $(sed -n "s/^$purpose  *//p" "$root/scripts/packages.txt"); do
      [[ $(dpkg-query -W -f '${Status}' "$package" 2>/dev/null) == *"ok installed"* ]] ||
        missing+=("$package")
    done
  done
  ((${#missing[@]})) || return 0

  local as_root=()
  ((EUID == 0)) || as_root=(sudo)
  echo "Installing ${missing[*]}" >&2
  "${as_root[@]}" apt-get update -qq >&2
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# build PRESET [TARGET...]: configures and builds, reporting on standard error.
build() {
  local preset=$1
  shift
  cmake -S "$root" --preset "$preset" --log-level=WARNING >/dev/null
  cmake --build "$root/build/$preset" ${1:+--target} "$@" >&2
}
