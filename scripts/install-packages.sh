#!/usr/bin/env bash
# Usage: bash scripts/install-packages.sh <package>...
#        bash scripts/install-packages.sh --help   (or -h: prints this and ends, installing nothing)
#
# Installs the named Debian packages that are missing, through apt-get (and sudo when not
# root), waiting up to ten minutes for a lock another apt job holds; silent when all are
# present. play.sh and test.sh call it with the packages they need.
# Variables: none of its own (apt-get runs with DEBIAN_FRONTEND=noninteractive).
# A word starting with "-" other than these is refused in one line, installing nothing.
set -euo pipefail
for argument in "$@"; do
  case "$argument" in
    --help | -h) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
  esac
done
for argument in "$@"; do
  case "$argument" in
    -*)
      echo "install-packages.sh: \"$argument\" is not an option it takes (only --help);" \
           "bash scripts/install-packages.sh --help" >&2
      exit 2
      ;;
  esac
done
missing=()
for pkg in "$@"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
echo "Installing ${missing[*]} ..."
export DEBIAN_FRONTEND=noninteractive
# A fresh machine often runs its own apt job first: wait for its lock instead of failing.
lock=(-o DPkg::Lock::Timeout=600)
$sudo apt-get "${lock[@]}" update -qq
$sudo apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
