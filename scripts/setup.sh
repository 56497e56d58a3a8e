#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need. Does nothing
# when they are all present already.
set -euo pipefail

PKGS=(
  build-essential cmake pkg-config ninja-build ccache
  juce-modules-source nlohmann-json3-dev libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev libxtst-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libxcomposite-dev
  libfreetype-dev libfontconfig1-dev libgl-dev libgl1-mesa-dev libglu1-mesa-dev
  libasound2-dev
  libflac-dev libvorbis-dev
  xvfb xauth imagemagick mesa-utils libgl1-mesa-dri
  fonts-roboto-unhinted fonts-dejavu-core
  # the user's manual: its remaking (groff, img2pdf) and the tests' check of it (pdfinfo)
  groff poppler-utils img2pdf
  # the test command's fuzzing run: clang with its libFuzzer and ASan runtimes
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
