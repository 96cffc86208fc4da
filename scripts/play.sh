#!/usr/bin/env bash
# Builds the game optimised with debug information (RelWithDebInfo) and starts it in the
# data/ folder (git-ignored; created when missing), where its content, settings and error
# log live. Runs in a window when a display is present, headless otherwise.
#   scripts/play.sh [--headless] [arguments for the game]
# --headless runs without a window; the ZEZOV_* variables of the README apply as usual.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--headless" ]; then
  export ZEZOV_VIDEO=headless
  shift
fi
bash "$root/scripts/install-packages.sh" build-essential cmake ninja-build pkg-config libsdl2-dev
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$root/build-play" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DZEZOV_TESTS=OFF -DZEZOV_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$root/build-play" --target zezov ${ZEZOV_JOBS:+-j "$ZEZOV_JOBS"}
mkdir -p "$root/data"
cd "$root/data"
exec "$root/build-play/platform/zezov" "$@"
