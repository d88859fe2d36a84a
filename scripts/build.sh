#!/usr/bin/env bash
# Configures and builds one tree: build.sh DIR [extra cmake arguments]
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
cmake -S "$racine" -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
