#!/usr/bin/env bash
# Installs, with apt-get, whatever Kalven needs to build, test and run that is not there yet.
set -euo pipefail
paquets=(
    # build and tests
    build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev libgtest-dev
    libgmock-dev libbenchmark-dev
    # the pictures' encoder
    libpng-dev
    # the precise engine
    liberfa-dev
    # the world's cities and their time zones
    libtimezonemap-data tzdata
    # the pictures of the Earth by day and by night ("Relief")
    xplanet-images
    # fonts, and the real-window tests
    fonts-dejavu-core fonts-dejavu-extra fontconfig xvfb xauth openbox xdotool x11-utils
    imagemagick
    # the Debian package and its checks
    dpkg-dev file help2man groff-base lintian appstream
    # the fuzzers
    clang libclang-rt-14-dev
)
manquants=()
for p in "${paquets[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep 'install ok installed' >/dev/null || manquants+=("$p")
done
if [ ${#manquants[@]} -gt 0 ]; then
    echo "Installation : ${manquants[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${manquants[@]}"
fi
