# Shared by the real-window tests, which source it with their two arguments: the folder of the
# programs and the root of the sources. The test re-runs itself inside Xvfb (screen size in
# ECRAN_X), with openbox as the window manager, then starts kalven in a temporary working
# directory and waits for its window to be maximized. It then has: echec, attendre, couleurs,
# $travail, $programme, $fenetre, the client area $X $Y $LARGEUR $HAUTEUR and the design's
# scale $echelle (screen pixels per twip). Every wait is bounded.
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
        xvfb-run -a -s "-screen 0 ${ECRAN_X:-1280x1024}x24" bash "$0" "$programmes" "$racine"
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

# One line per colour of a picture: count red green blue.
couleurs() {
    convert "$1" -format %c histogram:info:- |
        sed -E 's/^ *([0-9]+): *\( *([0-9.]+), *([0-9.]+), *([0-9.]+).*/\1 \2 \3 \4/'
}

openbox >/dev/null 2>&1 &
pids+=($!)
attendre 100 xprop -root _NET_SUPPORTING_WM_CHECK || echec "openbox ne démarre pas"
sleep 0.5

(cd "$travail" && exec "$kalven") >"$travail/sortie.txt" 2>&1 &
programme=$!
pids+=($programme)
fenetre=""
trouver() { fenetre=$(xdotool search --name "^Le Globe Terrestre et Planètes" | head -1) && [ -n "$fenetre" ]; }
attendre 200 trouver || echec "la fenêtre n'apparaît pas ($(cat "$travail/sortie.txt"))"
maximisee() {
    etat=$(xprop -id "$fenetre" _NET_WM_STATE)
    [[ $etat == *_NET_WM_STATE_MAXIMIZED_VERT* && $etat == *_NET_WM_STATE_MAXIMIZED_HORZ* ]]
}
attendre 100 maximisee || echec "la fenêtre n'est pas agrandie : $(xprop -id "$fenetre" _NET_WM_STATE)"

# The client area of the maximized window and the design's scale in it: twips to pixels.
infos=$(xwininfo -id "$fenetre")
X=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$infos")
Y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$infos")
LARGEUR=$(awk '/^ *Width:/ { print $NF }' <<<"$infos")
HAUTEUR=$(awk '/^ *Height:/ { print $NF }' <<<"$infos")
[ "$LARGEUR" -gt 600 ] && [ "$HAUTEUR" -gt 500 ] || echec "zone client trop petite : ${LARGEUR}x$HAUTEUR"
echelle=$(awk -v l="$LARGEUR" -v h="$HAUTEUR" 'BEGIN { s = l / 12090; if (h / 8655 < s) s = h / 8655; print s }')
