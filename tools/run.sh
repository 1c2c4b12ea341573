#!/usr/bin/env bash
# Builds veltrun optimised and starts it in the current directory (where it
# looks for veltrun.ini and its book files); arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DVELTRUN_WERROR=ON >/dev/null
cmake --build "$root/build/release" --target veltrun -j"$(nproc)" >/dev/null
exec "$root/build/release/veltrun" "$@"
