#!/usr/bin/env bash
# Builds the Debian package from a built tree with cpack, then checks what a user installs: the
# file name, the control fields (dependencies found in the programs), every file the package
# must hold, that its programs and man pages work as unpacked, that appstreamcli accepts the
# metainfo file, and that lintian finds no error. Lintian's warnings are printed, not failed.
# Usage: paquet.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
# At the end of a pipeline grep reads to the end (no -q): one that stopped at its first match
# would leave the command writing into it to die of SIGPIPE, which pipefail counts as failure.
construction=$(cd "$1" && pwd)
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
echoue() { echo "ÉCHEC : $*" >&2; exit 1; }

cpack -G DEB --config "$construction/CPackConfig.cmake" -B "$travail" >"$travail/cpack.log" 2>&1 ||
    { cat "$travail/cpack.log" >&2; echoue "cpack -G DEB"; }

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$construction/CPackConfig.cmake")
deb="$travail/kalven_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$travail" >&2; echoue "pas de $(basename "$deb")"; }

# Control fields: the name, and dependencies that include what dpkg-shlibdeps found in the
# programs (Qt's libraries, the C++ library) besides the ones named by hand.
controle=$(dpkg-deb -I "$deb")
champ() { dpkg-deb -f "$deb" "$1"; }
[ "$(champ Package)" = kalven ] || echoue "Package : $(champ Package)"
[ "$(champ Version)" = "$version" ] || echoue "Version : $(champ Version)"
depends=$(champ Depends)
[ -n "$depends" ] || echoue "Depends vide"
for d in libqt6gui6 libqt6widgets6 libqt6core6 libstdc++6 libc6 qt6-qpa-plugins fonts-dejavu-extra \
    libtimezonemap-data xplanet-images; do
    tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -xF "$d" >/dev/null ||
        echoue "Depends sans $d : $depends"
done
[ -n "$(champ Description)" ] || echoue "Description vide"
grep -Eq ' md5sums *$' <<<"$controle" || echoue "pas de md5sums"

# Every file of the package, with its mode for the programs.
contenu=$(dpkg-deb -c "$deb")
for f in usr/bin/kalven usr/bin/kalven-cli usr/bin/kalven-lancer; do
    grep -Eq "^-rwxr-xr-x root/root .* \./$f\$" <<<"$contenu" || echoue "$f absent ou non exécutable"
done
for f in usr/share/kalven/USA01 usr/share/kalven/locat usr/share/applications/kalven.desktop \
         usr/share/pixmaps/kalven.xpm usr/share/metainfo/example.kalven.kalven.metainfo.xml \
         usr/share/man/man1/kalven.1.gz usr/share/man/man1/kalven-cli.1.gz \
         usr/share/man/man1/kalven-lancer.1.gz usr/share/doc/kalven/copyright \
         usr/share/doc/kalven/changelog.gz; do
    grep -Eq "^-rw-r--r-- root/root .* \./$f\$" <<<"$contenu" || echoue "$f absent du paquet"
done
if grep -Eq ' \./usr/local/|\./build' <<<"$contenu"; then echoue "fichiers hors de /usr"; fi

# Unpacked, the programs run and the man pages render without warnings.
dpkg-deb -x "$deb" "$travail/racine"
r="$travail/racine"
cmp "$r/usr/share/kalven/USA01" "$2/data/USA01" || echoue "USA01 différent des sources"
"$r/usr/bin/kalven-cli" ephem --date 2000-01-01 --time 12:00 --json >"$travail/ephem.json" ||
    echoue "kalven-cli ephem du paquet"
grep -q '"Etiquette' "$travail/ephem.json" || echoue "kalven-cli ephem du paquet n'écrit pas ses valeurs"
"$r/usr/bin/kalven" --version | grep -x "kalven $version" >/dev/null || echoue "kalven --version"
for page in kalven kalven-cli; do
    sortie=$(zcat "$r/usr/share/man/man1/$page.1.gz" | LC_ALL=C.UTF-8 groff -k -man -Tutf8 -ww -z 2>&1)
    [ -z "$sortie" ] || echoue "$page.1 : $sortie"
    zcat "$r/usr/share/man/man1/$page.1.gz" | grep "^\.SH DESCRIPTION" >/dev/null || echoue "$page.1 sans DESCRIPTION"
done
zcat "$r/usr/share/man/man1/kalven-cli.1.gz" | grep 'kalven-cli render' >/dev/null ||
    echoue "kalven-cli.1 ne décrit pas render"
# Each usage line of the sub-commands is in the SYNOPSIS, none is left in the DESCRIPTION; each
# page sends to the other, not to itself; kalven's page gives the controls, files, environment.
section() { zcat "$r/usr/share/man/man1/$1.1.gz" | awk -v s="$2" '/^\.SH/ { dans = index($0, s) > 0; next } dans'; }
for sc in ephem render; do
    section kalven-cli SYNOPSIS | grep -A1 '^\.B kalven-cli' | grep -F "\\fI\\,$sc --frames N" >/dev/null ||
        echoue "kalven-cli.1 : pas de « $sc --frames » dans SYNOPSIS"
done
section kalven-cli DESCRIPTION | grep '^kalven\\-cli [a-z]* \\fB' >/dev/null &&
    echoue "kalven-cli.1 : une ligne d'usage dans DESCRIPTION"
for paire in "kalven kalven-cli" "kalven-cli kalven"; do
    set -- $paire
    voir=$(section "$1" "SEE ALSO" | tr -d '\\')
    grep -q "^.BR $2 (1)" <<<"$voir" || echoue "$1.1 ne renvoie pas à $2(1)"
    if grep -q "^.BR $1 (1)" <<<"$voir"; then echoue "$1.1 se cite dans SEE ALSO"; fi
done
for s in "WINDOW CONTROLS" FILES ENVIRONMENT; do
    [ -n "$(section kalven "$s")" ] || echoue "kalven.1 sans section $s"
done
section kalven "WINDOW CONTROLS" | grep '^\.B Animation' >/dev/null || echoue "kalven.1 ne décrit pas Animation"
# The licence, by its SPDX identifier, in the copyright file and the metadata.
grep -qx 'License: GPL-3.0-or-later' "$r/usr/share/doc/kalven/copyright" ||
    echoue "copyright sans License: GPL-3.0-or-later"
grep -q '<project_license>GPL-3.0-or-later</project_license>' \
    "$r/usr/share/metainfo/example.kalven.kalven.metainfo.xml" || echoue "metainfo sans project_license"
appstreamcli validate --no-net "$r/usr/share/metainfo/example.kalven.kalven.metainfo.xml" ||
    echoue "appstreamcli validate"

# apt can install it here: every dependency resolves (simulated, nothing is installed).
apt-get install --simulate -qq "$deb" >"$travail/apt.log" 2>&1 ||
    { cat "$travail/apt.log" >&2; echoue "apt-get install ./$(basename "$deb") impossible"; }

# Lintian: no error; its warnings are shown.
lintian --fail-on error --tag-display-limit 0 "$deb" | tee "$travail/lintian.log" ||
    echoue "lintian signale une erreur"
echo "paquet : $(basename "$deb"), $(wc -l <<<"$contenu") entrées ; lintian : $(grep -c '^W:' "$travail/lintian.log" || true) avertissements"
