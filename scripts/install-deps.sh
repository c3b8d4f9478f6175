#!/usr/bin/env bash
# Installs every Debian package that building, testing (the web console's
# browser tests included), benchmarking, fuzzing, taking screenshots, building the user's guide and the manual pages, and
# building and checking the Debian package need.
# Quick no-op when everything is already present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libsqlite3-dev libqt6dbus6 libdbus-1-dev libgl-dev qt6-translations-l10n
  dbus-daemon dbus-bin
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  lua5.4 python3 tzdata
  xvfb xauth imagemagick fonts-dejavu-core fonts-noto-cjk
  weasyprint python3-markdown poppler-utils
  libsystemd-dev
  qt6-websockets-dev chromium chromium-driver python3-selenium
  mosquitto libmosquitto-dev openssl
  dpkg-dev file strace
  scdoc man-db groff-base lintian appstream
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo_cmd apt-get update -q
$sudo_cmd apt-get install -y -q --no-install-recommends "${missing[@]}"
