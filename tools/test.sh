#!/usr/bin/env bash
# Builds all three programs with their tests twice, optimised and with
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test in both;
# then builds the fuzz targets with clang, which holds the engine to its
# warnings as well, and runs each for a few seconds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh" --tests
"$root/tools/install-peers.sh"
jobs=$(nproc)

# run_build DIR TARGET CMAKE-ARGS...
run_build() {
  local dir=$1 target=$2
  shift 2
  cmake -S "$root" -B "$dir" -DVELTRUN_WERROR=ON "$@"
  cmake --build "$dir" -j"$jobs" --target "$target"
  (cd "$dir" && ctest --output-on-failure -j"$jobs")
}

run_build "$root/build/release" all -DCMAKE_BUILD_TYPE=Release -DVELTRUN_TESTS=ON
# Both check the preconditions that functions state, whatever an earlier
# configure of their directory chose.
run_build "$root/build/sanitize" all -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRUN_SANITIZE=ON -DVELTRUN_TESTS=ON \
  -DVELTRUN_ASSERT=ON
run_build "$root/build/fuzz" fuzz-targets -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVELTRUN_FUZZ=ON -DVELTRUN_TESTS=OFF -DVELTRUN_ASSERT=ON
echo "All tests passed in all builds."
