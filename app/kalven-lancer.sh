#!/bin/sh
# Starts kalven in its working directory, where it finds the outline file "USA01", the location
# file "locat" and keeps the saved situations "situat2". On first run the directory is created
# with copies of the installed data files; files already there are left as they are.
ici=$(dirname "$(readlink -f "$0")")
donnees="$ici/../share/kalven"
travail="${XDG_DATA_HOME:-$HOME/.local/share}/kalven"
if ! mkdir -p "$travail"; then
    echo "kalven-lancer : impossible de créer $travail" >&2
    exit 1
fi
for f in USA01 locat; do
    [ -e "$travail/$f" ] || cp "$donnees/$f" "$travail/$f" ||
        echo "kalven-lancer : $f n'a pas été copié dans $travail" >&2
done
cd "$travail" || exit 1
exec "$ici/kalven" "$@"
