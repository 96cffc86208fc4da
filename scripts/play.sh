#!/usr/bin/env bash
# Builds the game in release mode and starts it. Runs in a window when a display is
# present, headless otherwise. Extra arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-packages.sh" build-essential cmake ninja-build pkg-config libsdl2-dev
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DZEZOV_TESTS=OFF -DZEZOV_BENCH=OFF >/dev/null
cmake --build "$root/build-release" --target zezov
cd "$root/data" 2>/dev/null || cd "$root"
exec "$root/build-release/platform/zezov" "$@"
