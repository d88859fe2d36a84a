#!/usr/bin/env bash
# The real window under Xvfb with a window manager: it opens maximized and draws the globe.
# Usage: fenetre.sh <folder of the programs> <root of the sources>
ECRAN_X=1280x1024
source "$(dirname "$0")/fenetre_x.bash" "$@"

titre=$(xprop -id "$fenetre" _NET_WM_NAME)
[[ $titre == *"Le Globe Terrestre et Planètes - T.R.V.A. 20000 - https://kalven.example/"* ]] ||
    echec "titre inattendu : $titre"
# Image1: the design's 8055-twip square, 600 twips below the top of the client area.
image=$(awk -v s="$echelle" 'BEGIN { printf "%d", 8055 * s }')
haut=$(awk -v s="$echelle" 'BEGIN { printf "%d", 600 * s }')

# Let the first refresh paint, then look at Image1 on the screen.
sleep 2
kill -0 "$programme" 2>/dev/null || echec "le programme s'est arrêté : $(cat "$travail/sortie.txt")"
import -window root "$travail/ecran.png" || echec "capture impossible"
convert "$travail/ecran.png" -crop "${image}x${image}+${X}+$((Y + haut))" +repage \
    "$travail/image1.png" || echec "découpe impossible"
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
kill -0 "$programme" 2>/dev/null || echec "le programme s'est arrêté"
echo "RÉUSSI"
