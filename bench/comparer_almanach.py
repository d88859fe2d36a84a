#!/usr/bin/python3
"""Measures the almanac of both engines against an independent modern ephemeris.

For random places and UT days between 1900 and 2100, the rising, meridian passage and setting
of the Sun, the Moon and the five planets and the Sun's twilights from kalven-cli almanach
--json (classical series, and the precise engine with --precis) are compared with PyEphem
(Debian's python3-ephem: VSOP87, ELP2000-82). PyEphem is set to the almanac's definitions: no
refraction of its own (pressure 0) and the horizon lowered instead, the Sun's and the planets'
centre at -0.8333 and -0.5667 degrees, the Moon's upper limb at -34', the twilights' centre at
-6, -12 and -18 degrees, seen from sea level. Prints, per engine and per body, the median and
the largest difference in seconds of time, and the events found by one side only.

    bench/comparer_almanach.py [BUILD_DIR] [--n N] [--seed S] [--latmax DEG]
    bench/comparer_almanach.py --cas LAT LON Y-M-D   (PyEphem's events of one day, UT)
"""

import argparse
import datetime
import json
import math
import os
import random
import statistics
import subprocess
import sys

import ephem

CORPS = {
    "Soleil": ephem.Sun,
    "Lune": ephem.Moon,
    "Mercure": ephem.Mercury,
    "Vénus": ephem.Venus,
    "Mars": ephem.Mars,
    "Jupiter": ephem.Jupiter,
    "Saturne": ephem.Saturn,
}
CREPUSCULES = {"civil": -6, "nautique": -12, "astronomique": -18}


def observateur(lat, lon, debut):
    o = ephem.Observer()
    o.lat = str(lat)
    o.lon = str(lon)
    o.elevation = 0
    o.pressure = 0
    o.date = debut
    return o


def reglage(nom):
    """(horizon in degrees, use the centre) for a body."""
    if nom == "Soleil":
        return -0.8333, True
    if nom == "Lune":
        return -34 / 60, False
    return -0.5667, True


def evenements(lat, lon, debut, fin, corps, horizon, centre, quoi):
    """Instants (ephem.Date) of one kind of event within [debut, fin)."""
    o = observateur(lat, lon, debut)
    o.horizon = str(horizon)
    trouve = []
    t = ephem.Date(debut - 1e-6)
    while True:
        o.date = t
        try:
            if quoi == "lever":
                t = o.next_rising(corps, use_center=centre)
            elif quoi == "coucher":
                t = o.next_setting(corps, use_center=centre)
            else:
                t = o.next_transit(corps)
        except (ephem.AlwaysUpError, ephem.NeverUpError):
            return trouve
        if t >= fin:
            return trouve
        if t >= debut:
            trouve.append(float(t))
        t = ephem.Date(t + 1e-5)


def reference(lat, lon, date):
    debut = ephem.Date(date)
    fin = ephem.Date(debut + 1)
    r = {}
    for nom, classe in CORPS.items():
        horizon, centre = reglage(nom)
        corps = classe()
        r[nom] = {q: evenements(lat, lon, debut, fin, corps, horizon, centre, q)
                  for q in ("lever", "passage", "coucher")}
    for nom, h in CREPUSCULES.items():
        soleil = ephem.Sun()
        r[nom] = {"debut": evenements(lat, lon, debut, fin, soleil, h, True, "lever"),
                  "fin": evenements(lat, lon, debut, fin, soleil, h, True, "coucher")}
    return r


def en_ephem(iso):
    return float(ephem.Date(datetime.datetime.strptime(iso, "%Y-%m-%dT%H:%M:%SZ")))


def kalven(build, lat, lon, date, precis):
    cmd = [f"{build}/app/kalven-cli", "almanach", "--date", date, "--lat", str(lat),
           "--lon", str(lon), "--json"] + (["--precis"] if precis else [])
    # Without the world's list the days are UT days, as PyEphem's here.
    env = dict(os.environ, KALVEN_VILLES="/nonexistent")
    j = json.loads(subprocess.run(cmd, check=True, capture_output=True, text=True,
                                  env=env).stdout)
    r = {}
    for nom in CORPS:
        c = j["corps"][nom]
        r[nom] = {q: [en_ephem(e["tu"]) for e in (c[q] or [])]
                  for q in ("lever", "passage", "coucher")}
    for nom in CREPUSCULES:
        c = j["crepuscules"][nom]
        r[nom] = {q: [en_ephem(e["tu"]) for e in (c[q] or [])] for q in ("debut", "fin")}
    return r


def apparier(a, b):
    """Pairs of nearest instants (days), and the count left unpaired (over 30 min apart)."""
    paires, seuls = [], 0
    b = list(b)
    for x in a:
        if not b:
            seuls += 1
            continue
        y = min(b, key=lambda y: abs(y - x))
        if abs(y - x) > 30 / 1440:
            seuls += 1
            continue
        paires.append((x - y) * 86400)
        b.remove(y)
    return paires, seuls + len(b)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("build", nargs="?", default="build")
    p.add_argument("--n", type=int, default=200)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--latmax", type=float, default=60)
    p.add_argument("--cas", nargs=3)
    a = p.parse_args()
    if a.cas:
        lat, lon, date = float(a.cas[0]), float(a.cas[1]), a.cas[2]
        r = reference(lat, lon, date.replace("-", "/"))
        for nom, ev in r.items():
            for q, liste in ev.items():
                print(nom, q, [str(ephem.Date(t)) for t in liste])
        return
    rnd = random.Random(a.seed)
    ecarts = {m: {} for m in ("classique", "precis")}
    orphelins = {m: {} for m in ("classique", "precis")}
    pire = {m: (0,) for m in ("classique", "precis")}
    for _ in range(a.n):
        lat = round(rnd.uniform(-a.latmax, a.latmax), 3)
        lon = round(rnd.uniform(-180, 180), 3)
        jour = datetime.date(1900, 1, 1) + datetime.timedelta(days=rnd.randrange(73048))
        date = jour.isoformat()
        ref = reference(lat, lon, date.replace("-", "/"))
        for moteur in ("classique", "precis"):
            nous = kalven(a.build, lat, lon, date, moteur == "precis")
            for nom in ref:
                for q in ref[nom]:
                    paires, seuls = apparier(nous[nom][q], ref[nom][q])
                    ecarts[moteur].setdefault(nom, []).extend(paires)
                    for x in paires:
                        if abs(x) > pire[moteur][0]:
                            pire[moteur] = (abs(x), nom, q, lat, lon, date)
                    orphelins[moteur][nom] = orphelins[moteur].get(nom, 0) + seuls
                    if seuls:
                        print(f"# {moteur} {nom} {q} {lat} {lon} {date}: "
                              f"{nous[nom][q]} / {ref[nom][q]}", file=sys.stderr)
    for moteur in ecarts:
        print(f"{moteur} (|lat| <= {a.latmax}, {a.n} days, seconds of time)")
        for nom, e in ecarts[moteur].items():
            if not e:
                continue
            absolus = [abs(x) for x in e]
            print(f"  {nom:13s} n={len(e):4d} median={statistics.median(absolus):6.1f} "
                  f"max={max(absolus):7.1f} unpaired={orphelins[moteur][nom]}")
        print(f"  largest: {pire[moteur]}")


if __name__ == "__main__":
    main()
