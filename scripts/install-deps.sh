#!/usr/bin/env bash
# Installs the Debian packages a build needs, when any is missing.
# Usage: scripts/install-deps.sh [native|window|web|browser]...
set -euo pipefail

pkgs=()
for group in "${@:-native}"; do
  case "$group" in
    native) pkgs+=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
                   nlohmann-json3-dev libstb-dev libgles-dev libegl-dev libopenal-dev libglfw3-dev
                   fonts-dejavu-core clang-14 libclang-rt-14-dev) ;;  # clang: the fuzzers (scripts/fuzz.sh)
    window) pkgs+=(libglfw3 xvfb) ;;
    web)    pkgs+=(emscripten nodejs python3) ;;
    browser) pkgs+=(chromium npm) ;;
    *) echo "install-deps: unknown group '$group'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${pkgs[@]}"; do
  # A node.js from elsewhere (e.g. NodeSource) brings its own npm and conflicts with Debian's.
  if [ "$p" = npm ] && command -v npm >/dev/null 2>&1; then continue; fi
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
