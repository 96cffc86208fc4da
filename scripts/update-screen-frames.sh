#!/usr/bin/env bash
# Usage: bash scripts/update-screen-frames.sh
#        bash scripts/update-screen-frames.sh --help   (or -h: prints this and ends, changing nothing)
#
# Writes the screen tour's reference frames (tests/tools/content/ScreenTourFrames.txt) anew from
# a run of the tour: builds what the tour needs in the optimised build (build-release/,
# configured as scripts/test.sh configures it), runs the tour's long runs and the party runs
# (which hold each party game's end) with ZEZOV_UPDATE_FRAMES=1, and shows how the list changed. Each frame that differs from the list
# as it was is written beside its reference, as a PNG to look at, into
# build-release/screen-frames/changed/<run>/. A run that stops early leaves its section as it
# was. The exit code is ctest's.
# Variables: ZEZOV_JOBS caps the parallel jobs (default: all cores); CCACHE_DIR and
# CCACHE_MAXSIZE place and size the compiler cache (scripts/compiler-cache.sh).
# It takes no other argument: any other word is refused in one line, changing nothing.
set -uo pipefail
for argument in "$@"; do
  case "$argument" in
    --help | -h) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
  esac
done
if [ $# -gt 0 ]; then
  echo "update-screen-frames.sh: \"$1\" is not an option it takes (it takes none);" \
       "bash scripts/update-screen-frames.sh --help" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ZEZOV_JOBS:-$(nproc)}
build=$root/build-release
list=tests/tools/content/ScreenTourFrames.txt

# shellcheck source=scripts/compiler-cache.sh
source "$root/scripts/compiler-cache.sh"
cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DZEZOV_SANITIZE=OFF -DZEZOV_TESTS=ON -DZEZOV_BENCH=ON >/dev/null || exit 1
cmake --build "$build" -j "$jobs" --target test_tools_content zezov zezov_content || exit 1

ZEZOV_UPDATE_FRAMES=1 ctest --test-dir "$build" -R '^tools/content/Content(ScreenTour|PartyRun)\.' \
  -j "$jobs" --output-on-failure --no-tests=error
status=$?

echo "== $list"
git -C "$root" status --short -- "$list"
git -C "$root" diff --stat -- "$list"
changed=$build/screen-frames/changed
for run in "$changed"/*/; do
  [ -d "$run" ] || continue
  echo "$(find "$run" -name '*.png' | wc -l) frames changed or new in $(basename "$run"): $run"
done
[ "$status" -eq 0 ] || echo "the tour failed (above): a run that stopped early left its section as it was"
exit "$status"
