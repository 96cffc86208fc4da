#!/usr/bin/env bash
# Usage: bash scripts/test.sh
#        bash scripts/test.sh --help     (or -h: prints this and ends; installs and builds nothing)
#
# Installs the packages it needs, checks that cmake/ZezovUnityGroups.cmake is what
# scripts/unity-groups.py writes, then builds and runs every test:
#   1. the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer (GCC, Debug),
#      except those labelled "long" (they run the program for thousands of frames);
#   2. the unit tests again optimised without sanitizers (GCC, Release), so that faults only
#      the optimiser shows are caught, then the "long" ones (ctest -L long), and each
#      benchmark once, from the same build;
#   3. each fuzz target for a short while (clang), several side by side, then the crafted
#      files (zezov_crafted_levels of the optimised build) each through the fuzz target of
#      its kind, its processor time held against a plain file's of the same kind.
# Each configuration is compiled once, through ccache (its cache stays outside the clone and is
# shared by every clone on the machine). Everything written at run time goes to the git-ignored
# build folders and to a temporary folder that is removed at the end; a run that leaves the
# tree changed, or folders behind in the temporary folder, fails.
# Each stage prints its time, and the run ends with a table of them. The last line is
# "N passed, M failed": test cases of both builds (a test program that dies counts as one
# failure), fuzz targets and benchmarks; a build or a check that fails counts as one failure.
# The exit code is 0 exactly when M is 0.
#
# Variables: ZEZOV_JOBS caps the parallel jobs (default: all cores); ZEZOV_FUZZ_SECONDS sets
# each fuzz target's time (default 15); TMPDIR is where the run's temporary folder goes;
# CCACHE_DIR and CCACHE_MAXSIZE place and size the compiler cache (scripts/compiler-cache.sh);
# ZEZOV_UNITY_CACHE holds the unity groups script's parse cache.
# It takes no other argument: any other word is refused in one line, changing nothing.
set -uo pipefail
# The opening comment is the help; a word the script does not take changes nothing.
for argument in "$@"; do
  case "$argument" in
    --help | -h) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
  esac
done
if [ $# -gt 0 ]; then
  echo "test.sh: \"$1\" is not an option it takes (it takes none); bash scripts/test.sh --help" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ZEZOV_JOBS:-$(nproc)}
fuzz_seconds=${ZEZOV_FUZZ_SECONDS:-15}
passed=0
failed=0
skipped=0
started=$SECONDS

# Temporary files of the run, in one folder removed at the end whatever happens.
run_tmp=$(mktemp -d "${TMPDIR:-/tmp}/zezov-run-XXXXXX")
trap 'rm -rf "$run_tmp"' EXIT

fail() {
  echo "FAILED: $*"
  failed=$((failed + 1))
}

# Stages and their times, for the table at the end.
stage_name=""
stage_started=0
stage_times=()
stage() {
  end_stage
  stage_name=$1
  stage_started=$SECONDS
  echo "== $1"
}
end_stage() {
  [ -n "$stage_name" ] || return 0
  local took=$((SECONDS - stage_started))
  echo "   ($stage_name: $((took / 60)) min $((took % 60)) s)"
  stage_times+=("$(printf '%5d s  %s' "$took" "$stage_name")")
  stage_name=""
}

finish() {
  end_stage
  if [ -s "$run_tmp/leftovers" ]; then
    while read -r line; do
      fail "$line"
    done <"$run_tmp/leftovers"
  fi
  echo "== stage times"
  printf '%s\n' "${stage_times[@]}"
  echo "== done in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s"
  [ "$skipped" -eq 0 ] || echo "$skipped test cases skipped themselves (not counted below)"
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}

# The state of the tree as git sees it, build folders aside (they are the run's own output).
tree_state() {
  git -C "$root" status --porcelain --ignored 2>/dev/null | grep -v -E '^!! build[^/]*/$'
}
in_git=0
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  in_git=1
  tree_before=$(tree_state)
fi

# Runs a command with TMPDIR set to a fresh folder of the run, and returns its exit code.
# Anything named zezov-* left in that folder afterwards is noted (also from background jobs)
# and counted as a failure at the end.
with_private_tmp() {
  local what=$1
  shift
  local tmp
  tmp=$(mktemp -d "$run_tmp/tmp-XXXXXX")
  TMPDIR=$tmp "$@"
  local rc=$?
  local left
  left=$(cd "$tmp" && ls -d zezov-* 2>/dev/null)
  if [ -n "$left" ]; then
    echo "$what left in the temporary folder: $(echo $left)" >>"$run_tmp/leftovers"
  fi
  rm -rf "$tmp"
  return $rc
}

