#!/usr/bin/python3
"""Measures both engines against an independent modern ephemeris.

At random whole minutes of Universal Time between 1900 and 2100, the places of the Sun, the
Moon and the five planets from the classical engine (kalven-cli ephem --json) and from the
precise engine (kalven-cli ephem --json --precis, the whole pass; with --seul, the engine alone
through bench/places_precises) are compared with PyEphem (Debian's python3-ephem:
VSOP87 for the Sun and the planets, ELP2000-82 for the Moon; apparent geocentric places, true
equator and equinox of date, with its own ΔT). Prints, per body, the median and the largest
angular difference in minutes of arc, and the same for the sidereal time (seconds of time) and
the Moon's distance (km).

    bench/comparer_precis.py [BUILD_DIR] [--n N] [--seed S] [--seul]
"""

import argparse
import datetime
import json
import math
import random
import statistics
import subprocess
import sys

import ephem

CORPS = ["Soleil", "Lune", "Mercure", "Venus", "Mars", "Jupiter", "Saturne"]
CLES_CLASSIQUES = {
    "Soleil": ("AlphaSoleil", "DeltaSoleil"),
    "Lune": ("AlphaLune", "DeltaLune"),
    "Mercure": ("AlphaMercure", "DeltaMercure"),
    "Venus": ("AlphaVenus", "DeltaVenus"),
    "Mars": ("AlphaMars", "DeltaMars"),
    "Jupiter": ("AlphaJupiter", "DeltaJupiter"),
    "Saturne": ("AlphaSaturne", "DeltaSaturne"),
}
EPHEM = {
    "Soleil": ephem.Sun,
    "Lune": ephem.Moon,
    "Mercure": ephem.Mercury,
    "Venus": ephem.Venus,
    "Mars": ephem.Mars,
    "Jupiter": ephem.Jupiter,
    "Saturne": ephem.Saturn,
}
KM_PAR_UA = 149597870.7


def ecart_minutes(a1, d1, a2, d2):
    """Angular distance in minutes of arc between (hours, degrees) and (hours, degrees)."""
    a1, d1, a2, d2 = (math.radians(a1 * 15), math.radians(d1), math.radians(a2 * 15),
                      math.radians(d2))
    x = math.cos(d1) * math.cos(a1) - math.cos(d2) * math.cos(a2)
    y = math.cos(d1) * math.sin(a1) - math.cos(d2) * math.sin(a2)
    z = math.sin(d1) - math.sin(d2)
    return math.degrees(2 * math.asin(min(1.0, math.sqrt(x * x + y * y + z * z) / 2))) * 60


def ecart_heures(h1, h2):
    """Difference of two times of day in seconds, brought into [-12 h, 12 h)."""
    d = (h1 - h2) % 24
    if d >= 12:
        d -= 24
    return d * 3600


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("build", nargs="?", default="build")
    p.add_argument("--n", type=int, default=400)
    p.add_argument("--seed", type=int, default=1900)
    p.add_argument("--seul", action="store_true",
                   help="the precise engine alone (bench/places_precises), not the pass")
    args = p.parse_args()

    hasard = random.Random(args.seed)
    debut = datetime.datetime(1900, 1, 1)
    minutes_en_200_ans = int((datetime.datetime(2100, 1, 1) - debut).total_seconds() // 60)
    instants = [debut + datetime.timedelta(minutes=hasard.randrange(minutes_en_200_ans))
                for _ in range(args.n)]
    jours = [2415020.5 + (t - debut).total_seconds() / 86400 for t in instants]

    def passe(t, *options):
        return json.loads(subprocess.run(
            [f"{args.build}/app/kalven-cli", "ephem", "--json", "--date", t.strftime("%Y-%m-%d"),
             "--time", t.strftime("%H:%M"), "--lat", "0", "--lon", "0", *options],
            capture_output=True, text=True, check=True).stdout)

    # The precise values in the order of places_precises: JD, ΔT, sidereal time, the Moon's
    # distance, then right ascension and declination of each body.
    if args.seul:
        sortie = subprocess.run([f"{args.build}/bench/places_precises"],
                                input="\n".join(f"{jd:.8f}" for jd in jours),
                                capture_output=True, text=True, check=True).stdout.split("\n")
    else:
        sortie = []
        for t in instants:
            q = passe(t, "--precis")
            if q["Moteur"] != "precis":
                sys.exit(f"précis : moteur {q['Moteur']} pour {t}")
            valeurs = [q["JourJulien"], q["DeltaT"], q["TempsSideral"], q["DistanceLuneKm"]]
            for nom in CORPS:
                valeurs += [q[cle] for cle in CLES_CLASSIQUES[nom]]
            sortie.append(" ".join(repr(v) for v in valeurs))

    ecarts = {moteur: {c: [] for c in CORPS + ["TempsSideral", "DistanceLune"]}
              for moteur in ("classique", "precis")}
    for t, jd, ligne in zip(instants, jours, sortie):
        champs = ligne.split()
        precis = [float(x) for x in champs[1:18]]
        if abs(float(champs[0]) - jd) > 1e-6 or "invalide" in champs:
            sys.exit(f"précis : ligne inattendue pour {jd} : {ligne}")
        classique = passe(t)

        date = ephem.Date(t)
        for k, nom in enumerate(CORPS):
            corps = EPHEM[nom]()
            corps.compute(date)
            ra, dec = float(corps.g_ra) * 12 / math.pi, math.degrees(float(corps.g_dec))
            a, d = CLES_CLASSIQUES[nom]
            ecarts["classique"][nom].append(ecart_minutes(classique[a], classique[d], ra, dec))
            ecarts["precis"][nom].append(ecart_minutes(precis[3 + 2 * k], precis[4 + 2 * k], ra,
                                                       dec))
            if nom == "Lune":
                km = corps.earth_distance * KM_PAR_UA
                ecarts["classique"]["DistanceLune"].append(abs(classique["DistanceLuneKm"] - km))
                ecarts["precis"]["DistanceLune"].append(abs(precis[2] - km))
        greenwich = ephem.Observer()
        greenwich.lon, greenwich.lat, greenwich.date = "0", "0", date
        tsa = float(greenwich.sidereal_time()) * 12 / math.pi
        ecarts["classique"]["TempsSideral"].append(abs(ecart_heures(classique["TempsSideral"], tsa)))
        ecarts["precis"]["TempsSideral"].append(abs(ecart_heures(precis[1], tsa)))

    source = "the engine alone" if args.seul else "the whole pass"
    print(f"{args.n} instants, 1900-2100 UT, precise values from {source}, against PyEphem "
          f"{ephem.__version__}")
    print(f"{'':14s} {'classique':>21s} {'précis':>21s}")
    print(f"{'':14s} {'médiane':>10s} {'max':>10s} {'médiane':>10s} {'max':>10s}")
    for nom, unite in [(c, "′") for c in CORPS] + [("TempsSideral", "s"), ("DistanceLune", "km")]:
        c, q = ecarts["classique"][nom], ecarts["precis"][nom]
        print(f"{nom + ' (' + unite + ')':14s} {statistics.median(c):10.3f} {max(c):10.3f} "
              f"{statistics.median(q):10.3f} {max(q):10.3f}")


if __name__ == "__main__":
    main()
