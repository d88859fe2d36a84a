#!/usr/bin/env bash
# The real window under Xvfb with a window manager, driven with the mouse and the keyboard: a
# click on "Animation", Enter in the step prompt (24 hours), the frames follow one another with
# the lists empty; a second click stops it, the last frame fills the ephemeris list; "Fin" ends
# the program. The controls are found from the client area and the design's twips.
# Usage: animation.sh <folder of the programs> <root of the sources>
ECRAN_X=1600x1000
source "$(dirname "$0")/fenetre_x.bash" "$@"
sleep 1.5 # the first picture

# Centre of a rectangle of the design (left top width height, twips) on the screen.
centre() {
    awk -v s="$echelle" -v x="$X" -v y="$Y" -v g="$1" -v t="$2" -v l="$3" -v h="$4" \
        'BEGIN { printf "%d %d", x + (g + l / 2) * s, y + (t + h / 2) * s }'
}
# A rectangle of the design as a crop geometry of the screen.
decoupe() {
    awk -v s="$echelle" -v x="$X" -v y="$Y" -v g="$1" -v t="$2" -v l="$3" -v h="$4" \
        'BEGIN { printf "%dx%d+%d+%d", l * s, h * s, x + g * s, y + t * s }'
}
cliquer() {
    read -r cx cy <<<"$(centre "$@")"
    xdotool mousemove "$cx" "$cy" click 1
}
titre() { xprop -id "$fenetre" _NET_WM_NAME; }
# Pixels of the ephemeris list's text colour (255, 128, 255) in Liste2.
roses() {
    import -window root "$travail/$1.png" || echec "capture impossible"
    convert "$travail/$1.png" -crop "$(decoupe 8160 3720 3810 1230)" +repage "$travail/$1-liste.png"
    couleurs "$travail/$1-liste.png" |
        awk '$2 > 200 && $3 > 80 && $3 < 180 && $4 > 200 { n += $1 } END { print n + 0 }'
}

avant=$(roses depart)
[ "$avant" -gt 100 ] || echec "la liste des astres est vide au départ ($avant pixels)"

# "Animation", then Enter in the prompt that takes the focus.
cliquer 9120 2040 990 285
invite() { [ "$(xdotool getactivewindow)" != "$fenetre" ]; }
attendre 100 invite || echec "pas d'invite du pas d'animation"
sleep 0.3
xdotool key Return
anime() { [[ $(titre) == *"Le globe Terrestre,       Centre de Projection :"* ]]; }
attendre 100 anime || echec "l'animation ne démarre pas : $(titre)"
sleep 2
t1=$(titre)
sleep 0.5
t2=$(titre)
[ "$t1" != "$t2" ] || echec "les images ne se suivent pas : $t1"
pendant=$(roses pendant)
[ "$pendant" -lt 50 ] || echec "la liste est remplie pendant l'animation ($pendant pixels)"

# A second click: one refresh, one more frame, and the animation stops.
cliquer 9120 2040 990 285
sleep 1.5
t3=$(titre)
sleep 0.5
[ "$t3" == "$(titre)" ] || echec "l'animation continue après le second clic"
apres=$(roses apres)
echo "Liste2 : $avant pixels roses au départ, $pendant pendant l'animation, $apres après"
[ "$apres" -gt 100 ] || echec "la dernière image n'a pas rempli la liste ($apres pixels)"
kill -0 "$programme" 2>/dev/null || echec "le programme s'est arrêté : $(cat "$travail/sortie.txt")"

# "Fin" ends the program.
cliquer 8760 2040 372 288
termine() { ! kill -0 "$programme" 2>/dev/null; }
attendre 100 termine || echec "« Fin » ne termine pas le programme"
wait "$programme"
code=$?
[ "$code" -eq 0 ] || echec "le programme finit avec le code $code : $(cat "$travail/sortie.txt")"
echo "RÉUSSI"
