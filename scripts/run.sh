#!/usr/bin/env bash
# Sets up the machine, builds Kalven and starts it.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
cd "$racine"
bash scripts/setup.sh
bash scripts/build.sh build -DKALVEN_BENCH=OFF
if [ -x build/app/kalven ]; then
    # The program opens its files by bare name in its working directory.
    travail=${KALVEN_DIR:-$HOME/kalven}
    mkdir -p "$travail"
    for f in USA01 locat; do [ -e "$travail/$f" ] || cp "data/$f" "$travail/$f"; done
    cd "$travail"
    exec "$racine/build/app/kalven" "$@"
else
    exec build/app/kalven-cli ephem "$@"
fi
