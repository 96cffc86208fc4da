#!/usr/bin/env bash
# Usage: bash bench/compare-anchor.sh
#        bash bench/compare-anchor.sh --help   (or -h: prints this and ends; builds and runs nothing)
#
# Measures the software graphics device side by side with Mesa's llvmpipe on the fill-rate
# anchor's workload (bench/AnchorWorkload.h) and prints a table of medians. Everything it runs
# is in the project: bench/anchor/llvmpipe_fill.cpp draws the workload through OpenGL on
# llvmpipe, bench_gpu_fillrate's anchor_* cases draw it on the device.
#
# Builds both (Release) in a temporary folder, then runs them, alternating, RUNS times (default
# 5) in each setting: one core (both pinned to the same processor, LP_NUM_THREADS=1; the device
# then starts no tile workers), four cores and all cores. The ratio is llvmpipe's time per
# frame over the device's (above 1: the device is faster). Nothing is left behind. It takes
# several minutes.
#
# Variables: RUNS (runs of each setting, default 5), SECONDS_PER_CASE (each case's time in a
# run, default 1), JOBS (build jobs, default 3), BENCH (a bench_gpu_fillrate built already:
# nothing of the project is built), CXX (the compiler of the llvmpipe side, default c++),
# TMPDIR (where the temporary folder goes), CCACHE_DIR and CCACHE_MAXSIZE (the compiler cache).
#   RUNS=3 SECONDS_PER_CASE=2 JOBS=2 bash bench/compare-anchor.sh
#   BENCH=build-release/bench/bench_gpu_fillrate bash bench/compare-anchor.sh
# Needs a C++ compiler, libegl-dev and libgl-dev (Mesa's llvmpipe at run time), cmake, ninja
# and Google Benchmark. It takes no other argument: any other word is refused in one line.
set -euo pipefail
for argument in "$@"; do
  case "$argument" in
    --help | -h) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
  esac
