#!/usr/bin/env bash
# Builds and runs every test: the unit tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, each fuzz target for a short while, and each benchmark once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# ZEZOV_JOBS caps the parallel jobs on a shared machine.
jobs=${ZEZOV_JOBS:-$(nproc)}
bash "$root/scripts/install-packages.sh" build-essential cmake ninja-build pkg-config clang \
     libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev xvfb xauth

echo "== unit tests (ASan + UBSan)"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEZOV_SANITIZE=ON \
      -DZEZOV_BENCH=OFF >/dev/null
cmake --build "$root/build-asan" -j "$jobs"
ctest --test-dir "$root/build-asan" -j "$jobs" --output-on-failure --timeout 300

echo "== fuzz targets"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DZEZOV_FUZZ=ON >/dev/null
cmake --build "$root/build-fuzz" -j "$jobs"
seconds=${ZEZOV_FUZZ_SECONDS:-15}
for fuzzer in "$root"/build-fuzz/tests/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  corpus="$root/build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  echo "-- $name (${seconds}s)"
  (cd "$root/build-fuzz" && "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 \
      -print_final_stats=0 "$corpus" 2>"$root/build-fuzz/$name.log") \
    || { tail -n 60 "$root/build-fuzz/$name.log"; exit 1; }
done

echo "== benchmarks (one short pass each)"
cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEZOV_TESTS=OFF >/dev/null
cmake --build "$root/build-bench" -j "$jobs"
for bench in "$root"/build-bench/bench/bench_*; do
  [ -x "$bench" ] || continue
  "$bench" --benchmark_min_time=0.01 >/dev/null
done
echo "All tests passed."
