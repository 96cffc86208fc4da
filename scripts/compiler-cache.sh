# Usage: source scripts/compiler-cache.sh   (from a script that builds, with `root` set)
#        bash scripts/compiler-cache.sh --help   (or -h: prints this and ends)
#
# Sourced by the scripts that build: every clone on the machine shares one compiler cache
# (paths below the clone are hashed relative to it, and the folder a compile runs in is left
# out of the hash). Sets `launcher` to the cmake options that compile through ccache (empty
# without ccache). Needs `root`, the clone's folder. Run alone it only says what it would set.
# Variables: CCACHE_DIR (default: ccache in $XDG_CACHE_HOME, else ~/.cache) and CCACHE_MAXSIZE
# (default 20G); it sets CCACHE_BASEDIR and CCACHE_NOHASHDIR.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  # Run, not sourced: nothing to set up for anyone; say so, or refuse a word it does not take.
  case "${1:-}" in
    --help | -h) sed -n '1,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
    "")
      echo "compiler-cache.sh is sourced by the scripts that build; run alone it sets nothing" \
           "(CCACHE_DIR would be ${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache})"
      exit 0
      ;;
    *)
      echo "compiler-cache.sh: \"$1\" is not an option it takes (only --help);" \
           "bash scripts/compiler-cache.sh --help" >&2
      exit 2
      ;;
  esac
fi
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}
  export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
  # Three configurations of the whole project, and the other clones' changes beside them.
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
