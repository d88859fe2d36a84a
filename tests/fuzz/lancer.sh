#!/usr/bin/env bash
# Runs every fuzz target of a KALVEN_FUZZ build for a few seconds on its seed corpus (the files of
# corpus/ plus the sample files of data/); any crash, leak, undefined behaviour, broken property,
# hang or runaway memory fails the run and leaves the input under BUILD/trouvailles-fuzz/.
# Usage: lancer.sh BUILD [SECONDS]
set -euo pipefail
build=$(cd "$1" && pwd)
duree=${2:-20}
ici=$(cd "$(dirname "$0")" && pwd)
racine=$(cd "$ici/../.." && pwd)
donnees=$racine/data
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
trouvailles=$build/trouvailles-fuzz
mkdir -p "$trouvailles"

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$racine/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen

# The sample files, shaped as each target reads its input.
graines_donnees() {
    local cible=$1 sortie=$2
    case $cible in
    contour) cp "$donnees/USA01" "$sortie/usa01" ;;
    lieux)
        { printf '\x00\x0a'; cat "$donnees/locat"; } >"$sortie/locat"
        { printf '\x01\x28'; cat "$donnees/locat"; } >"$sortie/locat_tout"
        ;;
    champs)
        cp "$donnees/locat" "$sortie/locat"
        cp "$donnees/USA01" "$sortie/usa01"
        ;;
    situations | format) ;;
    rafraichissement)
        { printf '\x01\x0a\x55\x80'; cat "$donnees/USA01"; printf '\x01'; cat "$donnees/locat"; } \
            >"$sortie/donnees"
        { printf '\x07\x50\x2d\x82'; cat "$donnees/USA01"; printf '\x01'; cat "$donnees/locat"; } \
            >"$sortie/donnees_zoom"
        ;;
    esac
}

echec=0
for executable in "$build"/tests/fuzz/fuzz_*; do
    cible=${executable##*/fuzz_}
    graines=$travail/graines_$cible
    nouveaux=$travail/nouveaux_$cible
    mkdir -p "$graines" "$nouveaux"
    cp "$ici/corpus/$cible/"* "$graines/"
    graines_donnees "$cible" "$graines"
    journal=$travail/$cible.log
    debut=$(date +%s)
    if "$executable" -max_total_time="$duree" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
        -artifact_prefix="$trouvailles/$cible-" "$nouveaux" "$graines" >"$journal" 2>&1; then
        echo "fuzz_$cible : $(grep -Eo 'Done [0-9]+ runs' "$journal" | tail -1) en $(($(date +%s) - debut)) s, rien trouvé"
    else
        echo "fuzz_$cible : TROUVAILLE (entrée sous $trouvailles)"
        tail -40 "$journal"
        echec=1
    fi
done
exit $echec
