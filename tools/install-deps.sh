#!/usr/bin/env bash
# Installs what building needs on a fresh Debian machine, and with --tests
# what the tests need besides; does nothing when it is all there already.
set -euo pipefail

# Building and running the engine: a compiler and CMake.
packages=(cmake g++ make)
if [ "${1:-}" = "--tests" ]; then
  # GoogleTest, Python for the protocol tests, and clang with its runtime
  # libraries (libFuzzer, the sanitizers) for the fuzz targets.
  packages+=(libgtest-dev python3 clang libclang-rt-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