done
if [ $# -gt 0 ]; then
  echo "compare-anchor.sh: \"$1\" is not an option it takes (it takes none);" \
       "bash bench/compare-anchor.sh --help" >&2
  exit 2
fi

here="$(cd "$(dirname "$0")/.." && pwd)"
runs="${RUNS:-5}"
seconds="${SECONDS_PER_CASE:-1}"
jobs="${JOBS:-3}"

work="$(mktemp -d "${TMPDIR:-/tmp}/compare-anchor.XXXXXX")"
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

echo "building in $work ..." >&2
${CXX:-c++} -O2 -std=c++20 -Wall -Wextra -I"$here" -o "$work/llvmpipe_fill" \
    "$here/bench/anchor/llvmpipe_fill.cpp" -lEGL -lOpenGL -lm
bench="${BENCH:-}"
if [ -z "$bench" ]; then
    root=$here
    source "$here/scripts/compiler-cache.sh"
    cmake -S "$here" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEZOV_TESTS=OFF \
        -DZEZOV_BENCH=ON "${launcher[@]}" >"$work/cmake.log" 2>&1 || { cat "$work/cmake.log" >&2; exit 1; }
    cmake --build "$work/build" -j "$jobs" --target bench_gpu_fillrate >"$work/build.log" 2>&1 ||
        { tail -50 "$work/build.log" >&2; exit 1; }
    bench="$work/build/bench/bench_gpu_fillrate"
fi

processors=$(nproc)
core=$((processors - 1))   # one core, the same for both
four="0-$((processors < 4 ? processors - 1 : 3))"
all="0-$((processors - 1))"
settings=("1 core|$core|1" "4 cores|$four|4" "all cores|$all|default")
cases=(flat textured blend two_textures scene)

# One llvmpipe run: "case ms" lines. LP_NUM_THREADS is read when the driver loads.
runAnchor() { # cpus threads
    local threads=()
    [ "$2" = default ] || threads=(LP_NUM_THREADS="$2")
    (cd "$work" && env -u LP_NUM_THREADS "${threads[@]}" taskset -c "$1" ./llvmpipe_fill "$seconds") \
        >"$work/anchor.out" 2>&1 || { cat "$work/anchor.out" >&2; exit 1; }
    cat "$work/anchor.out"
}

# One device run: "case ms" lines.
runDevice() { # cpus
    # The anchor's own cases only (not the benchmark's variants of them).
    taskset -c "$1" "$bench" --benchmark_filter='^anchor_(flat|textured|blend|two_textures|scene)/' \
        --benchmark_min_time="$seconds" \
        --benchmark_format=csv 2>/dev/null |
        awk -F, '$1 ~ /^"anchor_/ { n = $1; gsub(/"|anchor_|\/process_time|\/real_time/, "", n); print n, $3; print n "_cpu", $4 }'
}

# Sessions other than this one with a thread on a processor now. With the kernel's session
# groups on (sched_autogroup_enabled), the processors are shared between busy sessions first:
# with N others busy, all threads of a run together get about processors / (N + 1) of them,
# however many there are, and a run on four cores cannot beat one on one core.
busySessions() {
    local mine
    mine=$(cut -d' ' -f1 /proc/self/autogroup 2>/dev/null || true)
    # One awk over every thread's stat: the state follows the name in parentheses.
    awk '{ line = $0; sub(/.*\) /, "", line); if (substr(line, 1, 1) == "R") { split(FILENAME, p, "/"); print p[3] } }' \
        /proc/[0-9]*/task/[0-9]*/stat 2>/dev/null | sort -u |
        while read -r pid; do cut -d' ' -f1 "/proc/$pid/autogroup" 2>/dev/null || true; done |
        sort -u | grep -vxF "${mine:-none}" | grep -c . || true
}

results="$work/results"
: >"$results"
sessions="$work/sessions"
: >"$sessions"
for run in $(seq 1 "$runs"); do
    for setting in "${settings[@]}"; do
        IFS='|' read -r label cpus threads <<<"$setting"
        busySessions >>"$sessions"
        echo "run $run/$runs, $label: llvmpipe, then the device" >&2
        runAnchor "$cpus" "$threads" | sed "s/^/$label|llvmpipe|/" >>"$results"
        runDevice "$cpus" | sed "s/^/$label|device|/" >>"$results"
    done
done

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
value() { grep -F "$1|$2|$3 " "$results" | awk '{ print $NF }' | median; }

echo
echo "Median ms per frame of $runs alternating runs ($(nproc) processors; load average $(cut -d' ' -f1-3 /proc/loadavg))."
if [ "$(cat /proc/sys/kernel/sched_autogroup_enabled 2>/dev/null)" = 1 ]; then
    echo "Other sessions busy before each setting (median, most): $(median <"$sessions"), $(sort -g "$sessions" | tail -1)."
fi
echo
printf '| case |'
for setting in "${settings[@]}"; do printf ' %s llvmpipe | device | ratio |' "${setting%%|*}"; done
printf '\n|---|'
for setting in "${settings[@]}"; do printf -- '---:|---:|---:|'; done
printf '\n'
for c in "${cases[@]}"; do
    printf '| anchor_%s |' "$c"
    for setting in "${settings[@]}"; do
        label="${setting%%|*}"
        l=$(value "$label" llvmpipe "$c")
        d=$(value "$label" device "$c")
        awk -v l="$l" -v d="$d" 'BEGIN { printf " %.2f | %.2f | %.2fx |", l, d, (d > 0 ? l / d : 0) }'
    done
    printf '\n'
done
one=$(value "1 core" device scene)
four=$(value "4 cores" device scene)
awk -v a="$one" -v b="$four" 'BEGIN { if (b > 0) printf "\nDevice scene, 4 cores against 1: %.2fx\n", a / b }'
# Processor time of all the device's threads per frame: what sharing costs, which the load of
# the machine hardly changes (unlike the time per frame).
for setting in "${settings[@]}"; do
    label="${setting%%|*}"
    printf 'Device scene processor time per frame, %s: %s ms\n' "$label" "$(value "$label" device scene_cpu)"
done
