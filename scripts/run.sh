#!/usr/bin/env bash
# Sets up the machine, builds Kalven and starts it.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
cd "$racine"
bash scripts/setup.sh
bash scripts/build.sh build -DKALVEN_BENCH=OFF
# The program opens its files by bare name in its working directory, the same one the
# installed launcher uses; the data files are copied there once, the user's own kept.
travail=${KALVEN_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/kalven}
mkdir -p "$travail"
for f in USA01 locat; do [ -e "$travail/$f" ] || cp "data/$f" "$travail/$f"; done
cd "$travail"
exec "$racine/build/app/kalven" "$@"
