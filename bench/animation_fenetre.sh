#!/usr/bin/env bash
# The CPU the real window spends on a time animation at display pace: kalven under Xvfb with
# openbox (as the window tests run it), "Animation" clicked and its prompt accepted (24 hours a
# frame), then the process's user and system time over a fixed span, read from /proc/PID/stat,
# as a share of one core. Measured first with the layers ticked at start-up, then with "Nuit"
# and "Précis" ticked as well.
# Usage: bench/animation_fenetre.sh [BUILD_DIR] [SECONDS] (default build, 10 s). With
# PROFIL=file, perf records the program during the first span into that file.
if [ "${KALVEN_DANS_X:-}" != 1 ]; then
    racine=$(cd "$(dirname "$0")/.." && pwd)
    build=$(cd "${1:-$racine/build}" && pwd)
    export DUREE_MESURE=${2:-10}
    set -- "$build/app" "$racine"
fi
ECRAN_X=1920x1080
source "$(dirname "$0")/../tests/e2e/fenetre_x.bash" "$@"
sleep 1.5

centre() {
    awk -v s="$echelle" -v x="$X" -v y="$Y" -v g="$1" -v t="$2" -v l="$3" -v h="$4" \
        'BEGIN { printf "%d %d", x + (g + l / 2) * s, y + (t + h / 2) * s }'
}
cliquer() {
    read -r cx cy <<<"$(centre "$@")"
    xdotool mousemove "$cx" "$cy" click 1
}
titre() { xprop -id "$fenetre" _NET_WM_NAME; }
anime() { [[ $(titre) == *"Centre de Projection :"* ]]; }
invite() { [ "$(xdotool getactivewindow)" != "$fenetre" ]; }
# Clock ticks of user and system time of the program.
ticks() { awk '{ print $14 + $15 }' "/proc/$programme/stat"; }
hz=$(getconf CLK_TCK)
pixels=$(awk -v s="$echelle" 'BEGIN { printf "%d", 8055 * s }')

mesurer() {
    local nom=$1 t0 t1 d0 d1
    sleep 2 # the animation settles
    t0=$(ticks)
    d0=$(date +%s.%N)
    if [ -n "${PROFIL:-}" ] && [ "$nom" == "animation, couches de départ" ]; then
        perf record -q -g -o "$PROFIL" -p "$programme" -- sleep "$DUREE_MESURE" >/dev/null 2>&1
    else
        sleep "$DUREE_MESURE"
    fi
    t1=$(ticks)
    d1=$(date +%s.%N)
    awk -v n="$nom" -v a="$t0" -v b="$t1" -v hz="$hz" -v d0="$d0" -v d1="$d1" -v p="$pixels" \
        'BEGIN { printf "%-34s %5.1f %% d'"'"'un cœur sur %.1f s (globe de %d pixels)\n", n, 100 * (b - a) / hz / (d1 - d0), d1 - d0, p }'
}

# "Animation", then Enter in the prompt: 24 hours a frame.
cliquer 9120 2040 990 285
attendre 100 invite || echec "pas d'invite du pas d'animation"
sleep 0.3
xdotool key Return
attendre 100 anime || echec "l'animation ne démarre pas : $(titre)"
mesurer "animation, couches de départ"

# "Nuit" and "Précis" ticked while the animation runs; the night's bands on the screen tell
# that "Nuit" took.
jour() {
    import -window root "$travail/ecran.png" 2>/dev/null || return 1
    couleurs "$travail/ecran.png" | awk '$2 " " $3 " " $4 ~ /^(28 44 80|20 31 58|13 20 38|7 11 20)$/ { n += $1 } END { print n + 0 }'
}
cliquer 8160 1320 400 255
sleep 0.5
for essai in 1 2 3; do
    cliquer 8160 1080 400 255 # the box and its word, not the empty end of the line
    sleep 0.5
    [ "$(jour)" -gt 100 ] && break
    [ "$essai" -lt 3 ] || echec "« Nuit » ne se coche pas"
done
mesurer "animation, avec Nuit et Précis"

kill -0 "$programme" 2>/dev/null || echec "le programme s'est arrêté : $(cat "$travail/sortie.txt")"