stage "installing the packages"
bash "$root/scripts/install-packages.sh" build-essential cmake ninja-build pkg-config clang \
     libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev \
     libfreetype-dev fonts-dejavu-core espeak-ng libespeak-ng-dev libpng-dev ccache mold python3 \
     python3-clang-14 \
  || { fail "installing the packages"; finish; }

# shellcheck source=scripts/compiler-cache.sh
source "$root/scripts/compiler-cache.sh"
[ ${#launcher[@]} -eq 0 ] || ccache --zero-stats >/dev/null

# The unity build's batches follow cmake/ZezovUnityGroups.cmake; a file that the sources have
# outgrown could let one source's declarations or macros change what another's code means.
# The script parses the sources that changed since its cache (beside the compiler cache) saw
# them.
stage "the unity groups file is up to date"
# A parser that dies could leave the parse pool waiting for ever: the check has a ceiling far
# above its time from an empty cache.
with_private_tmp "the unity groups check" timeout 2400 python3 "$root/scripts/unity-groups.py" \
    --check --jobs "$jobs" \
  || fail "the unity groups check (above); when it says the file is out of date, run" \
          "python3 scripts/unity-groups.py and commit cmake/ZezovUnityGroups.cmake"

# configure_and_build <folder> <what> <cmake options...>
configure_and_build() {
  local dir=$1 what=$2
  shift 2
  stage "building $what"
  cmake -S "$root" -B "$root/$dir" -G Ninja "${launcher[@]}" "$@" >"$run_tmp/$dir.configure.log" 2>&1 \
    || { cat "$run_tmp/$dir.configure.log"; fail "configuring $what"; return 1; }
  cmake --build "$root/$dir" -j "$jobs" >"$run_tmp/$dir.build.log" 2>&1 \
    || { grep -v '^\[' "$run_tmp/$dir.build.log" | head -n 200; fail "building $what"; return 1; }
  if [ ${#launcher[@]} -gt 0 ]; then
    echo "   compiler cache: $(ccache --print-stats | awk -F'\t' '
      $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits += $2 }
      $1 == "cache_miss" { misses += $2 }
      END { printf "%d hits, %d misses", hits, misses }')"
    ccache --zero-stats >/dev/null
  fi
}

# Runs the unit tests of a build (further ctest options select them, e.g. -LE long) and adds
# their counts to the totals. Each CTest test is a suite or a long run; the test programs
# leave a tally of their cases (see tests/support/TestMain.cpp), so the totals count cases.
run_unit_tests() {
  local dir=$1 what=$2 log_name=$3
  shift 3
  stage "$what"
  local log="$run_tmp/$dir.$log_name.log" tally="$run_tmp/$dir.$log_name.tally"
  mkdir -p "$tally"
  ZEZOV_TEST_TALLY=$tally with_private_tmp "$what" ctest --test-dir "$root/$dir" -j "$jobs" \
    --output-on-failure --timeout 300 "$@" >"$log" 2>&1
  local summary
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$summary" ] && grep -q '^No tests were found' "$log"; then
    echo "   $what: none"
    return
  fi
  if [ -z "$summary" ]; then
    tail -n 100 "$log"
    fail "$what: ctest gave no summary"
    return
  fi
  # Cases that ran, from the tallies.
  local counts
  counts=$(cat "$tally"/*.tally 2>/dev/null | awk '{ p += $2; f += $3; s += $4 }
                                                    END { printf "%d %d %d", p, f, s }')
  local good bad lost
  read -r good bad lost <<<"$counts"
  # A failed test without a tally of failed cases died (a crash, a sanitizer's report at exit,
  # a time-out) or was not a test program: one failure each.
  local dead=0 name file
  while read -r name; do
    file="$tally/${name//\//_}.tally"
    if [ ! -s "$file" ] || [ "$(awk '{ print $3 }' "$file")" = "0" ]; then
      dead=$((dead + 1))
    fi
  done < <(sed -n '/The following tests FAILED:/,$p' "$log" |
           sed -n -E 's/^[[:space:]]*[0-9]+ - (.*) \((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception|Child aborted|Not Run|Exit code.*)\).*$/\1/p')
  if [ "$bad" -gt 0 ] || [ "$dead" -gt 0 ]; then
    sed -n '/tests passed,/,$p' "$log"
    grep -E '^\[  FAILED  \]' "$log" | sort -u | head -n 50
    grep -B 2 -A 40 -E 'Failure|ERROR|runtime error' "$log" | head -n 300
  fi
  echo "   $what: $good passed, $((bad + dead)) failed, $lost skipped" \
       "($(echo "$summary" | sed -E 's/.* out of ([0-9]+).*/\1/') test programs' runs)"
  passed=$((passed + good))
  failed=$((failed + bad + dead))
  skipped=$((skipped + lost))
}

if configure_and_build build-asan "the sanitizer build" -DCMAKE_BUILD_TYPE=Debug \
     -DZEZOV_SANITIZE=ON -DZEZOV_TESTS=ON -DZEZOV_BENCH=OFF; then
  run_unit_tests build-asan "unit tests under ASan + UBSan" unit -LE long
fi

if configure_and_build build-release "the optimised build" -DCMAKE_BUILD_TYPE=Release \
     -DZEZOV_SANITIZE=OFF -DZEZOV_TESTS=ON -DZEZOV_BENCH=ON; then
  run_unit_tests build-release "optimised unit tests" unit -LE long
  # Each long test brings its own time limit (its TIMEOUT property outranks --timeout).
  run_unit_tests build-release "long runs, optimised" long -L long
  stage "benchmarks, once each"
  for bench in "$root"/build-release/bench/bench_*; do
    [ -x "$bench" ] || continue
    name=$(basename "$bench")
    if (cd "$run_tmp" && with_private_tmp "$name" "$bench" --benchmark_min_time=0.01 \
          >"$run_tmp/$name.log" 2>&1); then
      passed=$((passed + 1))
    else
      tail -n 40 "$run_tmp/$name.log"
      fail "$name"
    fi
  done
fi

if CC=clang CXX=clang++ configure_and_build build-fuzz "the fuzz targets" \
     -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEZOV_FUZZ=ON; then
  stage "fuzz targets (${fuzz_seconds} s each, $jobs side by side)"
  # The readers of the files a level load reads must never hang on a small input. The limit
  # catches a hang, not a slow input: an input runs in well under a second, and the limit
  # leaves a loaded machine room for many times that (libFuzzer's own default is 20 minutes,
  # past the run's budget). What a crafted input costs is held by counted work in the crafted
  # stage and the benchmarks.
  slow_input_fails=(fuzz_level_file fuzz_geometry_file fuzz_collision_mesh fuzz_vis_world
    fuzz_shader_script fuzz_evaluator_file fuzz_dispatch_script fuzz_boned_model_script
    fuzz_boned_model_file fuzz_anim_config fuzz_anim_file fuzz_sema_file fuzz_sphere_file
    fuzz_particle_script fuzz_brush_render_types fuzz_brush_collision_types fuzz_tokeniser
    fuzz_wav_reader fuzz_audio_script fuzz_image_bmp fuzz_image_pcx fuzz_image_tga
    fuzz_image_tim fuzz_image_tim2 fuzz_texture_archive fuzz_venue_particles)
  # Each target runs in a scratch folder of its own (it may write an error log there); its
  # corpus grows in the build folder; crash inputs go there too.
  fuzz_one() {
    local fuzzer=$1 name limits=()
    name=$(basename "$fuzzer")
    [[ " ${slow_input_fails[*]} " == *" $name "* ]] && limits=(-timeout=20)
    local corpus="$root/build-fuzz/corpus/$name" scratch="$run_tmp/$name"
    mkdir -p "$corpus" "$scratch"
    (cd "$scratch" && with_private_tmp "$name" "$fuzzer" -max_total_time="$fuzz_seconds" \
        -rss_limit_mb=2048 -print_final_stats=0 -artifact_prefix="$root/build-fuzz/$name-" \
        "${limits[@]}" "$corpus" >"$run_tmp/$name.log" 2>&1)
    echo $? >"$run_tmp/$name.rc"
  }
  for fuzzer in "$root"/build-fuzz/tests/fuzz/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
      wait -n
    done
    fuzz_one "$fuzzer" &
  done
  wait
  for fuzzer in "$root"/build-fuzz/tests/fuzz/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    if [ "$(cat "$run_tmp/$name.rc" 2>/dev/null)" = "0" ]; then
      passed=$((passed + 1))
    else
      tail -n 60 "$run_tmp/$name.log"
      fail "$name"
    fi
  done

  # The crafted files ask a reader for the most its bounds allow, record by record and as a
  # whole venue, and the scripts for the most one read or one shader may cost
  # (tools/CraftedLevels.h). Each goes through the fuzz target of its kind (by its extension)
  # right after the plain file of that kind, and what is held is the processor time of the
  # two runs (the target's start included in both): the crafted file's may be at most
  # crafted_ratio times the plain file's. Another program busy on the machine slows both runs
  # alike, and the processor time leaves out the time spent waiting for a processor; no
  # wall-clock limit is set. libFuzzer's -timeout only catches a hang, with room for a loaded
  # machine. One pass or failure per file, each printed with its two times; the crafted files'
  # own figures are measured by bench_crafted_venues and bench_crafted_scripts.
  stage "crafted files through their fuzz targets"
  crafted_ratio=40
  hang_seconds=300
  writer="$root/build-release/tools/content/zezov_crafted_levels"
  crafted="$run_tmp/crafted"
  mkdir -p "$crafted/files" "$crafted/plain" "$crafted/scratch"
  # cpu_ms <log> <command...>: runs the command with its output to the log, prints the
  # processor time it took in milliseconds (user and system, its children's included) and
  # returns its exit code.
  cpu_ms() {
    local log=$1 times rc TIMEFORMAT='%3U %3S'
    shift
    times=$( { time "$@" >"$log" 2>&1; } 2>&1 )
    rc=$?
    awk '{ printf "%d\n", ($1 + $2) * 1000 }' <<<"$times"
    return $rc
  }
  # fuzz_file <fuzzer> <file> <log>: one file through its fuzz target, in the scratch folder,
  # with the graphics device's tile workers off (a spinning worker's time is not the file's).
  fuzz_file() {
    (cd "$crafted/scratch" && ZEZOV_GPU_WORKERS=0 with_private_tmp "crafted $(basename "$2")" \
        "$1" -timeout="$hang_seconds" -rss_limit_mb=2048 "$2")
  }
  if [ ! -x "$writer" ]; then
    fail "the crafted files: zezov_crafted_levels was not built"
  elif ! "$writer" "$crafted/files" "$crafted/plain" >"$crafted/writer.log" 2>&1; then
    cat "$crafted/writer.log"
    fail "writing the crafted files"
  else
    for file in "$crafted"/files/*; do
      name=$(basename "$file")
      case "$name" in
        *.level) target=fuzz_level_file ;;
        *.evaluator) target=fuzz_evaluator_file ;;
        *.anim) target=fuzz_anim_file ;;
        *.ini) target=fuzz_game_ini ;;
        *.script) target=fuzz_tokeniser ;;
        *.console) target=fuzz_console_commands ;;
        *.shader) target=fuzz_shader_script ;;
        *.ps) target=fuzz_venue_particles ;;
        *) fail "crafted file $name: no fuzz target reads its kind"; continue ;;
      esac
      fuzzer="$root/build-fuzz/tests/fuzz/$target"
      plain="$crafted/plain/plain.${name##*.}"
      if [ ! -x "$fuzzer" ]; then
        fail "crafted file $name: $target was not built"
        continue
      elif [ ! -f "$plain" ]; then
        fail "crafted file $name: no plain file of its kind to hold it against"
        continue
      fi
      if ! plain_ms=$(cpu_ms "$crafted/$name.plain.log" fuzz_file "$fuzzer" "$plain"); then
        tail -n 40 "$crafted/$name.plain.log"
        fail "crafted file $name: the plain file $(basename "$plain") fails $target"
        continue
      fi
      crafted_ms=$(cpu_ms "$crafted/$name.log" fuzz_file "$fuzzer" "$file")
      rc=$?
      echo "$name through $target: $crafted_ms ms of processor time, the plain file $plain_ms ms"
      if [ "$rc" -ne 0 ]; then
        tail -n 40 "$crafted/$name.log"
        fail "crafted file $name"
      elif [ "$crafted_ms" -gt $((crafted_ratio * (plain_ms > 0 ? plain_ms : 1))) ]; then
        fail "crafted file $name took $crafted_ms ms of processor time, over $crafted_ratio" \
             "times the plain file's $plain_ms ms"
      else
        passed=$((passed + 1))
      fi
    done
  fi
fi

if [ "$in_git" -eq 1 ]; then
  stage "the tree is left as it was found"
  tree_after=$(tree_state)
  if [ "$tree_after" != "$tree_before" ]; then
    diff <(echo "$tree_before") <(echo "$tree_after")
    fail "the run changed the tree"
  fi
fi
finish
