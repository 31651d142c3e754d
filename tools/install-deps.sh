#!/usr/bin/env bash
# Installs the Debian packages the program, its tests, its benchmarks and
# the checks of .ci/run need (Python runs tools/planted-faults' text work),
# and only those that are missing. Given package names, installs those
# instead (fuzz.sh asks so for its compiler).
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev libxcb1-dev
  libsqlite3-dev libsqlitecpp-dev
  libenchant-2-dev hunspell-en-us
  libgtest-dev libbenchmark-dev
  fonts-dejavu-core fonts-comic-neue fonts-urw-base35 tex-gyre
  xdg-utils xvfb openbox locales
  clang-format clang-tidy valgrind python3
)
if [ $# -gt 0 ]; then packages=("$@"); fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
