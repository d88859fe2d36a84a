#!/usr/bin/env bash
# kalven-cli's pictures against xplanet's, whole processes, wall time, in one run:
#  - 2000 frames of 537 pixels on one core (taskset) against xplanet's 2000 orthographic frames
#    of the same size (the target: at most 0.06 times xplanet's time);
#  - one still picture against xplanet's single picture (the target: at most 0.25 times),
#    the median of several runs.
# Usage: bench/sortie.sh [KALVEN_CLI] (default build/app/kalven-cli; a Release build is best).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$racine/build/app/kalven-cli}
[ -x "$cli" ] || { echo "kalven-cli introuvable : $cli" >&2; exit 2; }
command -v xplanet >/dev/null || { echo "xplanet manquant (apt-get install xplanet)" >&2; exit 2; }
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
situation=(--date 2026-06-21 --time 10:00 --dir "$racine/data")

# Wall seconds of one run of a command.
secondes() {
    local debut fin
    debut=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    fin=$(date +%s.%N)
    echo "$fin - $debut" | bc -l
}
# The median of N runs.
mediane() {
    local n=$1
    shift
    for _ in $(seq "$n"); do secondes "$@"; done | sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'
}
rapport() { printf '%-44s %8.4f s\n' "$1" "$2"; }
ratio() { printf '%-44s %8.3f\n' "$1" "$(echo "$2 / $3" | bc -l)"; }

mkdir -p "$travail/x" "$travail/k"
x2000=$(secondes taskset -c 0 xplanet -num_times 2000 -wait 0 -timewarp 86400 \
    -projection orthographic -geometry 537x537 -output "$travail/x/f.png")
rm -rf "$travail/x"/*
k2000=$(secondes taskset -c 0 "$cli" render --frames 2000 --step 24 "${situation[@]}" --quiet \
    --out "$travail/k/f-%04d.png")
rm -rf "$travail/k"/*
rapport "xplanet 2000 images 537 px, un cœur" "$x2000"
rapport "kalven-cli render 2000 images, un cœur" "$k2000"
ratio "rapport 2000 images (but ≤ 0.06)" "$k2000" "$x2000"

x1=$(mediane 9 xplanet -num_times 1 -projection orthographic -geometry 537x537 \
    -output "$travail/x/une.png")
k1=$(mediane 21 "$cli" render "${situation[@]}" --out "$travail/k/une.png")
rapport "xplanet une image 537 px (médiane)" "$x1"
rapport "kalven-cli render une image (médiane)" "$k1"
ratio "rapport une image (but ≤ 0.25)" "$k1" "$x1"
