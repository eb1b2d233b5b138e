#!/usr/bin/env bash
# Installs the Debian packages the game builds and runs with, when some are missing.
# Idempotent: with everything present it installs nothing and never touches apt.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libgl-dev libepoxy-dev libgl1-mesa-dri
  libbullet-dev librecast-dev nlohmann-json3-dev libglm-dev libstb-dev
  libfreetype-dev libfontconfig-dev fonts-wqy-microhei
  libcli11-dev libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth clang-format
)
# scripts/fuzz.sh asks for clang and its libFuzzer runtime too.
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "deps.sh: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
