# Sourced by the scripts that build: every clone on the machine shares one compiler cache
# (paths below the clone are hashed relative to it, and the folder a compile runs in is left
# out of the hash). Sets `launcher` to the cmake options that compile through ccache (empty
# without ccache). Needs `root`, the clone's folder.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}
  export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
  # Three configurations of the whole project, and the other clones' changes beside them.
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
