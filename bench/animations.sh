#!/usr/bin/env bash
# The command-line animations, timed on this machine in one run:
#  - a 100-frame 537-pixel render sequence against xplanet writing 100 orthographic 537-pixel
#    frames (the target: at least 5 times faster);
#  - the largest memory of a render sequence at 100 and at 2000 frames (the target: flat);
#  - ephem --frames 100000 --json (the target: under 2 s).
# Usage: bench/animations.sh [BUILD_DIR] (a Release build is best; default build-rel).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$racine/build-rel}
cli=$build/app/kalven-cli
[ -x "$cli" ] || { echo "kalven-cli introuvable dans $build/app" >&2; exit 2; }
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT

# Seconds and largest resident set (KB) of a command, from /usr/bin/time -v.
mesurer() {
    local nom=$1
    shift
    /usr/bin/time -v "$@" >/dev/null 2>"$travail/temps"
    local s rss
    s=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$travail/temps")
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$travail/temps")
    printf '%-36s %10s  max RSS %8s KB\n' "$nom" "$s" "$rss"
}

situation=(--date 2026-06-21 --time 10:00 --dir "$racine/data")
if command -v xplanet >/dev/null; then
    mkdir -p "$travail/x"
    mesurer "xplanet 100 images 537 px" xplanet -num_times 100 -wait 0 -timewarp 86400 \
        -projection orthographic -geometry 537x537 -output "$travail/x/f.png"
fi
for n in 100 2000; do
    mkdir -p "$travail/k$n"
    mesurer "kalven-cli render $n images 537 px" "$cli" render --frames "$n" --step 24 \
        "${situation[@]}" --quiet --out "$travail/k$n/f-%04d.png"
    rm -rf "$travail/k$n"
done
mesurer "kalven-cli ephem 100000 images json" "$cli" ephem --frames 100000 --step 1 --json \
    "${situation[@]:0:4}" --quiet
mesurer "kalven-cli ephem 100000 images texte" "$cli" ephem --frames 100000 --step 1 \
    "${situation[@]:0:4}" --quiet
