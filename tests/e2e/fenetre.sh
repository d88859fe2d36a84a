#!/usr/bin/env bash
# The real window under Xvfb with a window manager: it opens maximized and draws the globe.
# Usage: fenetre.sh <folder of the programs> <root of the sources>
set -u
programmes=$(cd "$1" && pwd)
racine=$(cd "$2" && pwd)
kalven="$programmes/kalven"

if [ "${KALVEN_DANS_X:-}" != 1 ]; then
    [ -x "$kalven" ] || { echo "ÉCHEC : $kalven introuvable"; exit 1; }
    for outil in xvfb-run openbox xdotool xprop xwininfo import convert; do
        command -v "$outil" >/dev/null || { echo "ÉCHEC : $outil manque"; exit 1; }
    done
    travail=$(mktemp -d)
    trap 'rm -rf "$travail"' EXIT
    cp "$racine/data/USA01" "$racine/data/locat" "$travail/"
    # The whole test runs inside the server, which xvfb-run stops when the script ends.
    KALVEN_DANS_X=1 KALVEN_TRAVAIL="$travail" timeout 240 \
        xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$programmes" "$racine"
    exit $?
fi

# --- Inside the X server ---
unset QT_QPA_PLATFORM
travail=$KALVEN_TRAVAIL
pids=()
finir() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
}
trap finir EXIT
echec() {
    echo "ÉCHEC : $*"
    exit 1
}

# Waits up to $1 tenths of a second for the command that follows to succeed.
attendre() {
    local n=$1
    shift
    for ((i = 0; i < n; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

openbox >/dev/null 2>&1 &
pids+=($!)
attendre 100 xprop -root _NET_SUPPORTING_WM_CHECK || echec "openbox ne démarre pas"
sleep 0.5

(cd "$travail" && exec "$kalven") >"$travail/sortie.txt" 2>&1 &
pids+=($!)
fenetre=""
trouver() { fenetre=$(xdotool search --name "^Le Globe Terrestre et Planètes" | head -1) && [ -n "$fenetre" ]; }
attendre 200 trouver || echec "la fenêtre n'apparaît pas ($(cat "$travail/sortie.txt"))"
maximisee() {
    etat=$(xprop -id "$fenetre" _NET_WM_STATE)
    [[ $etat == *_NET_WM_STATE_MAXIMIZED_VERT* && $etat == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
}
attendre 100 maximisee || echec "la fenêtre n'est pas agrandie : $(xprop -id "$fenetre" _NET_WM_STATE)"
titre=$(xprop -id "$fenetre" _NET_WM_NAME)
[[ $titre == *"Le Globe Terrestre et Planètes - T.R.V.A. 20000 - https://kalven.example/"* ]] ||
    echec "titre inattendu : $titre"

# The client area of the maximized window and the design's scale in it.
infos=$(xwininfo -id "$fenetre")
X=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$infos")
Y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$infos")
WIDTH=$(awk '/^ *Width:/ { print $NF }' <<<"$infos")
HEIGHT=$(awk '/^ *Height:/ { print $NF }' <<<"$infos")
[ "$WIDTH" -gt 600 ] && [ "$HEIGHT" -gt 500 ] || echec "zone client trop petite : ${WIDTH}x$HEIGHT"
cote=$(awk -v l="$WIDTH" -v h="$HEIGHT" 'BEGIN { s = l / 12090; if (h / 8655 < s) s = h / 8655;
    printf "%d %d", 8055 * s, 600 * s }')
read -r image haut <<<"$cote"

# Let the first refresh paint, then look at Image1 on the screen.
sleep 2
kill -0 "${pids[1]}" 2>/dev/null || echec "le programme s'est arrêté : $(cat "$travail/sortie.txt")"
import -window root "$travail/ecran.png" || echec "capture impossible"
convert "$travail/ecran.png" -crop "${image}x${image}+${X}+$((Y + haut))" +repage \
    "$travail/image1.png" || echec "découpe impossible"
# One line per colour: count red green blue.
couleurs() {
    convert "$1" -format %c histogram:info:- |
        sed -E 's/^ *([0-9]+): *\( *([0-9.]+), *([0-9.]+), *([0-9.]+).*/\1 \2 \3 \4/'
}
couleurs "$travail/image1.png" >"$travail/couleurs.txt"
total=$((image * image))
noirs=$(awk '$2 == 0 && $3 == 0 && $4 == 0 { n += $1 } END { print n + 0 }' "$travail/couleurs.txt")
cyans=$(awk '$2 < 40 && $3 > 200 && $4 > 200 { n += $1 } END { print n + 0 }' "$travail/couleurs.txt")
echo "Image1 : ${image}x$image pixels à (${X}, $((Y + haut))), $((total - noirs)) non noirs, $cyans cyan"
[ "$cyans" -gt 300 ] || echec "pas de côtes cyan dans Image1 ($cyans pixels)"
[ $((total - noirs)) -gt $((total / 50)) ] || echec "Image1 presque noire"
# The panel beyond Image1 shows the ephemeris list: not black either.
convert "$travail/ecran.png" -crop "$((image / 2))x$((image / 2))+$((X + image))+$((Y + haut))" \
    +repage "$travail/panneau.png"
panneau=$(couleurs "$travail/panneau.png" |
    awk '!($2 == 0 && $3 == 0 && $4 == 0) { n += $1 } END { print n + 0 }')
[ "$panneau" -gt 500 ] || echec "panneau vide ($panneau pixels)"
kill -0 "${pids[1]}" 2>/dev/null || echec "le programme s'est arrêté"
echo "RÉUSSI"
