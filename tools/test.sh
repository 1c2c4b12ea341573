#!/usr/bin/env bash
# Builds all three programs with their tests twice, optimised and with
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test in both;
# then builds the fuzz targets with clang and runs each for a few seconds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
"$root/tools/install-peers.sh"
jobs=$(nproc)

run_build() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" -DVELTRUN_WERROR=ON -DVELTRUN_TESTS=ON "$@"
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest --output-on-failure -j"$jobs")
}

run_build "$root/build/release" -DCMAKE_BUILD_TYPE=Release
run_build "$root/build/sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRUN_SANITIZE=ON
# clang holds the engine to its warnings too; its tests are the g++ builds' job.
run_build "$root/build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVELTRUN_FUZZ=ON -DVELTRUN_TESTS=OFF
echo "All tests passed in all builds."
